/*
 * Adapts the shared drivable vehicle to motorcycles, bicycles, ridden animals, helicopters and
 * tanks, often by running the base step first and then adding what that kind needs. On two wheels
 * the state to watch is the body's roll lock: it holds a bike upright and is released when an NPC
 * rider is thrown. A throw starts either from a collision or from damage to the rider's hit proxy;
 * both paths meet in `ThrowNpcRider`, which hands the rider to `DummyDriver` and then tips the
 * bike. Helicopters and tanks take a gun controller in `Drive` and give it back in `GetOut`. A
 * helicopter's blade speed also sets its sound pitch and its drag on each physics step.
 */
#include "vehicles/kinds/vehicle_kinds.h"

#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/air/helicopter_controller.h"
#include "vehicles/boat/boat.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/tank/tank_controller.h"
#include "vehicles/two_wheel/bike_controller.h"
#include "vehicles/two_wheel/bike_trigger.h"
#include "vehicles/two_wheel/motorcycle_controller.h"

namespace bay {

namespace {

constexpr int kRiderForgetTag = 43;

// One grounded wheel is enough, so a bike on its back wheel still counts as on the ground. A
// vehicle without wheel colliders never does.
bool AnyWheelDown(const DrivableVehicle& vehicle) {
  std::vector<WheelCollider*> wheels;
  vehicle.CollectWheels(wheels);
  for (WheelCollider* w : wheels)
    if (w->IsGrounded()) return true;
  return false;
}

// `Init` runs after activation each time the trigger is switched on, so a new ride starts it
// afresh. A vehicle without a trigger is left alone.
void SetTriggerActive(const Ref<BikeTrigger>& trigger, bool on) {
  BikeTrigger* t = trigger.Get();
  if (!t) return;
  t->Owner().SetActive(on);
  if (on) t->Init();
}

}  // namespace

// ---- Motorbike ----

void DrivableMotorcycle::OnStart() {
  // Replaces the base start-up, so the bike keeps its own collision damage. A water scooter keeps its own exit.
  if (!Owner().Get<Boat>()) HasExitAnim = true;
}

void DrivableMotorcycle::CheckLocationOnGround() { OnGround = AnyWheelDown(*this); }

// The status is initialised before the body is looked up, so health is set up even when there is
// no rigidbody. The locks are cleared first and the roll lock is put back as the last step.
void DrivableMotorcycle::Init() {
  VehicleStatus* status = GetVehicleStatus();
  if (status) Log::Info("{}founf", status->Owner().Name());
  if (status) status->Initialization(true);
  ChangeBodyColor(BodyRenderers);
  ChangeSubstrate(false);
  Rigidbody* body = MainRigidbody();
  if (!body) return;
  body->SetLocks(kLockNone);
  ApplyCenterOfMass(VehiclePoints.CenterOfMass ? &VehiclePoints.CenterOfMass->transform : nullptr);
  // Handed out again, it stands on its stand, however it lay when it went back to its pool.
  ConstraintsSetup(true);
}

// Locks rotation about Z, the roll axis, or frees the body entirely. `SteerStabilization` turns
// the bike by its transform, so it can still lean a locked bike.
void DrivableMotorcycle::ConstraintsSetup(bool isIn) {
  if (Rigidbody* body = MainRigidbody()) body->SetLocks(isIn ? kLockRotationZ : kLockNone);
}

void DrivableMotorcycle::Drive(Component* driver) {
  DrivableVehicle::Drive(driver);
  ApplyCenterOfMass(VehiclePoints.CenterOfMass ? &VehiclePoints.CenterOfMass->transform : nullptr);
  ConstraintsSetup(true);
  SetTriggerActive(bikeTrigger, true);
}

void DrivableMotorcycle::GetOut() {
  DrivableVehicle::GetOut();
  SetTriggerActive(bikeTrigger, false);
}

// Cuts the motor, brakes the wheels and zeroes the linear velocity at once. The angular velocity
// is not touched here.
void DrivableMotorcycle::StopVehicle() {
  std::vector<WheelCollider*> wheels;
  CollectWheels(wheels);
  for (WheelCollider* w : wheels) {
    w->motorTorque = 0;
    w->brakeTorque = kStopBrakeTorque;
  }
  if (Rigidbody* body = MainRigidbody()) body->SetVelocity(kVec3Zero);
}

// Eases the roll towards minus half the steer value, closing a share of the gap that depends on
// the frame time. With steer 1, a roll of 10 and a step of 0.02 s, the gap is -10.5 and the share
// 0.3, so the roll becomes 6.85.
void DrivableMotorcycle::SteerStabilization(float steer) {
  Transform& t = GetTransform();
  Vec3 e = t.EulerAngles();
  // Euler angles wrap, so the gap is reduced to the shorter way round: from 359.5 to a target of 0
  // it is +0.5, not -359.5. The clamp below keeps a long frame from overshooting.
  float gap = std::remainder(-steer * 0.5f - e.z, 360.0f);
  e.z += gap * Clamp01(15 * Time::Delta());
  t.SetEulerAngles(e);
}

bool DrivableMotorcycle::IsAbleToEnter() { return !DeepInWater; }

// Entry point 0 is the left side and 1 the right. A missing point falls back to the bike's own
// position.
Vec3 DrivableMotorcycle::GetExitPosition(bool toLeft) {
  size_t index = toLeft ? 0 : 1;
  const auto& points = VehiclePoints.EnterFromPositions;
  if (index >= points.size() || !points[index]) return GetTransform().Position();
  return points[index]->transform.Position();
}

// Returns true only when both sides are blocked, with an offset straight up. With one side hit it
// returns false but still writes an offset, so the caller has to read `offset` as well as the
// result.
bool DrivableMotorcycle::IsDoorBlockedOffset(int32_t mask, Transform& driver, Vec3* offset, bool /*horizontal*/) {
  *offset = kVec3Zero;
  Transform& t = GetTransform();
  float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 0;
  // The rays start half way up the vehicle along its own up axis. Without `VehicleSpecificPrefab`
  // the height is 0 and they start at the bike's origin.
  Vec3 origin = t.Position() + t.Up() * (height * 0.5f);
  const auto& points = VehiclePoints.EnterFromPositions;
  auto pointAt = [&](size_t i) { return i < points.size() && points[i] ? points[i]->transform.Position() : t.Position(); };
  bool left = Physics::Raycast(origin, -t.Right(), nullptr, ExitLeftMinDistance, mask, TriggerQuery::Ignore);
  bool right = Physics::Raycast(origin, t.Right(), nullptr, ExitRightMinDistance, mask, TriggerQuery::Ignore);
  if (left) *offset = pointAt(0) - driver.Position();
  if (right) *offset = pointAt(1) - driver.Position();
  if (left && right) {
    *offset = kVec3Up * ExitUpMinDistance;
    return true;
  }
  return false;
}

// A motorcycle controller, if there is one, gets the impact speed at any strength. The NPC rider
// is thrown only above `kSpeedForDrop`, and only when the collision names an object.
void DrivableMotorcycle::OnCollisionEnter(const Collision& collision) {
  DrivableVehicle::OnCollisionEnter(collision);
  const float speed = ImpactSpeed(collision);
  if (auto* moto = dynamic_cast<MotorcycleController*>(controller.Get())) moto->DropFromSpeed(speed);
  bay::DummyDriver* npc = DummyDriver.Get();
  if (speed <= kSpeedForDrop || !npc || !npc->HaveDriver() || !collision.object) return;
  // A vehicle that rams him counts its driver as the one who threw him.
  HitEntity* rammer = nullptr;
  // The status may sit below or above the object that was struck, so both directions are searched.
  // The bike's own status is ruled out, or its own driver would count as the rammer.
  VehicleStatus* other = collision.object->GetInChildren<VehicleStatus>(true);
  if (!other) other = collision.object->GetInParent<VehicleStatus>();
  if (other && other != GetVehicleStatus()) rammer = other->GetVehicleDriver();
  ThrowNpcRider(rammer, collision.contacts.empty() ? kVec3Zero : collision.contacts.front().normal);
}

// Listens to the hit proxy of a new driver, and registers the matching removal for when the
// driver's object goes back to its pool. Without that, a reused proxy would still report its
// damage to this bike.
void DrivableMotorcycle::SetDummyDriver(bay::DummyDriver* driver) {
  DrivableVehicle::SetDummyDriver(driver);
  DriverStatus* status = driver ? driver->Status() : nullptr;
  PoolManager* pools = PoolManager::TryInstance();
  if (!status || !pools) return;
  status->DamageEvent.Add(this, &DrivableMotorcycle::OnDriverStatusDamageEvent);
  Ref<DrivableMotorcycle> self(this);
  Ref<DriverStatus> proxy(status);
  // Weak checks on both references are needed because the bike or the proxy may be gone by the
  // time the driver is returned.
  pools->AddBeforeReturnEvent(&driver->Owner(),
                              PoolEventProcessor::PoolEvent::Of(this, kRiderForgetTag, [self, proxy](SceneObject&) {
                                DrivableMotorcycle* bike = self.Get();
                                if (!bike) return;
                                if (DriverStatus* s = proxy.Get())
                                  s->DamageEvent.Remove(bike, &DrivableMotorcycle::OnDriverStatusDamageEvent);
                                // With no controller on the bike nobody is riding it under
                                // control, so the roll lock goes together with the driver.
                                if (!bike->controller) bike->LetGoOfTheRoll();
                              }));
}

// Damage without an owner throws nobody, since the push direction is worked out from the owner's
// position.
void DrivableMotorcycle::OnDriverStatusDamageEvent(float damage, HitEntity* owner) {
  bay::DummyDriver* npc = DummyDriver.Get();
  if (!npc || !npc->HaveDriver() || !owner) return;
  // A killing hit sends the proxy home before this event, and it may serve another driver by the next: only a
  // proxy still dead is the one that fell with this rider.
  DriverStatus* proxy = npc->Status();
  if (!proxy || (npc->DriverDead && !proxy->Dead)) return;
  // This unit vector points from the rider to the one who dealt the damage; the minus sign below
  // turns it round when the multiplier is positive. The push grows in proportion to the damage.
  const Vec3 away = Normalize(owner->GetTransform().Position() - npc->GetTransform().Position());
  ThrowNpcRider(owner, away * damage * -kDamageForDropMultipler);
}

// A rider already dead is dropped with `canWakeUp` false, so he stays down. The same direction
// then decides which way the bike tips.
void DrivableMotorcycle::ThrowNpcRider(HitEntity* disturber, const Vec3& direction) {
  Ref<bay::DummyDriver> npc = DummyDriver;
  if (!npc) return;
  npc->DropRagdoll(disturber, direction, !npc->DriverDead, false, 0);
  LetGoOfTheRoll(direction);
}

// Frees the roll and, if the bike is still nearly upright, adds spin towards `side`. A zero
// `side`, as from a collision without contacts, gives a dot product of 0 and tips it to the left.
void DrivableMotorcycle::LetGoOfTheRoll(const Vec3& side) {
  ConstraintsSetup(false);
  Rigidbody* body = MainRigidbody();
  if (!body) return;
  body->ResetInertiaTensor();
  // Balanced on its wheels it would stand for ever: it is tipped towards the side its rider fell.
  const Transform& t = GetTransform();
  // The height of the right vector is the sine of its tilt: 0 when level, 0.5 at 30 degrees. Past
  // the threshold the bike is already leaning enough to fall by itself.
  if (std::fabs(t.Right().y) >= kUprightRoll) return;
  const float toRight = Dot(side, t.Right());
  const Vec3 towards = toRight > 0 ? t.Right() : -t.Right();
  // Up crossed with the chosen side is the axis that carries the top of the bike to that side. The
  // rate is added to the present spin, not put in its place.
  body->SetAngularVelocity(body->AngularVelocity() + Cross(t.Up(), towards) * kTipRate);
}

// ---- Ridden astride ----

void SaddleVehicle::CheckLocationOnGround() { OnGround = AnyWheelDown(*this); }

void SaddleVehicle::Drive(Component* driver) {
  DrivableVehicle::Drive(driver);
  SetTriggerActive(bikeTrigger, true);
}

void SaddleVehicle::GetOut() {
  DrivableVehicle::GetOut();
  SetTriggerActive(bikeTrigger, false);
}

// ---- Bicycle ----

void DrivableBike::Init() {
  // Handed out again, it stands on its stand, however it lay when it went back to its pool.
  if (Rigidbody* body = MainRigidbody()) body->SetLocks(kLockRotationZ);
}

Animator* DrivableBike::GetAnimator() {
  // The rider hangs under the bicycle while he rides: his own animator is not the bicycle's.
  std::vector<Animator*> found;
  Owner().GetAllInChildren<Animator>(found, true);
  for (Animator* animator : found)
    if (!animator->Owner().GetInParent<Player>()) return animator;
  return nullptr;
}

// The base collision handling is not called here; the impact only reaches the controller, and only
// while the player is in a vehicle.
void DrivableBike::OnCollisionEnter(const Collision& collision) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!controller || !interactions || !interactions->inVehicle) return;
  // Another kind's controller (a ridden animal's) has no knock to take.
  if (auto* bike = dynamic_cast<BikeController*>(controller.Get())) bike->DropFromSpeed(ImpactSpeed(collision));
}

