/*
 * Carries a vehicle's damage from the first hit to the wreck. A hit lowers the health, the rounded
 * health fraction picks a smoke state, and the critical state starts a fire that goes on hitting
 * the vehicle through the same path. Death swaps the vehicle for a pooled wreck and an explosion,
 * then gives the root back to its pool, while the player's own vehicle goes through an offer
 * first. The state is reset both on enabling and just before the root returns, so a reused vehicle
 * starts unburnt. The wreck lends out its wheels as free bodies and takes them back before it is
 * pooled.
 */
#include "vehicles/damage/vehicle_status.h"

#include <cmath>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "combat/effects/hit_effects.h"
#include "combat/entities/entity_manager.h"
#include "combat/explosions/explosion.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/animals/animals.h"
#include "population/factions/factions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/remote/quorv_remote_config.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

/// The wreck's spin range and push share one number.
float RandomTorque() { return Random::Shared().Range(-VehicleStatus::DeadVelocity, VehicleStatus::DeadVelocity); }

Player* ThePlayer() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  return interactions ? interactions->CurrentPlayer() : nullptr;
}

bool PlayerIsTransformer() {
  Player* p = ThePlayer();
  return p && p->IsTransformer;
}

}  // namespace

// Scales to tenths, rounds and scales back: 0.34 becomes 3.4, then 3, then 0.3. The tie rule
// relies on the default floating-point rounding mode, which std::nearbyint follows.
float VehicleStatus::RoundFraction(float fraction) {
  // Ties go to the even tenth, as the stored fractions 0.25 and 0.75 must read 0.2 and 0.8.
  return static_cast<float>(std::nearbyint(static_cast<double>(fraction) * 10.0) / 10.0);
}

// A maximum of zero or less reads as no health, which avoids the division.
float VehicleStatus::HealthProcent() const {
  return Health.Max > 0 ? RoundFraction(Health.Current / Health.Max) : 0.0f;
}

void VehicleStatus::OnCreate() { HitEntity::OnCreate(); }

void VehicleStatus::OnStart() { Initialization(false); }

// Runs once and keeps its result. A SpecificDamage found from the parent upwards marks a creature:
// its object becomes the root and no drivable vehicle is set here, so the driver and player checks
// find none. Otherwise the root is the enclosing vehicle, or this object if there is none.
void VehicleStatus::FindRoot() {
  if (rootFound) return;
  rootFound = true;
  SceneObject* parent = Owner().Parent();
  SpecificDamage* specific = parent ? parent->GetInParent<SpecificDamage>() : nullptr;
  if (specific) {
    rootObject = specific->Owner();
    return;
  }
  DrivableVehicle* vehicle = GetInParent<DrivableVehicle>();
  rootDrivableVehicle = vehicle;
  rootObject = vehicle ? &vehicle->Owner() : &Owner();
}

void VehicleStatus::OnEnable() {
  FindRoot();
  // The flag keeps repeated enabling from hooking the same root twice. It stays false if the pool
  // refuses the event, so the next enabling tries again.
  if (PoolManager* pools = PoolManager::TryInstance(); pools && rootObject && !returnHooked)
    returnHooked = pools->AddBeforeReturnEvent(rootObject.Get(), PoolEventProcessor::PoolEvent::Of(
                                                                     this, 1, [this](SceneObject&) { OnRootReturn(); }));
  burned = false;
  Dead = false;
  Health.Setup();
  EntityManager::Instance().Register(this);
  UpdateSmokeState();
}

// Runs as the pool's event before the root returns, and directly from ReturnRoot when no pool
// takes the root. Clearing the flag lets the next OnEnable hook again, and stopping the routines
// ends a fire that would otherwise go on.
void VehicleStatus::OnRootReturn() {
  returnHooked = false;
  burned = false;
  Dead = false;
  StopAllRoutines();
  Health.Setup();
  UpdateSmokeState();
  RemoveCameraIgnoreCollision();
}

void VehicleStatus::OnDisable() {
  // The fire dies with the object; the smoke effect goes back so it is not left hanging in the pool.
  burned = false;
  ClearSmoke();
  // The next UpdateSmokeState then compares against no smoke instead of the state of the former
  // use.
  currentSmokeState = SmokeState::None;
}

void VehicleStatus::Initialization(bool setUpHealth) {
  HitEntity::Initialization(setUpHealth);
  // Only a full set-up refills the health here; the dead mark is cleared either way.
  if (setUpHealth) {
    Health.Current = Health.Max;
    UpdateSmokeState();
  }
  Dead = false;
  if (!MainCollider) MainCollider = Owner().Get<Collider>();
}

