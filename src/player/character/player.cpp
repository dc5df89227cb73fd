#include "player/character/player.h"

#include <algorithm>
#include <cmath>

#include "camera_input/controls/controls.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/rig/camera_manager.h"
#include "player/ragdoll/game_stat.h"
#include "population/npc/driver_status.h"
#include "population/ragdoll/ragdoll_status.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/entities/entity_manager.h"
#include "combat/explosions/explosion.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_types.h"
#include "hud/values/danger_indicator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/rigidbody.h"
#include "player/aiming/target_manager.h"
#include "player/managers/player_manager.h"
#include "player/sensors/surface_sensor.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/remote/quorv_remote_config.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "player/stats/stat_bar.h"
#include "runtime/profile/base_profile.h"
#include "platform/render/particle_system.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void Player::OnCreate() {
  Human::OnCreate();
  createdAt = Time::Now();
}

void Player::PlayFallEffect(float impactVelocity) {
  EffectManager* fx = EffectManager::Instance();
  if (!fx) return;
  Fall& fall = fx->Create<Fall>();
  fall.ImpactVelocity = impactVelocity;
  fall.Play();
}

SceneObject* Player::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
  // Knocked down in the middle of a jump out of a vehicle: hiding the hero stops the jump before it lets go of his
  // body and ends the exit, so both happen now, or he would get up from the ragdoll held still, deaf to the keys and
  // to physics.
  if (jumpOutHoldsBody && jumpOut.IsRunning()) {
    StopRoutine(jumpOut);
    ReleaseBodyFromJumpOut();
    if (animController) animController->ExitAnimEnd();
  }
  StopSprintShake();
  if (animController && !animController->KeepFlyingAfterRagdoll) ResetMoveState();
  SceneObject* ragdoll = Human::ReplaceOnRagdoll(canWakeUp, isDrowning);
  // A final knock-down hands the view to the dead camera circling the body (the respawn gives it back); a
  // wakeable one widens the on-foot view until the next move state picks its set again. Either way the view
  // follows the tumbling body's hips, since the hero himself is hidden; getting up gives it back to him.
  CameraManager* rig = CameraManager::Instance();
  if (!ragdoll || !rig) return ragdoll;
  Transform* hips = GameStat::FindHips(ragdoll->transform);
  SceneObject* body = hips ? &hips->Owner() : ragdoll;
  if (!canWakeUp) {
    rig->SetCameraTarget(body);
    if (rig->HasMode(Modes::Type::Dead)) rig->SetMode(Modes::Type::Dead);
  } else if (CameraMode* mode = rig->GetCurrentCameraMode(); mode && mode == rig->ActivateModeOnStart.Get()) {
    if (rig->CameraTarget.Get() == &Owner()) rig->SetCameraTarget(body);
    mode->SetCameraConfigMode("Ragdoll");
    cameraSet = "Ragdoll";
  }
  return ragdoll;
}

void Player::StopSprintShake() {
  if (!sprintShaking) return;
  sprintShaking = false;
  SetSprintShake(false);
}

void Player::SetSprintShake(bool on) {
  EffectManager* fx = EffectManager::Instance();
  if (!fx) return;
  SprintShake& shake = fx->Create<SprintShake>();
  if (on) {
    shake.Loop = true;
    shake.Play();
  } else if (shake.Playing()) {
    shake.Stop();
  }
}

void Player::Initialization(bool setUpHealth) {
  Human::Initialization(setUpHealth);
  Stamina.Setup();
  stats.Bind(*this, Stamina);
  stats.Init();
  UpdateStats();
  EntityManager::Instance().RegisterPlayer(this);
  if (!cam) cam = SceneObject::FindWithTag("MainCamera");
  UpdateOnFallImpact();
  state = MoveState::Default;
  if (ParticleSystem* foam = WaterEffect.Get()) foam->Play();
  // Set-up runs again on every player reset; the jump cost must be listened to once, or jumps cost more each time.
  if (animController) {
    animController->JumpEvent.Remove(this, &Player::ChangeStaminaForJump);
    animController->JumpEvent.Add(this, &Player::ChangeStaminaForJump);
  }
}

void Player::OnEnable() {
  Human::OnEnable();
  PlayerEnableEvent.Raise();
  if (animController) animController->SetCapsuleUpright();
}