// ---- Rideable animal ----

Animator* DrivableAnimal::GetAnimator() { return Owner().Get<Animator>(); }

void DrivableAnimal::OnCollisionEnter(const Collision& collision) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!controller || !interactions || !interactions->inVehicle) return;
  if (auto* bike = dynamic_cast<BikeController*>(controller.Get())) bike->DropFromSpeed(ImpactSpeed(collision));
}

// ---- Helicopter ----

void DrivableHelicopter::OnCreate() {
  // The top blade speed is read from the controller template, so pitch and drag can be worked out
  // even while no controller is attached.
  DrivableVehicle::OnCreate();
  bladesAudioSource = Owner().GetInChildren<AudioSource>(true);
  if (bladesAudioSource) bladesAudioSource->Stop();
  if (VehicleControllerPrefab)
    if (auto* heli = VehicleControllerPrefab->Get<HelicopterController>()) maxBladeRotateSpeed = heli->MaxBladesRotateSpeed;
}

// Without a helicopter controller it counts as grounded, whatever its height.
bool DrivableHelicopter::IsGrounded() const {
  auto* heli = dynamic_cast<HelicopterController*>(controller.Get());
  return !heli || heli->IsGrounded();
}

void DrivableHelicopter::Init() {
  DrivableVehicle::Init();
  bladesRotateSpeed = 0;
}