HitEntity* VehicleStatus::GetVehicleDriver() const {
  return rootDrivableVehicle ? rootDrivableVehicle->CurrentDriver.Get() : nullptr;
}

// Matching the last driven vehicle is not enough: the player must also be in a vehicle at the
// moment.
bool VehicleStatus::IsPlayersVehicle() const {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions || !interactions->inVehicle || !rootDrivableVehicle) return false;
  return interactions->LastDrivableVehicle.Get() == rootDrivableVehicle.Get();
}

// The first threshold exceeded wins, so SmokeRates has to run from the highest to the lowest. The
// comparison is strict: a fraction of 0.5 does not pass a threshold of 0.5 and falls to the next
// one. If none is passed, the current state stands.
VehicleStatus::SmokeState VehicleStatus::CalculateSmokeState(float currentHpProcent) const {
  for (const auto& [above, state] : SmokeRates)
    if (currentHpProcent > above) return state;
  return currentSmokeState;
}

// Null means that the state has no effect of its own, and UpdateSmokeState then leaves the vehicle
// without smoke.
SceneObject* VehicleStatus::GetCurrentSmoke(SmokeState newSmokeState) const {
  for (const Smoke& s : CarSmokes)
    if (s.State == newSmokeState) return s.SmokeParticle.Get();
  return nullptr;
}

void VehicleStatus::ClearSmoke() {
  if (SceneObject* smoke = currentSmoke.Get()) {
    // The particles are stopped while the effect is still held, before the pool can hand it to
    // another vehicle.
    for (const Ref<ParticleSystem>& ps : currentSmokeParticleSystems)
      if (ps) ps->Stop(true);
    ReturnToPoolOrDestroy(*smoke);
  }
  currentSmoke = nullptr;
  currentSmokeParticleSystems.clear();
}

void VehicleStatus::UpdateSmokeState() {
  // Without a smoke point the state is not recalculated either, so OnHit, which reads it to start
  // the fire, sees no change.
  if (!SmokePoint) return;
  SmokeState previous = currentSmokeState;
  currentSmokeState = CalculateSmokeState(HealthProcent());
  // An unchanged state needs no work if its effect is showing or it has none. If an effect is due
  // but missing, for example because the pool gave none earlier, the code goes on and tries again.
  if (currentSmokeState == previous && (currentSmoke || !GetCurrentSmoke(currentSmokeState))) return;
  ClearSmoke();
  SceneObject* prefab = GetCurrentSmoke(currentSmokeState);
  PoolManager* pools = PoolManager::TryInstance();
  if (!prefab || !pools) return;
  SceneObject* smoke = pools->GetFromPool(*prefab);
  if (!smoke) return;
  smoke->SetParent(SmokePoint.Get(), false);
  // A reused effect may still hold an earlier local pose, so it is set squarely on the smoke
  // point.
  smoke->transform.SetLocalPosition(kVec3Zero);
  smoke->transform.SetLocalRotation(kQuatIdentity);
  currentSmoke = smoke;
  std::vector<ParticleSystem*> systems;
  smoke->GetAllInChildren<ParticleSystem>(systems, true);
  for (ParticleSystem* ps : systems) {
    ps->Play();
    currentSmokeParticleSystems.emplace_back(ps);
  }
}

// Predicts the smoke state from the raw damage before applying the hit, so that the repair offer
// for the player's vehicle can open ahead of the damage. The base hit or an offer's answer may
// destroy this object, hence the weak reference checked after such calls.
void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                          const Vec3& hitVector, float defenceReduction) {
  if (Dead) return;
  Ref<VehicleStatus> self(this);
  // However large the damage, the prediction does not drop below kLeastPredicted. For example, 30
  // damage at 80 of 100 health predicts 0.5.
  float predictedFraction =
      Health.Max > 0 ? std::max(kLeastPredicted, RoundFraction((Health.Current - damage) / Health.Max)) : 0;
  SmokeState predicted = CalculateSmokeState(predictedFraction);
  if (IsPlayersVehicle()) {
    bool transformer = PlayerIsTransformer();
    if (predicted == SmokeState::Critical && !transformer) {
      if (HelpfullAdsManager* help = HelpfullAdsManager::Instance()) {
        // Set before the offer opens: if the answer came at once, setting it afterwards would undo
        // the callback's reset and leave the vehicle immortal.
        Immortal = true;
        help->OfferAssistance(HelpfullAdsType::VehicleRepair, [self](bool accepted) {
          VehicleStatus* status = self.Get();
          if (!status) return;
          status->Immortal = false;
          if (!accepted) status->OnDie();
        });
        if (!self) return;
      }
    }
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // A transformer takes the damage but gets neither the smoke update nor the fire.
    if (!self || transformer) return;
    UpdateSmokeState();
    if (currentSmokeState == SmokeState::Critical) IgniteCar();
    return;
  }
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  if (!self) return;
  UpdateSmokeState();
  if (currentSmokeState == SmokeState::Critical) IgniteCar();
  // Igniting starts a routine that hits this vehicle again, so its existence is checked once more.
  if (!self) return;
  // The hero at a wheel hits through the stand-in that sits there for him, which carries his faction.
  if (owner && owner->faction == Faction::Player && !animal) WorsenRelations();
}