void Player::ResetMoveState() {
  defMoveState = MoveState::Default;
  if (animController) animController->ResetDrag();
}

void Player::OnDisable() {
  // Seated or gone, he is no longer in the water where the foam was left.
  if (ParticleSystem* foam = WaterEffect.Get(); foam && foam->IsAlive()) foam->Stop(true);
  PlayerDisableEvent.Raise();
}

Vec3 Player::LookVector() const {
  Vec3 f = Owner().transform.Forward();
  SceneObject* c = cam.Get();
  if (!c) return f;
  Vec3 cf = c->transform.Forward();
  if (Dot(cf, f) >= 0) return cf;
  return cf - f * (2 * Dot(cf, f));
}

void Player::UpdateOnFallImpact() {
  if (!animController) return;
  if (animController->useSuperheroLandings)
    animController->OnFallImpactCallback = [this](const Vec3& v) { OnFallImpactSuperhero(v); };
  else
    animController->OnFallImpactCallback = [this](const Vec3& v) { OnFallImpact(v); };
}

void Player::ChangeStaminaForJump() {
  Stamina.SetAmount(-StaminaPerJump);
  StaminaRefillDelay = kStaminaRefillPause;
}

void Player::ResetRotation() {
  Transform& t = Owner().transform;
  t.SetRotation(QuatFromEuler(Vec3(0, t.EulerAngles().y, 0)));
}

void Player::AddHealth(float amount) {
  Health.Change(amount);
  // What stands in for him gets it too: the proxy at the wheel, and the body he lies in, whose own health a hit
  // on the ground takes first; left behind, a revive while he lies would end at the next kick.
  if (DriverStatus* proxy = InitiatedDriverStatus.Get()) proxy->Health.Change(amount);
  if (SceneObject* ragdoll = currentRagdoll.Get())
    if (RagdollStatus* lying = ragdoll->Get<RagdollStatus>(); lying && lying->IsLiving()) lying->Health.Change(amount);
}

void Player::AddAmmoForCurrentWeapon() {
  WeaponController* weapons = weaponController.Get();
  Weapon* held = weapons ? weapons->CurrentWeapon() : nullptr;
  if (AmmoManager* ammo = AmmoManager::Instance(); ammo && held) ammo->AddAmmo(held->AmmoType);
}

void Player::UpdateStats() {
  auto listed = [this](StatsList stat, auto apply) {
    if (stats.Lists(stat)) apply(stats.GetPlayerStat(stat));
  };
  // The remote maximum tunes the base health; a bought Health level above it holds, also after a restart.
  listed(StatsList::Health, [this](float v) {
    v = std::max(v, static_cast<float>(QuorvRemoteConfig::player_max_health));
    Health.Setup(v, v);
  });
  listed(StatsList::HealthRegeneration, [this](float v) { Health.SetRegenPerSecond(v); });
  listed(StatsList::SuperFlySprintStaminaCost, [this](float v) { StaminaPerFlySprint = v; });
  listed(StatsList::BulletsDefence, [this](float v) { defence.SetValue(DamageType::Bullet, v); });
  listed(StatsList::EnergyDefence, [this](float v) { defence.SetValue(DamageType::Energy, v); });
  listed(StatsList::ExplosionsDefence, [this](float v) { defence.SetValue(DamageType::Explosion, v); });
  stats.UpdateStats();
  // A bought level of flight or melee speed takes effect at once, not at the next start.
  if (AnimationController* motor = animController.Get()) motor->UpdatePlayerStats();
  if (WeaponController* weapons = weaponController.Get()) weapons->UpdatePlayerStats();
}

namespace {
/// A hard landing's ragdoll carries its fall on at this speed at most (m/s): half the bones' hurt threshold, so
/// that the body toppling on from it meets the ground below that threshold too.
constexpr float kLandingCarrySpeed = RagdollDamageReciever::kCollisionThreshold / 2;
}  // namespace