// The check on `gunControllerLocal` keeps a second `Drive` from taking another set of guns while
// the first is still held.
void DrivableHelicopter::Drive(Component* driver) {
  DrivableVehicle::Drive(driver);
  // The water check is a step of the vehicle, not a routine: it runs on, so a sunk helicopter counts as sunk.
  if (!GunController || gunControllerLocal) return;
  gunControllerLocal = TakeFromPoolOrInstantiate(*GunController, Owner()).Get<HelicopterGunController>();
  if (gunControllerLocal) gunControllerLocal->Init(*this, dynamic_cast<HitEntity*>(driver));
}

// The reference is cleared before the guns are shut down and returned, so a repeated call finds
// nothing and does no harm.
void DrivableHelicopter::ReturnGuns() {
  HelicopterGunController* guns = gunControllerLocal.Get();
  gunControllerLocal = nullptr;
  if (!guns) return;
  guns->DeInit();
  ReturnToPoolOrDestroy(guns->Owner());
}

void DrivableHelicopter::GetOut() {
  DrivableVehicle::GetOut();
  ReturnGuns();
}

// The extra obstacles are switched on only when the base reports that it added its own.
// `RemoveObstacle` switches them off without such a condition.
bool DrivableHelicopter::AddObstacle() {
  bool added = DrivableVehicle::AddObstacle();
  if (added && AdditionalObstacles) AdditionalObstacles->SetActive(true);
  return added;
}