void VehicleStatus::SpecifficEffect(const Vec3& hitPos) {
  if (SparksHitEffect* sparks = SparksHitEffect::Instance()) sparks->Emit(hitPos);
}

// Applies only to a vehicle with a driver, who is reported as the one attacked; creatures are left
// out.
void VehicleStatus::WorsenRelations() {
  if (!rootObject || rootObject->Get<SpecificDamage>()) return;
  HitEntity* driver = GetVehicleDriver();
  if (!driver) return;
  if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(*driver);
}

// The fire's own hits come back here through OnHit while the state is critical. The burned flag,
// set before the routine starts, keeps a second fire from being added.
void VehicleStatus::IgniteCar() {
  if (!Owner().ActiveInHierarchy() || burned) return;
  burned = true;
  if (rootObject)
    if (VehicleController* controller = rootObject->GetInChildren<VehicleController>()) controller->DisableEngine();
  StartRoutine(CarBurned());
}

// The loop has no end of its own: Repair and OnRootReturn stop it, and once the vehicle is dead
// OnHit ignores its hits. The first hit lands before the first wait. With no owner given, the fire
// does not worsen relations with the player.
Routine VehicleStatus::CarBurned() {
  while (true) {
    Transform& t = GetTransform();
    OnHit(DamageType::Instant, nullptr, kFireDamage, t.Position(), t.Up(), 0);
    co_await Seconds(kFirePeriod);
  }
}

// Any amount puts the fire out, even one that leaves the state critical; the next hit can then
// ignite the vehicle again. The engine is switched on only if there was a fire, so one turned off
// for another reason stays off.
void VehicleStatus::Repair(float amount) {
  Health.Change(amount);
  UpdateSmokeState();
  if (!burned) return;
  if (rootObject)
    if (VehicleController* controller = rootObject->GetInChildren<VehicleController>()) controller->EnableEngine();
  StopAllRoutines();
  burned = false;
}

// The fraction is a share of the full health, not of what is missing: 0.5 with a maximum of 400
// adds 200. The player need not be in the vehicle.
void VehicleStatus::RepairPlayersLastVehicle(float fraction) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  if (VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr)
    status->Repair(status->Health.Max * fraction);
}

// Takes one of three ways. A transformer gets a heal offer whose answer decides the death, and a
// vehicle that is not the player's dies at once. The player's ordinary vehicle does not go through
// OnDieAction here: the hero loses his health and the revive offer opens. Without an ads manager a
// transformer follows that last way too.
void VehicleStatus::OnDie() {
  if (Dead) return;
  bool players = IsPlayersVehicle();
  if (players && PlayerIsTransformer()) {
    if (HelpfullAdsManager* help = HelpfullAdsManager::Instance()) {
      Ref<VehicleStatus> self(this);
      help->OfferAssistance(HelpfullAdsType::Heal, [self](bool accepted) {
        if (VehicleStatus* status = self.Get()) status->OnDieAction(accepted);
      });
      return;
    }
  }
  if (!players) {
    OnDieAction(false);
    return;
  }
  // One death, one offer: the fire and later hits must not take the hero's health again while it is open.
  if (GameManager::playerDeathRewardedPanel) return;
  Log::Info("{}", kExplodedLog);
  if (Player* p = ThePlayer()) p->Health.Change(-float(QuorvRemoteConfig::player_max_health));
  GameManager::OpenReviveOffer(GetTransform().Position(), true);
}

