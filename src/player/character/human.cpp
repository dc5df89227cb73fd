/*
 * Runs a character's body: its speed check, footsteps, swimming and attack request, and the swap
 * of the live object for a ragdoll. Hard collisions and sudden speed lead through
 * `OnCollisionSpecific` to a ragdoll that can wake, while death leads through `OnDie` and
 * `OnDieSpecific` to one that stays down. Both paths meet in `ReplaceOnRagdoll`, which poses the
 * ragdoll from the model, deactivates the character and keeps the body in `currentRagdoll`.
 * `ClearCurrentRagdoll` ends that state, and until it runs a further replacement reuses the same
 * body. Water state and surface height come from the motor's surface sensor, so without a motor
 * there is no swimming and there are no footsteps.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "player/character/human.h"

#include <algorithm>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/managers/player_die_manager.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/game_stat.h"
#include "player/ragdoll/ragdoll_placement.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "player/sensors/surface_sensor.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {
constexpr float kSlowTick = 1;  ///< Period of the speed check (s).
}

void Human::OnCreate() {
  HitEntity::OnCreate();
  lastPosition = Owner().transform.Position();
}

void Human::Initialization(bool setUpHealth) {
  HitEntity::Initialization(setUpHealth);
  if (!rootModel) {
    std::vector<Animator*> animators;
    Owner().GetAllInChildren<Animator>(animators, true);
    Animator* own = Owner().Get<Animator>();
    // The loop does not stop at a match, so with several child animators the last one becomes the
    // model. With none, `rootModel` stays unset and `ReplaceOnRagdoll` returns null.
    for (Animator* a : animators)
      if (a != own) rootModel = &a->Owner();
  }
  if (!animController) animController = Owner().Get<AnimationController>();
  if (!weaponController) weaponController = Owner().Get<WeaponController>();
}

// A character may have been moved while inactive. Restarting from the present position keeps that
// jump from being read as speed, and the delay gives him time to settle before speed can knock him
// down.
void Human::OnEnable() {
  lastPosition = Owner().transform.Position();
  checkSpeedTimer = kSpeedCheckDelay;
  if (!animController) animController = Owner().Get<AnimationController>();
}

Rigidbody* Human::MainRigidbody() {
  if (!mainRigidbody) mainRigidbody = Owner().Get<Rigidbody>();
  return mainRigidbody.Get();
}

SurfaceSensor* Human::Sensor() const { return animController ? animController->SurfaceSensorRef.Get() : nullptr; }

void Human::OnPhysicsStep() {
  slowTimer += Time::Delta();
  if (slowTimer >= kSlowTick) {
    // The time really gathered is passed on, not the nominal period, so a tick that runs slightly
    // over still yields the right speed.
    VelocityCheck(slowTimer);
    slowTimer = 0;
  }
  SurfaceSensor* s = Sensor();
  IsInWater = s && s->InWater();
  // Zero means that no removal is scheduled; `ReplaceOnRagdoll` sets the time for a dead body when
  // `DestroyTime` is positive.
  if (DestroyRagdollTime > 0 && Time::Now() >= DestroyRagdollTime) {
    ClearCurrentRagdoll();
    DestroyRagdollTime = 0;
  }
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
                  float defenceReduction) {
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  // An alarm of no range: it calls no one, and only holds back the attacker's next alarm for its reload time.
  if (owner) EntityManager::Instance().OverallAlarm(owner, this, Owner().transform.Position(), 0);
}

// Meant to be called every step in deep water: the damage is a rate per second. With
// `DamagePerDrow` 10, a multiplier of 2 and a step of 0.02 s, one call deals 0.4. There is no
// attacker, so `OnHit` raises no alarm.
void Human::Drowning(float /*waterHeight*/, float multiplier) {
  if (Dead) return;
  OnHit(DamageType::Water, nullptr, DamagePerDrow * multiplier * Time::Delta(), kVec3Zero, kVec3Zero, 0);
}