void Player::OnFallImpact(const Vec3& velocity) {
  float vy = std::fabs(velocity.y);
  if (vy > kFallDamageSpeed && !IsInWater) {
    Rigidbody* body = MainRigidbody();
    float mass = body ? body->Mass() : kReferenceMass;
    float damage = (vy - kFallDamageSpeed) * (vy - kFallDamageSpeed) * mass / kReferenceMass;
    Transform& t = Owner().transform;
    // The ragdoll he falls into goes on down the way he came, so the legs fold under him where he lands; the blow's
    // upward push would throw him up stiff in his flying pose. The ground has taken the blow, so the fall goes on
    // slower than the speed at which the lying body's bones are hurt: one landing costs him once.
    CarriedVelocity = ClampLength(t.TransformVector(velocity), kLandingCarrySpeed);
    OnHit(DamageType::Collision, nullptr, damage, t.Position(), t.Up(), 0);
    if (!RDCollInvul()) OnCollisionSpecific();
    CarriedVelocity.reset();
  }
  if (Time::Now() - createdAt > 5) PlayFallEffect(vy);
}

void Player::OnFallImpactSuperhero(const Vec3& velocity) {
  Vec3 w = velocity * TriggerSpeedMults;
  if (Time::Now() - createdAt <= 2) return;
  if (Length(w) >= TriggerSpeed && !IsInWater) {
    ++superLandings;
    PlayFallEffect(Length(w));
    if (UseSuperLandingExplosion) LandingExplosion();
  }
}

void Player::LandingExplosion() {
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools || !LandingExplosionPrefab) return;
  const Vec3 p = Owner().transform.Position();
  const SurfaceSensor* sensor = Sensor();
  const float ground = sensor ? sensor->CurrGroundSurfaceHeight() : p.y;
  const Vec3 at(p.x + LandingExplosionOffset.x, ground + LandingExplosionOffset.y, p.z + LandingExplosionOffset.z);
  if (SceneObject* o = pools->GetFromPool(*LandingExplosionPrefab, at, kQuatIdentity))
    if (Explosion* blast = o->Get<Explosion>()) {
      SceneObject* self[] = {&Owner()};
      blast->Init(this, self);
    }
}

bool Player::CheckSwimming() {
  SurfaceSensor* s = Sensor();
  if (!s || IsFlying() || IsTransformer || !s->InWater()) return false;
  return s->CurrWaterSurfaceHeight() - Owner().transform.Position().y > std::fabs(SwimOffset);
}

bool Player::CheckDrowning() {
  SurfaceSensor* s = Sensor();
  if (!s || !s->InWater() || IsFlying()) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const bool seated = interactions && interactions->inVehicle;
  bool drowning = IsTransformer || seated || (IsSwiming && Stamina.Current <= 0);
  if (drowning)
    OnHit(DamageType::Water, nullptr, DamagePerDrow * Time::Delta(), kVec3Zero, kVec3Zero, kDrownDefenceReduction);
  return drowning;
}

void Player::UpdateWaterEffect() {
  ParticleSystem* foam = WaterEffect.Get();
  if (!foam) return;
  SurfaceSensor* s = Sensor();
  if (s && (IsInWater || (s->AboveWater() && IsFlying()))) {
    Vec3 at = Owner().transform.Position();
    at.y = s->CurrWaterSurfaceHeight();
    foam->GetTransform().SetPosition(at);
    if (!foam->IsPlaying()) foam->Play();
  } else if (foam->IsAlive()) {
    foam->Stop(true);
  }
}

void Player::ReadInputs() {
  inputs.crouch = VirtualInput::GetButton("Crouch");
  inputs.moveInput = Vec2(VirtualInput::GetAxis("Horizontal"), VirtualInput::GetAxis("Vertical"));
  inputs.sprint = VirtualInput::GetButton("Sprint");
  inputs.reset = VirtualInput::GetButtonDown("Reset");
  inputs.jump = VirtualInput::GetButton("Jump");
  inputs.shootRope = VirtualInput::GetButtonDown("ShootRope");
  inputs.fly = VirtualInput::GetButton("Fly");
  inputs.walk = VirtualInput::GetButton("Walk");
  inputs.fire = VirtualInput::GetButton("Fire");
  if (VirtualInput::GetButtonDown("Fire")) clickStrikeAt = static_cast<float>(Time::Now());
  inputs.aim = VirtualInput::GetButton("Aim");
}

bool Player::TapStrikeOwed() const {
  if (clickStrikeAt < 0) return false;
  // A tap ends before the gun is up, and the strike comes from the animation: it is owed until the weapon has
  // struck once since, or the window is over.
  WeaponController* weapons = weaponController.Get();
  const Weapon* held = weapons ? weapons->CurrentWeapon() : nullptr;
  return held && held->lastAttackTime < clickStrikeAt &&
         static_cast<float>(Time::Now()) - clickStrikeAt <= kClickStrikeWindow;
}