void DrivableHelicopter::RemoveObstacle() {
  DrivableVehicle::RemoveObstacle();
  if (AdditionalObstacles && AdditionalObstacles->ActiveSelf()) AdditionalObstacles->SetActive(false);
}

void DrivableHelicopter::OnPhysicsStep() {
  DrivableVehicle::OnPhysicsStep();
  // The speed is used directly as the angle turned per physics step. Without a controller it falls
  // by 1 per second, so blades at 5 stop after about five seconds; the floor at 0 keeps them from
  // turning backwards.
  if (bladesRotateSpeed > 0) {
    if (!controller) bladesRotateSpeed = std::max(0.0f, bladesRotateSpeed - Time::Delta());
    if (BigBlade)
      BigBlade->transform.SetLocalRotation(BigBlade->transform.LocalRotation() * AngleAxis(bladesRotateSpeed, kVec3Up));
    if (SmallBlade)
      SmallBlade->transform.SetLocalRotation(SmallBlade->transform.LocalRotation() *
                                             AngleAxis(bladesRotateSpeed, kVec3Right));
  }
  if (AudioSource* sound = bladesAudioSource.Get()) {
    if (bladesRotateSpeed > 0) {
      if (!sound->IsPlaying()) sound->Play();
      // Pitch follows the share of top speed: 5 out of 20 plays at 0.25. The check on the maximum
      // avoids a division by zero.
      if (maxBladeRotateSpeed > 0) sound->pitch = bladesRotateSpeed / maxBladeRotateSpeed;
    } else if (sound->IsPlaying()) {
      sound->Stop();
    }
  }
  // Drag scales with the same share, so it fades to 0 as the blades stop and a helicopter with a
  // dead rotor falls freely.
  if (Rigidbody* body = MainRigidbody(); body && maxBladeRotateSpeed > 0)
    body->SetDrag(bladesRotateSpeed / maxBladeRotateSpeed * RigidbodyMaxDrag);
}