void Human::OnDie() {
  // The base class's death handling may destroy this object, so the reference is checked before
  // any member is touched again.
  Ref<Human> self(this);
  HitEntity::OnDie();
  if (!self) return;
  PoolManager* pools = PoolManager::TryInstance();
  // Death handling may also have put the character back in the pool already. A parked object must
  // not spawn a ragdoll or be returned a second time.
  bool parked = pools && !pools->IsInUse(Owner()) && Owner().transform.IsChildOf(pools->Owner().transform);
  if (!parked) OnDieSpecific();
}

void Human::OnDieSpecific() {
  // Someone who dies while knocked down already has a body lying there, and a second one is not
  // made.
  if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
  if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(&Owner());
}

void Human::Footsteps() {
  SurfaceSensor* sensor = Sensor();
  AnimationController* motor = animController.Get();
  if (!AudioSource) AudioSource = Owner().Get<bay::AudioSource>();
  bay::AudioSource* source = AudioSource.Get();
  if (!sensor || !motor || !source || footsteps.empty()) return;
  const SurfaceStatePack& surface = sensor->CurrSurfaceStatePack();
  if (!surface.AboveGround && !surface.InWater) return;
  // Pace is how fast the clip's remaining time runs down, not a volume. At full forward amount it
  // is 2, so a 0.6 s clip is followed by the next after 0.3 s.
  float pace = 2 * std::max(std::abs(motor->GetForwardAmount()), std::abs(motor->GetStrafeAmount()));
  // The division comes before the silence test, so a slow walk is judged by its reduced pace.
  if (pace <= kSlowFootstepPace) pace /= kQuietFootstepFactor;
  if (pace <= kSilentFootstepPace) return;
  if (footstepIndex >= footsteps.size()) footstepIndex = 0;
  // An idle source starts the current clip without advancing the index; the countdown then takes
  // over the rhythm.
  if (!source->IsPlaying()) {
    source->clip = footsteps[footstepIndex];
    timeToClipEnd = source->clip ? source->clip->Length() : 0;
    source->Play();
    return;
  }
  timeToClipEnd -= pace * Time::Delta();
  if (timeToClipEnd > 0) return;
  footstepIndex = (footstepIndex + 1) % footsteps.size();
  if (!SwimSplashes.empty()) SplashIndex = (SplashIndex + 1) % SwimSplashes.size();
  const std::shared_ptr<AudioClip>& step = footsteps[footstepIndex];
  timeToClipEnd = step ? step->Length() : 0;
  // Splashes play over the source, but the wait until the next one is still the length of the
  // footstep clip chosen above.
  const bool swimming = surface.InWater && !SwimSplashes.empty();
  if (swimming) {
    if (const std::shared_ptr<AudioClip>& splash = SwimSplashes[SplashIndex]) source->PlayOneShot(splash);
    return;
  }
  // A step is started on the source itself rather than over it: a step left playing there would end, and the
  // source fall idle and step again, between two paced steps, and a run would limp in a long-short rhythm.
  if (step) {
    source->clip = step;
    source->Play();
  }
}

// Moves only the height, by a share of the remaining gap. With `SwimLerpMult` 5 and a frame of
// 0.02 s that is a tenth of it; the clamp stops a long frame from overshooting the surface.
void Human::Swim() {
  SurfaceSensor* s = Sensor();
  if (!s) return;
  Transform& t = Owner().transform;
  Vec3 p = t.Position();
  p.y = Lerp(p.y, s->CurrWaterSurfaceHeight() + SwimOffset, Clamp01(SwimLerpMult * Time::Delta()));
  t.SetPosition(p);
  // Nobody swims holding a gun or a bat: the hands are free for the strokes.
  if (WeaponController* weapons = weaponController.Get())
    if (Weapon* held = weapons->CurrentWeapon(); held && held->Name != kSwimWeaponName) weapons->ActivateFists();
}