void Player::UpdateStamina() {
  float k = IsFlying() ? StaminaPerFlySprint : StaminaPerSprint;
  float dt = Time::Delta();
  StaminaRefillDelay -= dt;
  float forward = animController ? animController->forwardAmount : 0;
  if (StaminaRefillDelay <= 0 && !inputs.sprint && !inputs.jump && forward < kRestForward && !IsSwiming)
    Stamina.DoFixedUpdate();
  if (IsSwiming) Stamina.SetAmount(-StaminaPerSwim * dt);
  if (inputs.sprint && k > Stamina.Current) {
    // Refused for want of breath: the bar shows what a second's sprint would have cost.
    inputs.sprint = false;
    if (CharacterStatDisplay* display = Stamina.StatDisplay.Get()) display->OnChanged(k);
  }
  if (inputs.sprint && forward > kSprintForwardCost) {
    Stamina.SetAmount(-k * dt);
    StaminaRefillDelay = kStaminaRefillPause;
  }
  if (inputs.sprint) inputs.moveInput.y = 1;
  // Out of breath: a video may bring it back (the offer paces itself).
  if (Stamina.Current < StaminaPerJump && HelpfullAdsManager::Exists())
    HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::Stamina, nullptr);
  lowStaminaWarning = Stamina.Current < Stamina.Max * kLowStaminaShare;
  if (bay::AudioSource* warning = StaminaAduioSource.Get()) {
    if (lowStaminaWarning && !warning->IsPlaying()) warning->Play();
    if (!lowStaminaWarning && warning->IsPlaying()) warning->Stop();
  }
  // The bar pulses in its own colour while stamina runs low.
  if (auto* bar = lowStaminaWarning ? dynamic_cast<StatBar*>(Stamina.StatDisplay.Get()) : nullptr)
    bar->Blink(bar->BarColor);
  // A gun that fires on stamina counts its shots on the HUD: the count follows the bar as it drains and refills.
  if (WeaponController* weapons = weaponController.Get())
    if (dynamic_cast<EnergyAmmoRangedWeapon*>(weapons->CurrentWeapon())) weapons->UpdateAmmoText();
}

void Player::Footsteps() {
  if (!AudioSource) AudioSource = Owner().Get<bay::AudioSource>();
  bay::AudioSource* source = AudioSource.Get();
  if (!IsFlying()) {
    if (FlyingSound && source) {
      source->Stop();
      source->pitch = 1;
      source->volume = BaseProfile::SoundVolume();
    }
    FlyingSound = false;
    Human::Footsteps();
    return;
  }
  PlayerManager* players = PlayerManager::Instance();
  SceneObject* hero = players ? players->DefaultPlayerObject.Get() : nullptr;
  const Player* original = hero ? hero->GetInChildren<Player>(true) : nullptr;
  const std::vector<std::shared_ptr<AudioClip>>& wind = original ? original->FlySounds : FlySounds;
  if (!source || !animController || wind.empty()) return;
  if (!source->IsPlaying()) {
    source->clip = wind[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(wind.size())))];
    source->Play();
    FlyingSound = true;
  }
  const float a = std::max(std::abs(animController->GetForwardAmount()), std::abs(animController->GetStrafeAmount()));
  const float top = animController->MaxHigh;
  const float h = top > 0 ? 1 - (top - GetTransform().Position().y) / top : 0;
  source->pitch = a + 0.75f * h * h;
  source->volume = (a + h * h) * BaseProfile::SoundVolume();
}

void Player::BuildMove() {
  move = MoveToCarFunction(inputs.moveInput);
  if (Length(move) > 1) move = Normalize(move);
  const bool walking = WalkByDefault ? !inputs.walk : inputs.walk;
  if (walking) move = move * kWalkFactor;
}