// ---- Tank ----

void DrivableTank::ListPooledParts(std::vector<PooledPart>& parts) const {
  // The gun entry is added even when `GunController` is empty, so a listed part may be null. The
  // effects are sized by the wheels of both tracks together: 5 and 5 ask for 10.
  parts.push_back({GunController.Get()});
  if (const TankController* driver = VehicleControllerPrefab ? VehicleControllerPrefab->Get<TankController>() : nullptr)
    driver->ListEffects(WheelCollidersLeft.size() + WheelCollidersRight.size(), parts);
}

void DrivableTank::CheckLocationOnGround() { OnGround = AnyWheelDown(*this); }

void DrivableTank::Drive(Component* driver) {
  DrivableVehicle::Drive(driver);
  if (!GunController || gunControll) return;
  gunControll = TakeFromPoolOrInstantiate(*GunController, Owner()).Get<TankGunController>();
  if (gunControll) gunControll->Init(*this, dynamic_cast<HitEntity*>(driver));
}

void DrivableTank::ReturnGun() {
  TankGunController* gun = gunControll.Get();
  gunControll = nullptr;
  if (!gun) return;
  gun->DeInit();
  ReturnToPoolOrDestroy(gun->Owner());
}

void DrivableTank::GetOut() {
  DrivableVehicle::GetOut();
  ReturnGun();
}

// Returns the gun here too, for a tank put away without `GetOut`. If `GetOut` has already run,
// `ReturnGun` finds no gun and stops.
void DrivableTank::DeInit() {
  DrivableVehicle::DeInit();
  ReturnGun();
}

// Looks upwards from the struck object, since a body part may be what was hit. The crush damage is
// credited to `CurrentDriver` and placed at the first contact, so a collision without contacts
// does nothing.
void DrivableTank::OnCollisionSpecific(const Collision& collision) {
  if (!collision.object || collision.contacts.empty()) return;
  BaseStatusNPC* npc = collision.object->GetInParent<BaseStatusNPC>();
  if (!npc) return;
  const ContactPoint& contact = collision.contacts.front();
  npc->OnHit(DamageType::Collision, CurrentDriver.Get(), kCrushDamage, contact.point, contact.normal, 0);
}

}  // namespace bay