// True means that the offer was accepted, and nothing happens. Otherwise the driver dies first,
// while the vehicle still links to him, then the wreck and blast are placed from the root's pose,
// and only then is the root given up.
void VehicleStatus::OnDieAction(bool notDie) {
  if (notDie) return;
  Ref<VehicleStatus> self(this);
  bool creature = rootObject && rootObject->Get<SpecificDamage>();
  if (!creature)
    if (HitEntity* driver = GetVehicleDriver(); driver && driver != ThePlayer()) {
      // The driver takes over the vehicle's last attacker before dying, so the death is put down
      // to whoever destroyed the vehicle.
      driver->LastHitOwner = LastHitOwner;
      if (LastHitOwner && LastHitOwner->faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->CommitedACrime();
      driver->Die(LastHitOwner.Get());
      if (!self) return;
    }
  if (GameManager* gm = GameManager::Instance()) {
    if (rootDrivableVehicle)
      gm->CarExplosedByPlayer(rootDrivableVehicle->carName);
    else if (AnimalController* animal = GetInParent<AnimalController>())
      gm->DinoKilledByPlayer(animal->Owner().name);
  }
  HitEntity::OnDie();
  // The swap needs both the wreck and the explosion; if either is unset, nothing below runs and
  // the root is not returned here.
  if (!self || !DestroyReplace || !Explosion || !rootObject) return;

  Transform& root = rootObject->transform;
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools) return;
  SceneObject* wreck = pools->GetFromPool(*DestroyReplace, root.Position() + DestroyOffset, root.Rotation());
  if (wreck) {
    if (Rigidbody* body = wreck->Get<Rigidbody>()) {
      // The wreck is thrown upwards, pushed along the last hit in proportion to its damage, and
      // spun by a separate random torque on each axis.
      body->AddForce(kVec3Up * DeadVelocity);
      body->AddForce(LastHitVector * LastDamage);
      body->AddTorque(Vec3(RandomTorque(), RandomTorque(), RandomTorque()));
    }
    destroyedObject = wreck;
    if (DestroyedCar* destroyed = wreck->Get<DestroyedCar>()) {
      // Init comes first because it records the wheels' places, which the delayed return puts
      // back.
      destroyed->Init();
      destroyed->DeInitWithDelay(ReplacementDestroyTime);
    } else {
      pools->ReturnToPoolWithDelay(wreck, ReplacementDestroyTime, kWreckMostInSight);
    }
  }
  if (SceneObject* blastObject = pools->GetFromPool(*Explosion, root.Position(), kQuatIdentity)) {
    if (bay::Explosion* blast = blastObject->Get<bay::Explosion>()) {
      SceneObject* ignored[] = {wreck, &Owner()};
      blast->Init(LastHitOwner.Get(), std::span<SceneObject* const>(ignored, wreck ? 2 : 1) );
    }
  }
  if (!self) return;
  DeInitOnExplosion();
}

// Empties the vehicle before giving it up: the driver gets out, the borrowed specific and the
// smoke go to their own pools, and the player is detached. ReturnRoot has to come last, since
// everything still attached would leave with the root.
void VehicleStatus::DeInitOnExplosion() {
  SceneObject* root = rootObject.Get();
  if (!root) return;
  if (DrivableVehicle* vehicle = root->Get<DrivableVehicle>()) {
    vehicle->GetOut();
    vehicle->DeInit();
  }
  PoolManager* pools = PoolManager::TryInstance();
  if (CarSpecific* specific = root->GetInChildren<CarSpecific>(); specific && pools) pools->ReturnToPool(specific);
  ClearSmoke();
  if (Player* p = ThePlayer(); p && p->GetTransform().IsChildOf(root->transform)) {
    Transform& pt = p->GetTransform();
    Vec3 left = -root->transform.Right();
    // Unparenting keeps the world pose, so the player is then moved one unit to the left of where
    // he sat.
    pt.SetParent(nullptr, true);
    pt.SetPosition(pt.Position() + left);
    // Read before Die, so the ragdoll decision does not depend on what dying changes.
    bool transformer = p->IsTransformer;
    p->Die();
    if (!transformer)
      if (SceneObject* ragdoll = p->CurrentRagdoll()) {
        std::vector<Rigidbody*> bodies;
        ragdoll->GetAllInChildren<Rigidbody>(bodies);
        for (Rigidbody* b : bodies) b->AddForce(left * CorpseVelocityPower);
      }
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
      interactions->ResetGetInOutButtons();
  }
  ReturnRoot();
}