void Player::ApplyCameraSet() {
  const char* set = "Default";
  switch (state) {
    case MoveState::Aim:
      // Over the shoulder for a gun, so the hero never stands on his own line of fire. Fists and blades keep the
      // view he has: a closer, narrower one at each swing lost a struck man as soon as he bolted to one side.
      set = GetWeaponType() == WeaponArchetype::Ranged ? "Aim" : cameraSet;
      break;
    case MoveState::Crouch:
      set = "Crouch";
      break;
    case MoveState::Sprint:
      set = "Sprint";
      break;
    default:
      break;
  }
  // The sprint shake loops while sprinting, whichever mode is current.
  const bool sprinting = state == MoveState::Sprint;
  if (sprinting != sprintShaking) {
    sprintShaking = sprinting;
    SetSprintShake(sprinting);
  }
  if (set == cameraSet) return;
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  if (!mode || mode != rig->ActivateModeOnStart.Get()) return;
  mode->SetCameraConfigMode(set);
  cameraSet = set;
}

void Player::UpdateMoveState(bool aim) {
  bool onGround = animController && animController->AnimOnGround;
  bool N = needToSwitchDefMoveState;
  MoveState D = defMoveState;
  if (inputs.sprint && !inputs.fly && !N) {
    state = D == MoveState::Fly ? MoveState::FlySprint : (onGround ? MoveState::Sprint : MoveState::Default);
  } else if ((aim || attackState.Aim) && !N) {
    state = D == MoveState::Fly ? MoveState::FlyAim : MoveState::Aim;
  } else if (inputs.crouch && !N) {
    state = MoveState::Crouch;
  } else if (animController && animController->UseSuperFly && inputs.fly && !flyHeld &&
             animController->CanStartSuperFly()) {
    if (Time::Now() - moveStateSwitchTime > kFlyToggleGap) {
      if (D == MoveState::Fly)
        ResetMoveState();
      else
        defMoveState = MoveState::Fly;
      needToSwitchDefMoveState = true;
      moveStateSwitchTime = Time::Now();
    }
  } else {
    state = D;
    needToSwitchDefMoveState = false;
  }
  flyHeld = inputs.fly;
}

void Player::ApplyMoveStateChange(MoveState previous) {
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  bool flyState = state == MoveState::Fly || state == MoveState::FlySprint || state == MoveState::FlyAim;
  if (state != previous && state == MoveState::Fly) Controls::SetControlsSubPanel(ControlsType::Character, 1);
  if (state != previous && state == MoveState::Default && Enabled())
    Controls::SetControlsSubPanel(ControlsType::Character, 0);
  if (!mode) return;
  bool reported = animController && animController->IsSuperFlying && animController->FlyNearWalls();
  if (reported && !nearWalls) {
    mode->SetCameraConfigMode("SuperFlyNearWalls");
    nearWalls = true;
  } else if (!reported && nearWalls) {
    mode->SetCameraConfigMode(state == MoveState::FlySprint ? "SuperFlySprint" : "SuperFly");
    nearWalls = false;
  }
  if (state == previous) return;
  bool wasFlying = previous == MoveState::Fly || previous == MoveState::FlySprint || previous == MoveState::FlyAim;
  if (state == MoveState::Fly) mode->SetCameraConfigMode("SuperFly");
  if (state == MoveState::FlySprint) mode->SetCameraConfigMode("SuperFlySprint");
  if (!flyState && wasFlying && state == MoveState::Default) mode->SetCameraConfigMode("Default");
}

bool Player::ToHighToFly() const {
  return IsFlying() && animController && Owner().transform.Position().y > animController->MaxHigh;
}

void Player::OverHeight() {
  DangerIndicator* danger = DangerIndicator::Instance();
  if (ToHighToFly()) {
    OnHit(DamageType::Instant, nullptr, animController->OverHighDamagePerTic * Time::Delta(), kVec3Zero, kVec3Zero,
          0);
    if (danger && !tooHigh) danger->Activate("You are too hight. \u0421ome down!");
    tooHigh = true;
  } else if (tooHigh) {
    if (danger) danger->Deactivate();
    tooHigh = false;
  }
}