// Rebuilds the request from scratch and returns the shared member, so the result holds only until
// the next call. The ranged weapon type is filled in even without an attack; the other fields then
// stay neutral.
const AttackState& Human::UpdateAttackState(bool attack) {
  attackState.Reset();
  Weapon* weapon = weaponController ? weaponController->CurrentWeapon() : nullptr;
  auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
  if (ranged) attackState.rangedWeaponType = ranged->RangedWeaponType;
  if (!attack || !weapon) return attackState;
  if (ranged) {
    attackState.Aim = true;
    attackState.rangedAttackState = ranged->GetRangedAttackState();
    // Aiming holds whatever the gun's state, but only `Shoot` permits firing.
    attackState.CanAttack = attackState.rangedAttackState == RangedAttackState::Shoot;
  } else if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) {
    attackState.meleeWeaponType = melee->MeleeType;
    // On cooldown he keeps his stance without being allowed to strike.
    if (melee->IsOnCooldown()) {
      attackState.meleeAttackState = MeleeAttackState::Idle;
      attackState.Aim = true;
    } else {
      attackState.meleeAttackState = melee->GetMeleeAttackState();
      if (attackState.meleeAttackState != MeleeAttackState::None &&
          attackState.meleeAttackState != MeleeAttackState::Idle)
        attackState.CanAttack = attackState.Aim = true;
    }
  }
  return attackState;
}

void Human::Attack() {
  if (WeaponController* w = weaponController.Get()) w->Attack();
}

// Empty hands count as melee, so a caller testing for `Ranged` sees him as having no gun.
WeaponArchetype Human::GetWeaponType() const {
  Weapon* w = weaponController ? weaponController->CurrentWeapon() : nullptr;
  return w ? w->Archetype : WeaponArchetype::Melee;
}

void Human::VelocityCheck(float elapsed) {
  Vec3 p = Owner().transform.Position();
  Vec3 d = p - lastPosition;
  // Only travel over the ground counts, so a fall does not knock him down here. Moving 3 m along x
  // and 4 m along z in one second gives 5 m/s, whatever the drop.
  d.y = 0;
  float speed = elapsed > 0 ? Length(d) / elapsed : 0;
  // Updated before the early return below, so the first check after the delay measures one
  // interval and not the whole delay.
  lastPosition = p;
  if (checkSpeedTimer > 0) {
    checkSpeedTimer -= elapsed;
    return;
  }
  if (speed > kKnockSpeed && !RDCollInvul() && SpeedKnocksDown()) OnCollisionSpecific();
}

void Human::OnCollisionSpecific() {
  if (Dead || RDCollInvul()) return;
  // Counted before the replacement, so a transformer, whom `ReplaceOnRagdoll` refuses to throw
  // down, is counted too.
  ++knockDowns;
  ReplaceOnRagdoll(true, false);
}

// Without a wake-up prefab the whole collision is ignored, damage included, since he could not get
// up from the fall.
void Human::OnCollisionEnter(const Collision& collision) {
  if (!RagdollWakeUper || IsInWater || collision.contacts.empty() || IgnoresCollision(collision)) return;
  const ContactPoint& contact = collision.contacts.front();
  // Only the speed along the contact normal counts: 10 m/s at 60 degrees to it gives 5, so a
  // glancing scrape weighs little.
  float h = Dot(collision.relativeVelocity, contact.normal);
  static const int bigDynamic = LayerNames::NameToLayer("BigDynamic");
  if (collision.object && collision.object->layer == bigDynamic && !dynamic_cast<Player*>(this)) h *= kBigDynamicFactor;
  // The velocity is normalized, so this tests direction alone, not strength.
  if (Dot(Owner().transform.Forward(), Normalize(collision.relativeVelocity)) > kBehindDot) h *= kBehindHitFactor;
  if (std::fabs(h) < OnCollisionKnockingTreshold + kCollisionThresholdExtra) return;
  // A boat nudging a swimmer or a quay is no blow; a car that runs him down is its driver's.
  DrivableVehicle* vehicle = collision.object ? collision.object->GetInParent<DrivableVehicle>() : nullptr;
  if (vehicle && vehicle->GetVehicleType() == VehicleType::Boat) return;
  HitEntity* driver = vehicle ? vehicle->CurrentDriver.Get() : nullptr;
  // Damage goes first: if it kills him, `OnCollisionSpecific` sees `Dead` and does not start a
  // fall he could wake from.
  OnHit(DamageType::Collision, driver, h, contact.point, Normalize(contact.normal), 0);
  OnCollisionSpecific();
}