// Needs a root, which DeInitOnExplosion has checked. A successful pool return ends here; otherwise
// the reset that the pool event would have run is called by hand.
void VehicleStatus::ReturnRoot() {
  SceneObject* root = rootObject.Get();
  PoolManager* pools = PoolManager::TryInstance();
  if (pools && pools->ReturnToPool(root)) return;
  // A vehicle placed by hand has no pool to go back to: it leaves the world all the same.
  OnRootReturn();
  root->SetActive(false);
}

void VehicleStatus::SetCameraIgnoreCollision() {
  // Old markers go first, so repeated calls do not pile them up.
  RemoveCameraIgnoreCollision();
  ignoreCollisionsInstance.push_back(Ref<Component>(&Owner().Add<IgnoreCollision>()));
  for (const Ref<Collider>& c : AdditionalColliders)
    if (c) ignoreCollisionsInstance.push_back(Ref<Component>(&c->Owner().Add<IgnoreCollision>()));
  // This may be called before OnEnable has looked for the root, which the pool event needs.
  FindRoot();
  if (PoolManager* pools = PoolManager::TryInstance(); pools && rootObject)
    pools->AddBeforeReturnEvent(rootObject.Get(), PoolEventProcessor::PoolEvent::Of(this, 2, [this](SceneObject&) {
                                  RemoveCameraIgnoreCollision();
                                }));
}

// Destroys the markers this component added and skips those already gone.
void VehicleStatus::RemoveCameraIgnoreCollision() {
  for (const Ref<Component>& marker : ignoreCollisionsInstance)
    if (Component* c = marker.Get()) SceneObject::Destroy(*c);
  ignoreCollisionsInstance.clear();
}

// ---- The wreck ----

void DestroyedCar::Init() {
  // The places are recorded on the first use only, before the wheels are detached. Later uses rely
  // on that record.
  if (startedTranforms.empty()) {
    for (auto* side : {&LeftWheels, &RightWheels})
      for (const Ref<Rigidbody>& wheel : *side)
        if (wheel) {
          Transform& t = wheel->GetTransform();
          startedTranforms.push_back({&wheel->Owner(), t.LocalPosition(), t.LocalRotation()});
        }
  }
  Vec3 right = GetTransform().Right();
  // The sign sends each side outwards: left wheels get minus the right direction, right wheels
  // plus.
  for (auto [side, sign] : {std::pair{&LeftWheels, -1.0f}, std::pair{&RightWheels, 1.0f}})
    for (const Ref<Rigidbody>& wheel : *side)
      if (wheel) {
        // Detached with their world pose kept, the wheels no longer follow the wreck.
        wheel->GetTransform().SetParent(nullptr, true);
        wheel->AddForce(right * (sign * WheelPushStrength));
      }
}

void DestroyedCar::DeInitWithDelay(float delay) {
  constexpr int kWheelsBackTag = 1;
  PoolManager* pools = PoolManager::TryInstance();
  auto wheelsBack = PoolEventProcessor::PoolEvent::Of(this, kWheelsBackTag, [this](SceneObject&) { PutWheelsBack(); });
  // The wheels' way back must be registered before the return is scheduled; without it the wreck
  // would be pooled with its wheels left in the world. If that fails, no return is scheduled.
  if (!pools || !pools->AddBeforeReturnEvent(&Owner(), std::move(wheelsBack))) return;
  pools->ReturnToPoolWithDelay(&Owner(), delay, VehicleStatus::kWreckMostInSight);
}

void DestroyedCar::PutWheelsBack() {
  for (const StartedTranform& s : startedTranforms) {
    if (!s.Object) continue;
    Transform& t = s.Object->transform;
    // The recorded local poses are applied under the wreck itself, so they fit wheels that were
    // its direct children.
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(s.LocalPosition);
    t.SetLocalRotation(s.LocalRotation);
    if (Rigidbody* body = s.Object->Get<Rigidbody>()) {
      // Clearing both speeds keeps the next wreck's wheels from starting with the motion of the
      // last.
      body->SetVelocity(kVec3Zero);
      body->SetAngularVelocity(kVec3Zero);
    }
  }
}

// Names the prefabs this component draws from the pools: smoke effects, explosion and wreck. Unset
// ones are listed as null entries.
void VehicleStatus::ListPooledParts(std::vector<PooledPart>& parts) const {
  for (const Smoke& smoke : CarSmokes) parts.push_back({smoke.SmokeParticle.Get()});
  parts.insert(parts.end(), {{Explosion.Get()}, {DestroyReplace.Get()}});
}

}  // namespace bay