void Player::OnPhysicsStep() {
  Human::OnPhysicsStep();
  OverHeight();
  IsSwiming = CheckSwimming();
  if (IsSwiming) {
    Swim();
    // No phone in the water: the hub puts it away.
    if (GameManager* hub = GameManager::Instance(); hub && hub->phoneCallState) hub->OffMobileWhileSwimming();
  }
  IsDrowning = CheckDrowning();
  UpdateWaterEffect();
  // Held by a jump out of a car, he rides clear with it: the keys move no body until the jump lets go of him.
  if (Remote || !animController || JumpOutHoldsBody()) return;
  ReadInputs();
  UpdateStamina();
  Health.DoFixedUpdate();
  // Taken before the move, which may end the walk at the door: the step that boards strikes no more than the others.
  const bool toCar = MoveToCar;
  BuildMove();
  if (CameraManager* rig = CameraManager::Instance()) {
    if (Dead && rig->HasMode(Modes::Type::Dead)) {
      CameraMode* dead = &rig->GetCameraModeByType(Modes::Type::Dead);
      if (rig->GetCurrentCameraMode() != dead) rig->SetMode(dead);
    }
    if (inputs.reset) rig->ResetCameraMode();
  }
  if (inputs.reset) Resurrect();
  const bool tap = TapStrikeOwed();
  if (!tap) clickStrikeAt = -1;
  bool attack = (inputs.fire || tap) && !Dead && animController->CanShootInCurrentState();
  // The shot a tap is owed raises the gun as the held button would have.
  bool aim = (inputs.aim || (tap && !inputs.fire)) && !Dead && !inputs.shootRope && (animController->AnimOnGround || IsFlying()) &&
             GetWeaponType() == WeaponArchetype::Ranged;
  if (UpdateAttackState(attack).CanAttack) Attack();
  if (attackState.meleeAttackState != MeleeAttackState::None && attackState.meleeAttackState != MeleeAttackState::Idle)
    meleeAssist.SwingAsked(*this, Owner().transform, LookVector());
  // The crosshair returns home while the player fires.
  if (TargetManager* targets = TargetManager::Instance(); targets && targets->UseAutoAim) {
    targets->MoveCrosshair = !attack && bool(targets->AutoAimTarget);
    targets->ColorCrosshair = targets->MoveCrosshair;
  }
  MoveState previous = state;
  UpdateMoveState(aim);
  ApplyMoveStateChange(previous);
  if (IsFlying())
    cameraSet = "SuperFly";  // the flight sets are chosen above; the ground sets apply again on landing
  else
    ApplyCameraSet();
  attackState.Aim = state == MoveState::Aim || state == MoveState::FlyAim;
  lookPos = Owner().transform.Position() + LookVector() * kLookDistance;
  // On the way to a door, or swimming, he neither aims nor strikes; a shot already asked for above still goes.
  if (IsSwiming || toCar) attackState.Reset();
  if (IsSwiming || toCar || Dead) meleeAssist.Clear();
  // A swing faces the man it is brought onto, as aiming faces the look point.
  if (const HitEntity* struck = meleeAssist.Target())
    lookPos = struck->GetTransform().Position() + struck->NPCShootVectorOffset();

  AnimationController::Input in;
  in.camMove = move;
  in.inputMove = Vec3(inputs.moveInput.x, inputs.moveInput.y, 0);
  in.lookPos = lookPos;
  in.crouch = state == MoveState::Crouch;
  in.jump = inputs.jump;
  in.die = Dead;
  in.reset = inputs.reset;
  in.sprint = inputs.sprint;
  in.shootRope = inputs.shootRope;
  in.fly = IsFlying();
  in.attackState = attackState;
  in.closeIn = meleeAssist.CloseInPoint(Owner().transform, &in.closeInTo);
  animController->Move(in);
  if (Owner().ActiveInHierarchy()) Footsteps();
}

}  // namespace bay

namespace bay {

bool Player::IgnoresCollision(const Collision& collision) {
  static const int smallDynamic = LayerNames::NameToLayer("SmallDynamic");
  static const int bigDynamic = LayerNames::NameToLayer("BigDynamic");
  int layer = collision.object ? collision.object->layer : -1;
  if (layer == smallDynamic || IsSwiming) return true;
  return animController && animController->useSuperheroLandings && layer != bigDynamic;
}

bool Player::SpeedKnocksDown() const { return animController && animController->NeedSpeedCheckInCurrentState(); }

void Player::OnCollisionSpecific() {
  if (IsTransformer || !animController || !animController->NeedCollisionCheckInCurrentState()) return;
  Human::OnCollisionSpecific();
}

SceneObject* Player::RagdollInstance() {
  PlayerManager* manager = PlayerManager::Instance();
  return manager ? manager->PlayerRagdoll() : Human::RagdollInstance();
}

void Player::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({DriverStatusPrefab.Get()}); }

}  // namespace bay