// Made on first need and kept inactive, then reused for later falls; null without a prefab.
SceneObject* Human::RagdollInstance() {
  if (!ownRagdoll && Ragdoll) {
    ownRagdoll = &Instantiate(*Ragdoll);
    ownRagdoll->SetActive(false);
  }
  return ownRagdoll.Get();
}

// Poses a bone before its children, because moving a parent carries them along. Bones are paired
// by name, and one without a partner keeps its pose together with everything below it.
// `velocityDamage` must be set beforehand, as each rigid body receives it here.
void Human::CopyTransformRecurse(Transform& source, Transform& ragdoll) {
  ragdoll.SetPositionAndRotation(source.Position(), source.Rotation());
  ragdoll.Owner().layer = LayerNumber;
  if (Rigidbody* b = ragdoll.Owner().Get<Rigidbody>()) b->SetVelocity(velocityDamage);
  for (Transform* child : ragdoll.Children())
    if (Transform* from = source.Find(child->Owner().name)) CopyTransformRecurse(*from, *child);
}

SceneObject* Human::CauseSpecificRagdoll() {
  PlayerDieManager* deaths = PlayerDieManager::Instance();
  SceneObject* prefab = deaths ? deaths->GetSpecificRagdoll(LastDamageType) : nullptr;
  PoolManager* pools = PoolManager::TryInstance();
  if (!prefab || !pools) return nullptr;
  const Transform& t = Owner().transform;
  SceneObject* ragdoll = pools->GetFromPool(*prefab, t.Position(), t.Rotation());
  // Remembering the prefab tells `ClearCurrentRagdoll` that this body came from the pool. When
  // there is none for the cause of death, the caller falls back to the shared ragdoll.
  if (ragdoll) specificRagdoll = prefab;
  return ragdoll;
}

void Human::LayDead(SceneObject& ragdoll) {
  // Left over from a knock-down he got up from, or from the one he died in, the bones would still hand what
  // strikes them to a lying body that no longer lives.
  if (RagdollStatus* lying = ragdoll.Get<RagdollStatus>())
    lying->EndAsDead(0);
  else
    RagdollMark::MarkCorpse(ragdoll);
}

// Needs hips with a rigid body, else nothing floats. The component is remembered so that
// `ClearCurrentRagdoll` can remove it.
void Human::FloatDrownedRagdoll(SceneObject& ragdoll, float surface) {
  Transform* hips = GameStat::FindHips(ragdoll.transform);
  Rigidbody* hipsBody = hips ? hips->Owner().Get<Rigidbody>() : nullptr;
  if (!hipsBody) return;
  RagdollDrowning* floating = ragdoll.Get<RagdollDrowning>();
  if (!floating) floating = &ragdoll.Add<RagdollDrowning>();
  floating->Init(*hipsBody, surface);
  ragdollDrowning = floating;
}

bool Human::InCarForm() const {
  const Transformer* robot = IsTransformer ? Owner().Get<Transformer>() : nullptr;
  return robot && robot->currentForm == TransformerForm::Car;
}

SceneObject* Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
  // The robot is too heavy to be thrown down and gets up from nothing; he falls only dead, and never as a car.
  if (IsTransformer && (canWakeUp || InCarForm())) return nullptr;
  // Order of choice: the body already lying, then for a dead non-transformer the one specific to
  // the cause, then the shared one.
  SceneObject* ragdoll = currentRagdoll.Get();
  if (!ragdoll && !canWakeUp && !IsTransformer) ragdoll = CauseSpecificRagdoll();
  if (!ragdoll) ragdoll = RagdollInstance();
  if (!ragdoll || !rootModel) return nullptr;
  Transform& t = Owner().transform;
  LastDamage = std::min(LastDamage, kMaxRagdollDamage);
  // A carried velocity replaces the push of the hit. Otherwise the capped damage scales it: with a
  // cap of 100 and a divisor of 10, damage of 250 throws the body at ten times the hit vector.
  velocityDamage = CarriedVelocity.value_or(LastHitVector * (LastDamage / kRagdollDamageDivisor));
  // Kept inactive while it is posed, so physics does not act on a half-copied skeleton.
  ragdoll->SetActive(false);
  ragdoll->transform.SetPositionAndRotation(t.Position(), t.Rotation());
  for (Transform* child : ragdoll->transform.Children())
    if (Transform* from = rootModel->transform.Find(child->Owner().name)) CopyTransformRecurse(*from, *child);
  ragdoll->SetActive(true);
  // Placed beside the character, not under him, or deactivating him below would hide the ragdoll
  // too.
  ragdoll->SetParent(Owner().Parent());
  RagdollPlacement::MoveClearOfStatics(*ragdoll);
  currentRagdoll = ragdoll;
  Owner().SetActive(false);
  if (Rigidbody* b = MainRigidbody()) b->SetVelocity(Vec3(0));
  if (animController) animController->Reset();
  if (SurfaceSensor* sensor = isDrowning ? Sensor() : nullptr)
    FloatDrownedRagdoll(*ragdoll, sensor->CurrWaterSurfaceHeight());
  if (!canWakeUp) {
    LayDead(*ragdoll);
    if (DestroyTime > 0) DestroyRagdollTime = Time::Now() + DestroyTime;
    return ragdoll;
  }
  // The shared ragdoll may still hold the wake-up object from an earlier fall, so one is created
  // only if none is found. It sits at the hips, or at the ragdoll's root when no hips are found.
  if (RagdollWakeUper) {
    Transform* hips = GameStat::FindHips(ragdoll->transform);
    SceneObject* parent = hips ? &hips->Owner() : ragdoll;
    bay::RagdollWakeUper* wake = parent->GetInChildren<bay::RagdollWakeUper>(true);
    if (!wake) {
      SceneObject& w = Instantiate(*RagdollWakeUper, parent, false);
      w.transform.SetLocalPosition(Vec3(0));
      wake = w.Get<bay::RagdollWakeUper>();
    }
    if (wake) wake->Init(*this);
    // The lying body stays a target: its status takes the hits for the character.
    if (RagdollStatus* lying = ragdoll->Get<RagdollStatus>(); lying && wake) lying->Init(*this, *wake);
  }
  return ragdoll;
}

void Human::ClearCurrentRagdoll() {
  if (SceneObject* r = currentRagdoll.Get()) {
    // A cause-specific ragdoll belongs to its pool; the shared one only waits for the next fall.
    PoolManager* pools = PoolManager::TryInstance();
    if (specificRagdoll && pools && pools->IsInUse(*r))
      pools->ReturnToPool(r);
    else
      r->SetActive(false);
  }
  // The float belongs to this fall only; the shared ragdoll's next fall may be on dry land.
  if (RagdollDrowning* floating = ragdollDrowning.Get()) SceneObject::Destroy(*floating);
  ragdollDrowning = nullptr;
  specificRagdoll = nullptr;
  // With the references cleared, the next fall chooses its body anew.
  currentRagdoll = nullptr;
}

}  // namespace bay
