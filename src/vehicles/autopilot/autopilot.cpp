/*
 * Drives a vehicle without a player by turning a navigation path and trigger boxes into throttle
 * and steering. An Init variant sets the tactic and the way; each physics step then measures
 * speed, runs that tactic's step and clears the sensor flags that trigger callbacks have raised
 * since the last step. Tour and race steps share one chain: a wished steer and speed, corrected by
 * ProceedSensors, overridden by ProceedStack when stuck, then applied as forces. The isWorking
 * flag gates all of it, and DeInit resets the state so that the autopilot can be used again.
 */
#include "vehicles/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "missions/races/race_standings.h"
#include "missions/races/ui_race_manager.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/police/police_siren.h"

namespace bay {

Racer::Racer(DrivableVehicle* vehicle, std::string name) : drivableVehicle(vehicle), driverName(std::move(name)) {}

DrivableVehicle* Racer::GetDrivableVehicle() const { return drivableVehicle.Get(); }

// Sorts the leader first: -1 means this racer is ahead. The lap counts before the checkpoint
// because the index restarts at 0 on each lap, and the distance only decides between equals: at
// the same checkpoint 40 m comes before 55 m.
int Racer::CompareTo(const Racer& other) const {
  if (lap != other.lap) return lap > other.lap ? -1 : 1;
  if (waypointIndex != other.waypointIndex) return waypointIndex > other.waypointIndex ? -1 : 1;
  bool nan = std::isnan(distanceToPoint), otherNan = std::isnan(other.distanceToPoint);
  // NaN compares false with everything, so it gets a fixed place, ahead of numbers and equal to
  // another NaN, to keep the sort order consistent.
  if (nan || otherNan) return nan == otherNan ? 0 : (nan ? -1 : 1);
  if (distanceToPoint < other.distanceToPoint) return -1;
  return distanceToPoint > other.distanceToPoint ? 1 : 0;
}

namespace {
// Multiplies m/s into km/h: 10 m/s is 36 km/h.
constexpr float kKmh = 3.6f;

/// The player drives the vehicle: he is its driver himself, or his damage proxy is.
bool IsDrivenBy(const DrivableVehicle& vehicle, const Player& player) {
  const HitEntity* driver = vehicle.CurrentDriver.Get();
  if (driver == &player) return true;
  // The cast of an empty seat's null driver is null too, so the answer is then false.
  const auto* proxy = dynamic_cast<const DriverStatus*>(driver);
  return proxy && proxy->IsPlayer && proxy->playerScript.Get() == &player;
}

// These tell apart the callbacks registered under this same autopilot, so that one can be removed
// by its tag.
constexpr int kCopKillTag = 71;
constexpr int kCrewSlotTag = 72;
constexpr int kCrewHomeTag = 73;

}  // namespace

// Factor on the part of a box's length that grows with speed; the front box grows twice as fast as
// the others. UpdateSensors reads this table and SensorsShift with at(), which throws for a kind
// that has no entry.
const std::map<Autopilot::Sensor, float>& Autopilot::SensorsExpanders() {
  static const std::map<Sensor, float> table{{Sensor::Front, 2},
                                             {Sensor::Left, 1},
                                             {Sensor::LeftBlocking, 1},
                                             {Sensor::Right, 1},
                                             {Sensor::RightBlocking, 1}};
  return table;
}

// Length of a box at a standstill: the blocking boxes keep 3 beside the car, while the others
// shrink to 0.
const std::map<Autopilot::Sensor, float>& Autopilot::SensorsShift() {
  static const std::map<Sensor, float> table{{Sensor::Front, 0},
                                             {Sensor::Left, 0},
                                             {Sensor::LeftBlocking, 3},
                                             {Sensor::Right, 0},
                                             {Sensor::RightBlocking, 3}};
  return table;
}

void CollisionTrigger::OnCreate() {
  if (!autopilot) autopilot = Owner().GetInParent<Autopilot>();
}

void CollisionTrigger::OnFrame() {
  // Tries again each frame for a trigger that had no autopilot above it when it was created.
  if (!autopilot) autopilot = Owner().GetInParent<Autopilot>();
}

void CollisionTrigger::OnTriggerStay(Collider& other) {
  if (Autopilot* a = autopilot.Get()) a->OnSensorStay(other, SensorType);
}

void Autopilot::OnCreate() {
  const int water = NavAreaFromName(WaterAreaName);
  // An unknown area name gives a negative index and an empty mask; the remainder keeps the shift
  // below 32.
  waterMask = water >= 0 ? 1u << (water % 32) : 0u;
  if (!engineAudioSource) engineAudioSource = Owner().Get<AudioSource>();
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { UpdateSensors(); }, kSlowUpdatePeriod);
  if (!NavigationAgent) NavigationAgent = Owner().GetInChildren<NavMeshAgent>(true);
  sensors.clear();
  if (SceneObject* holder = Triggers.Get()) {
    std::vector<CollisionTrigger*> found;
    holder->GetAllInChildren<CollisionTrigger>(found, true);
    // One box is kept per kind, so a later trigger of the same kind replaces an earlier one.
    for (CollisionTrigger* t : found)
      if (BoxCollider* box = t->Owner().Get<BoxCollider>()) sensors[t->SensorType] = box;
  }
}

float Autopilot::MaxSpeed() const {
  const DrivableVehicle* v = drivableVehicle.Get();
  // In km/h, like the vehicle's own value.
  return v ? v->MaxSpeed : 100;
}

// Common start for all tactics; InitWaypointTour and InitRace call it first and then add their
// way. A vehicle without a DrivableVehicle is accepted, but OnPhysicsStep then does nothing.
void Autopilot::Init(Tactic newTactic, Rigidbody& vehicleBody) {
  rootBody = &vehicleBody;
  tactic = newTactic;
  drivableVehicle = vehicleBody.Owner().Get<DrivableVehicle>();
  steeringWheels = vehicleBody.Owner().Get<SteeringWheels>();
  std::vector<WheelCollider*> found;
  vehicleBody.Owner().GetAllInChildren<WheelCollider>(found, true);
  wheels.assign(found.begin(), found.end());
  if (AudioSource* engine = engineAudioSource.Get()) {
    auto* car = drivableVehicle ? dynamic_cast<CarSpecific*>(drivableVehicle->VehicleSpecificPrefab.Get()) : nullptr;
    if (car && !car->EngineSounds.empty()) {
      engine->clip = car->EngineSounds.front();
      engine->loop = true;
      engine->Play();
    }
  }
  // A former stop through BrakeAndStop leaves the brakes on.
  for (const Ref<WheelCollider>& w : wheels) w->brakeTorque = 0;
  InitSensors();
  UpdateSensors();
  if (NavMeshAgent* agent = NavigationAgent.Get()) {
    agent->Owner().SetActive(true);
    agent->Owner().transform.SetLocalPosition(kVec3Zero);
  }
  isWorking = true;
}

// Fits the boxes to the vehicle's width and height; lengths are left to UpdateSensors. For a width
// of 2 the front box is 1 wide and the side boxes 0.5 wide at 0.75 off centre, so the three
// together span the car. Blocking boxes 1 wide sit at 1.5, just outside the body.
void Autopilot::InitSensors() {
  const VehicleSpecific* specific = drivableVehicle ? drivableVehicle->VehicleSpecificPrefab.Get() : nullptr;
  const float W = specific ? specific->MaxWidth : 2;
  // These stand in when the vehicle has no model description.
  const float H = specific ? specific->MaxHeight : 1.5f;
  auto size = [&](Sensor s) -> Vec3 {
    auto it = sensors.find(s);
    return it != sensors.end() && it->second ? it->second->Size() : Vec3(1);
  };
  const float front = W * 0.5f, side = W * 0.25f;
  for (auto& [kind, box] : sensors) {
    if (!box) continue;
    Vec3 s = box->Size();
    float x = 0;
    switch (kind) {
      case Sensor::Front:
        s.x = front;
        break;
      case Sensor::Right:
      case Sensor::Left:
        s.x = side;
        x = (front + side) * 0.5f * (kind == Sensor::Right ? 1.f : -1.f);
        break;
      case Sensor::RightBlocking:
        x = (W + size(Sensor::LeftBlocking).x) * 0.5f;
        break;
      case Sensor::LeftBlocking:
        x = -(W + size(Sensor::LeftBlocking).x) * 0.5f;
        break;
    }
    s.y = H;
    box->SetSize(s);
    // Raising the centre by half the height puts the bottom of the box at the trigger's own level.
    box->SetCenter(Vec3(0, H * 0.5f, box->Center().z));
    box->Owner().transform.SetLocalPosition(Vec3(x, box->Owner().transform.LocalPosition().y,
                                                 box->Owner().transform.LocalPosition().z));
  }
}

// Stretches the boxes with speed, so that a faster car looks further ahead. The speed is capped,
// which also limits the length.
void Autopilot::UpdateSensors() {
  const float v = std::min(std::fabs(speed), MaxSensorVelocity);
  for (auto& [kind, box] : sensors) {
    if (!box) continue;
    const float length = SensorsShift().at(kind) + v * SensorSizeVelocityFactor * SensorsExpanders().at(kind);
    Vec3 s = box->Size();
    box->SetSize(Vec3(s.x, s.y, length));
    Vec3 c = box->Center();
    // Centring at half the length keeps the rear end in place, so the box grows forwards only.
    box->SetCenter(Vec3(c.x, c.y, length * 0.5f));
  }
}

void Autopilot::OnSensorStay(Collider& other, Sensor sensor) {
  Rigidbody* own = rootBody.Get();
  // A collider without a rigidbody skips this whole test, so fixed obstacles in a box count at any
  // distance.
  if (Rigidbody* body = other.AttachedRigidbody(); body && own) {
    if (body == own) return;
    const float rel = Dot(body->Velocity() - own->Velocity(), own->GetTransform().Forward());
    const float d = Distance(body->Position(), own->Position());
    // A negative rel means the other body is coming closer. One 10 m away and closing at 5 m/s
    // counts only if 10 - 5 is no more than kSensorReachTime; one pulling away is dropped sooner.
    if (rel > kSensorReachTime - d) return;
    // A chase car tells the police car parked ahead with its crew out from whatever else is in its way.
    if (sensor == Sensor::Front && tactic == Tactic::Chase && !frontCrewOutS)
      if (const DrivableVehicle* ahead = body->Owner().GetInParent<DrivableVehicle>())
        if (const Autopilot* pilot = ahead->Owner().GetInChildren<Autopilot>(true); pilot && pilot->DriverExit)
          frontCrewOutS = true;
  }
  // The flags only gather here; OnPhysicsStep uses them and then clears them.
  switch (sensor) {
    case Sensor::Front:
      frontS = true;
      break;
    case Sensor::Right:
      rightS = true;
      break;
    case Sensor::Left:
      leftS = true;
      break;
    case Sensor::RightBlocking:
      rightBlockS = true;
      break;
    case Sensor::LeftBlocking:
      leftBlockS = true;
      break;
  }
}

void Autopilot::OnFrame() {
  if (!isWorking) return;
  // The agent merely plans the way while forces move the car, so it is pinned back to the car on
  // each frame.
  if (NavMeshAgent* agent = NavigationAgent.Get()) agent->Owner().transform.SetLocalPosition(kVec3Zero);
}

void Autopilot::OnPhysicsStep() {
  if (!isWorking) return;
  Rigidbody* body = rootBody.Get();
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!body || !vehicle) return;
  // Checked before the drive, as Drowning ends the work and no more force may be added.
  if (vehicle->DeepInWater) {
    Drowning();
    return;
  }
  const float dt = Time::Delta();
  slowUpdateProc->ProceedOnFixedUpdate(dt);
  // Signed speed along the nose in m/s, negative in reverse; the steps below depend on the sign.
  speed = Dot(body->Velocity(), body->GetTransform().Forward());
  // Uses the whole velocity, so a car sliding sideways does not count as stuck. Once isStacked is
  // set, the timer stops growing here and ProceedStack counts it down instead.
  if (Length(body->Velocity()) * kKmh < StackVelocity && !isStacked) {
    stackTimer += dt;
    if (stackTimer > StackTimeToAction) isStacked = true;
  }
  switch (tactic) {
    case Tactic::Chase:
      ChaseStep();
      break;
    case Tactic::WaypointTour:
      TourStep();
      break;
    case Tactic::Race:
      RaceStep();
      break;
    default:
      throw std::out_of_range("Autopilot tactic");
  }
  // A tactic step can hand the vehicle over to others, which may leave these references empty.
  if (!rootBody || !drivableVehicle) return;
  drivableVehicle->ApplyStabilization(dt * StabilizationForce);
  // Cleared after use, so an obstacle that has left its box stops counting on the next step.
  frontS = leftS = leftBlockS = rightS = rightBlockS = frontCrewOutS = false;
}

// Steers by the sine of the angle between the nose and the agent's wished direction: 30 degrees to
// the right gives 0.5. Without a wished direction it goes straight.
float Autopilot::NavigationSteer() const {
  const NavMeshAgent* agent = NavigationAgent.Get();
  const Rigidbody* body = rootBody.Get();
  if (!agent || !body) return 0;
  const Vec3 dir = agent->DesiredVelocity();
  const float length = Length(dir);
  float steer = length > 0.00001f ? body->GetTransform().InverseTransformDirection(dir).x / length : 0;
  // Behind the car the sine shrinks again, 0.5 at 150 degrees, so a goal there takes full lock
  // instead.
  if (Dot(body->GetTransform().Forward(), dir) < 0) steer = steer >= 0 ? 1.f : -1.f;
  return steer;
}

// Pushes the path's corners away from the inside of their turns, leaving the last one where it is.
// Directions are taken from the unshifted corners, so one shift does not distort the next. For a
// right angle and an inset of 2 the corner moves 2.83 outwards, which is 2 from each leg.
std::vector<Vec3> Autopilot::InsetCorners(const std::vector<Vec3>& corners, Vec3 from, float inset) {
  std::vector<Vec3> out = corners;
  if (inset <= 0) return out;
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const Vec3 previous = flat(i == 0 ? from : corners[i - 1]), corner = flat(corners[i]), next = flat(corners[i + 1]);
    // A leg of almost no length has no direction to normalize.
    if (Length(corner - previous) < 0.01f || Length(next - corner) < 0.01f) continue;
    const Vec3 in = Normalize(corner - previous), on = Normalize(next - corner);
    // A path turns about the edge of the mesh, which lies on the inside of the turn.
    const Vec3 outward = in - on;
    // The way runs nearly straight on here, so there is no inside to keep away from.
    if (Length(outward) < 0.05f) continue;
    // Along the bisector, far enough to keep `inset` from both legs; a hairpin's corner is moved at most twice that.
    const float halfTurn = std::sqrt(std::max((1 + Dot(in, on)) * 0.5f, 0.0f));
    out[i] += Normalize(outward) * std::min(inset / std::max(halfTurn, 0.5f), 2 * inset);
  }
  return out;
}

float Autopilot::RaceSteer() const {
  const NavMeshAgent* agent = NavigationAgent.Get();
  const Rigidbody* body = rootBody.Get();
  if (!agent || !body) return 0;
  const std::vector<Vec3> corners = InsetCorners(agent->PathCorners(), agent->NextPosition(), raceCornerInset);
  if (corners.empty()) return NavigationSteer();
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  // A point a little way along the way: the car starts a turn before the corner instead of at it, and one shoved
  // off its line heads back onto it rather than along beside it.
  float left = std::clamp(std::fabs(speed) * kLookAheadTime, kLookAheadMin, kLookAheadMax);
  Vec3 from = flat(agent->NextPosition()), aim = flat(corners.back());
  // Walks the path until the look-ahead distance is used up: with 12 m to go and a first leg of 5
  // m, the aim lies 7 m into the second. On a shorter path the aim stays at the last corner.
  for (const Vec3& c : corners) {
    const Vec3 corner = flat(c);
    const float leg = Length(corner - from);
    if (leg >= left) {
      aim = from + (corner - from) * (left / leg);
      break;
    }
    left -= leg;
    from = corner;
  }
  // The walk began at the agent's position but the direction is taken from the car's own, which is
  // what draws a displaced car back to its line.
  const Vec3 dir = aim - flat(body->Position());
  const float length = Length(dir);
  if (length < 0.00001f) return NavigationSteer();
  float steer = body->GetTransform().InverseTransformDirection(dir).x / length;
  if (Dot(body->GetTransform().Forward(), dir) < 0) steer = steer >= 0 ? 1.f : -1.f;
  return steer;
}

// Corrects the wished steer for obstacles and turns the wished speed in km/h into throttle. When
// stuck it leaves the throttle at 0 and the steer untouched, because ProceedStack needs the
// original wish to choose its side.
void Autopilot::ProceedSensors(float& throttle, float& steer, float shouldBeSpeed) const {
  throttle = 0;
  if (isStacked) return;
  // An obstacle ahead replaces the wish with a little less than the present speed, 57 at 60 km/h,
  // so the car slows for as long as the flag keeps coming.
  if (frontS) shouldBeSpeed = speed * kKmh * 0.95f;
  if (rightBlockS) steer = std::clamp(steer, -1.f, 0.f);
  // With both sides blocked the two clamps leave 0, straight on.
  if (leftBlockS) steer = std::clamp(steer, 0.f, 1.f);
  // Moves away from a side obstacle by half lock unless the other side is blocked. If both side
  // boxes are hit and neither side is blocked, the left one wins.
  if (leftS && !rightBlockS)
    steer += 0.5f;
  else if (rightS && !leftBlockS)
    steer -= 0.5f;
  throttle = std::clamp((shouldBeSpeed - speed * kKmh) / SpeedAccuracy, -1.f, 1.f);
  steer = std::clamp(steer, -1.f, 1.f);
}

// Rocks a stuck car free by reversing and driving forward with opposite lock until the timer that
// detected the jam has run down. It has to come after ProceedSensors, since it overrides both
// values.
void Autopilot::ProceedStack(float& throttle, float& steer) {
  if (!isStacked) return;
  bool last = false;
  if (stackTimer > 0) {
    stackTimer -= Time::Delta();
  } else {
    stackSteerSign = 0;
    isStacked = false;
    last = true;
  }
  throttle = -1;
  // Backing up with the wheels turned against the wish swings the nose towards it. The sign is
  // kept while the manoeuvre lasts, so that the car does not waver.
  if (stackSteerSign == 0 || last) stackSteerSign = steer >= 0 ? -1 : 1;
  steer = static_cast<float>(stackSteerSign);
  // Counting down, this value falls with the timer but jumps up by one just below each even
  // second: 2.0 at 4.0 s and 2.9 at 3.9 s. That is what can switch the car between reversing and
  // driving forward more than once.
  if (stackTimer - std::trunc(stackTimer * 0.5f) <= OneWayTime) {
    throttle = 1;
    steer = static_cast<float>(-stackSteerSign);
  }
}

void Autopilot::ThrottleFixedUpdate(float throttle) {
  Rigidbody* body = rootBody.Get();
  if (!body) return;
  const float dt = Time::Delta();
  float force = throttle * PullForce * dt;
  // Throttle against the direction of travel is braking and gets its own strength.
  if (Sign(speed) * Sign(throttle) < 0 && throttle != 0) force *= OnBrakeForceMultiplier;
  body->AddRelativeForce(kVec3Forward * force);
  // Also keeps the division below from having a zero divisor.
  if (wheels.empty()) return;
  const float torque = dt * throttle * EngineTorque / static_cast<float>(wheels.size());
  for (const Ref<WheelCollider>& w : wheels)
    if (w) w->motorTorque = torque;
}

void Autopilot::SteeringFixedUpdate(float steer) {
  Rigidbody* body = rootBody.Get();
  if (!body) return;
  float torque = steer * RotateForce * Time::Delta();
  // A car in reverse swings its nose the other way for the same wheel angle.
  if (speed < 0) torque = -torque;
  body->AddRelativeTorque(kVec3Up * torque);
  if (SteeringWheels* steering = steeringWheels.Get()) {
    // The lock narrows with speed: at a top speed of 100 km/h, half of it is left at 60 and a
    // sixth at 100.
    const float angle = steer * SteerMaxAngle * (1 - std::fabs(speed) / (1.2f * MaxSpeed() / kKmh));
    for (const Ref<WheelCollider>& w : steering->Wheels)
      if (w) w->steerAngle = angle;
  }
}

// Passes the point on at most once per timeOut seconds. An earlier request is dropped, not queued,
// so callers that must get through have to ask again.
void Autopilot::SetDestination(const Vec3& point, float timeOut) {
  if (Time::Now() - lastTimeSetDestination < timeOut) return;
  if (NavMeshAgent* agent = NavigationAgent.Get(); agent && agent->IsOnNavMesh() && agent->Enabled())
    agent->SetDestination(point);
  // Stamped even if no agent could take the point, so the next try waits as well.
  lastTimeSetDestination = Time::Now();
}

bool Autopilot::CrewHasRoom() const {
  const DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!vehicle) return true;
  const int32_t mask = DropPassengersBlockingLayer;
  // Not every vehicle has a far-side point, so its index is checked before ExitSpotFree is asked
  // about it.
  const bool farSide = DummyDriver::kFarSideExit < static_cast<int>(vehicle->VehiclePoints.EnterFromPositions.size());
  return vehicle->ExitSpotFree(DummyDriver::kNormalExit, mask) ||
         (farSide && vehicle->ExitSpotFree(DummyDriver::kFarSideExit, mask)) ||
         vehicle->FreeSpotAtAnEnd(mask).has_value();
}

// Stops the car for good and puts its driver out. A traffic slot is released at once for a dead
// driver; for a living one it is tied to his object until that returns to its pool. Vehicles
// tagged as racers keep their drivers and merely brake.
void Autopilot::DropPassangers() {
  isWorking = false;
  DriverExit = true;
  if (Rigidbody* body = rootBody.Get()) body->SetVelocity(kVec3Zero);
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!vehicle) return;
  DummyDriver* driver = vehicle->Owner().GetInChildren<DummyDriver>(true);
  if (driver && !vehicle->Owner().CompareTag("Racer")) {
    // Noted before the driver is turned into a character outside the car.
    DriverWasKilled = driver->DriverDead;
    TrafficManager* traffic = TrafficManager::TryInstance();
    if (DriverWasKilled && traffic) traffic->FreeCopVehicleSlot();
    const bool alive = !DriverWasKilled;
    HitEntity* player = nullptr;
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
      if (Player* p = interactions->Player.Get()) player = p;
    driver->InitOutOfVehicle(false, player, false);
    vehicle->OpenVehicleDoor(crewByTheFarSide ? VehicleDoor::RightDoor : VehicleDoor::LeftDoor, false);
    HitEntity* crew = driver->InitedStatusNPC();
    instanceDriver = crew;
    PoolManager* pools = PoolManager::TryInstance();
    if (crew && pools) {
      // The callbacks outlive this call, so they hold a Ref and check it instead of trusting a
      // bare pointer.
      Ref<Autopilot> self(this);
      crew->DiedEvent.Add(this, kCopKillTag, [self] {
        if (self) self->DropedCopKillEvent();
      });
      Ref<HitEntity> dropped(crew);
      if (alive && traffic) traffic->HoldCopVehicleSlotBy(crew->Owner());
      if (alive)
        pools->AddBeforeReturnEvent(&crew->Owner(),
                                    PoolEventProcessor::PoolEvent::Of(this, kCrewSlotTag, [self, dropped](SceneObject& o) {
                                      if (TrafficManager* t = TrafficManager::TryInstance()) t->FreeCopVehicleSlotOf(o);
                                      // Only while this car still waits on him: a pooled autopilot may chase again.
                                      if (self && self->instanceDriver.Get() == dropped.Get())
                                        self->DroppedCrewHome = true;
                                    }));
      Ref<SceneObject> crewObject(&crew->Owner());
      Ref<SceneObject> car(&vehicle->Owner());
      // A crew member still attached to the car when it is pooled would be put away along with it,
      // so he is returned to his own pool first.
      pools->AddBeforeReturnEvent(&vehicle->Owner(),
                                  PoolEventProcessor::PoolEvent::Of(this, kCrewHomeTag, [crewObject, car](SceneObject&) {
                                    SceneObject* c = crewObject.Get();
                                    // One who has since been moved to another parent is left
                                    // alone.
                                    if (!c || !car || c->Parent() != car.Get()) return;
                                    if (PoolManager* p = PoolManager::TryInstance()) p->ReturnToPool(c);
                                  }));
    }
  }
  BrakeAndStop();
}

// Uses instanceDriver to find the subscription, so it must run before that reference is cleared.
void Autopilot::ChangeDropedCopKillEvent() {
  if (HitEntity* crew = instanceDriver.Get()) crew->DiedEvent.Remove(this, kCopKillTag);
}

void Autopilot::BrakeAndStop() {
  for (const Ref<WheelCollider>& w : wheels) {
    if (!w) continue;
    w->motorTorque = 0;
    w->brakeTorque = BrakeTorque;
  }
  StopAgent();
}

void Autopilot::StopAgent() {
  if (NavMeshAgent* agent = NavigationAgent.Get(); agent && agent->Enabled() && agent->Owner().ActiveInHierarchy())
    agent->isStopped = true;
}

void Autopilot::InitWaypointTour(const std::vector<Ref<SceneObject>>& points, Rigidbody& vehicleBody) {
  Init(Tactic::WaypointTour, vehicleBody);
  waypoints = points;
  if (waypoints.size() > 1) {
    // Starts at the point nearest to the car, skipping empty entries, so that it need not drive
    // back to the first one.
    float best = 1e30f;
    for (size_t i = 0; i < waypoints.size(); ++i) {
      if (!waypoints[i]) continue;
      const float d = Distance(waypoints[i]->transform.Position(), vehicleBody.Position());
      if (d < best) {
        best = d;
        waypointIndex = static_cast<int>(i);
      }
    }
    // Set directly: a driver just put in the car has not found its place on the mesh yet, and setting the
    // destination is what places it.
    if (NavMeshAgent* agent = NavigationAgent.Get(); agent && waypoints[static_cast<size_t>(waypointIndex)])
      agent->SetDestination(waypoints[static_cast<size_t>(waypointIndex)]->transform.Position());
  }
  // Gives each car its own pace: a top speed of 100 km/h and a roll of 45 make 45 km/h, unless
  // SpeedLimit is lower.
  cruiseVel = std::min(MaxSpeed() * static_cast<float>(Random::Shared().Range(20, 70)) / 100, SpeedLimit);
}

void Autopilot::TourStep() {
  if (waypoints.empty()) return;
  Rigidbody* body = rootBody.Get();
  SceneObject* point = waypoints[static_cast<size_t>(waypointIndex)].Get();
  if (point && Distance(body->Position(), point->transform.Position()) < CheckDistance) {
    // The tour is a ring: after the last point comes the first.
    waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
    if (SceneObject* next = waypoints[static_cast<size_t>(waypointIndex)].Get())
      SetDestination(next->transform.Position(), 1);
  }
  float throttle = 0, steer = NavigationSteer();
  ProceedSensors(throttle, steer, cruiseVel);
  ProceedStack(throttle, steer);
  ThrottleFixedUpdate(throttle);
  SteeringFixedUpdate(steer);
}

void Autopilot::InitRace(const std::vector<Ref<SceneObject>>& points, Racer& newRacer, int rounds) {
  DrivableVehicle* vehicle = newRacer.drivableVehicle.Get();
  Rigidbody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
  if (!body) return;
  Init(Tactic::Race, *body);
  waypoints = points;
  laps = rounds;
  lapIndex = 0;
  if (waypoints.size() > 1) {
    waypointIndex = 0;
    if (NavMeshAgent* agent = NavigationAgent.Get(); agent && waypoints[0])
      agent->SetDestination(waypoints[0]->transform.Position());
  }
  // The same Racer object goes to the standings below, and RaceStep writes the progress into it.
  racer = &newRacer;
  // Larger than any real distance, so the first step counts as progress and starts the wedge
  // clock.
  nearestToPoint = 1e30f;
  nearerSince = Time::Now();
  cruiseVel = MaxSpeed();
  if (RacePositionController* standings = RacePositionController::Instance()) standings->AddItem(newRacer, false);
}

void Autopilot::RaceStep() {
  DrivableVehicle* vehicle = drivableVehicle.Get();
  // When the player has taken the wheel the autopilot stops, though the rest of this one step
  // still runs.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    if (Player* p = interactions->Player.Get(); p && vehicle && IsDrivenBy(*vehicle, *p)) isWorking = false;
  if (waypoints.empty()) return;
  Rigidbody* body = rootBody.Get();
  SceneObject* point = waypoints[static_cast<size_t>(waypointIndex)].Get();
  if (!point) return;
  distanceToPoint = Distance(body->Position(), point->transform.Position());
  if (racer) {
    racer->lap = lapIndex;
    racer->waypointIndex = waypointIndex;
    racer->distanceToPoint = distanceToPoint;
  }
  if (distanceToPoint < CheckDistance) {
    waypointIndex = (waypointIndex + 1) % static_cast<int>(waypoints.size());
    // The lap rises only when the index wraps to 0, so it is counted at the last checkpoint of the
    // list. With 5 checkpoints and 2 laps the race ends on reaching index 4 for the second time.
    if (waypointIndex == 0 && ++lapIndex == laps) {
      Finish();
      return;
    }
    nearestToPoint = 1e30f;  // the way to the next checkpoint is measured from the coming step
  } else if (distanceToPoint < nearestToPoint - kWedgeReach) {
    // Only a gain of more than kWedgeReach restarts the clock, so rocking to and fro on the spot
    // does not pass for progress.
    nearestToPoint = distanceToPoint;
    nearerSince = Time::Now();
  } else if (Time::Now() - nearerSince > kWedgedSeconds) {
    // Shoved over the kerb among the bollards, or pinned between a post and another car, a racer backed off and
    // drove at them again to the end of the race, never nearer its checkpoint.
    BackOnTheRaceLine(*body);
  }
  // Asked every step and taken at most once a second: a change of point that falls inside the second after the last
  // one is taken a moment later instead of never, which would leave the agent at the old point and the car going
  // straight on.
  if (SceneObject* current = waypoints[static_cast<size_t>(waypointIndex)].Get())
    SetDestination(current->transform.Position(), 1);
  // Slowing for the bends ahead keeps a racer on the road through them.
  float throttle = 0, steer = RaceSteer();
  // The bend speed is cut by GiveWay first, and an obstacle ahead can still replace the result in
  // ProceedSensors.
  ProceedSensors(throttle, steer, GiveWay(BendSpeed(), steer, leftBlockS, rightBlockS, std::fabs(speed) * kKmh));
  ProceedStack(throttle, steer);
  ThrottleFixedUpdate(throttle);
  SteeringFixedUpdate(steer);
}

void Autopilot::BackOnTheRaceLine(Rigidbody& body) {
  const int count = static_cast<int>(waypoints.size());
  const SceneObject* ahead = waypoints[static_cast<size_t>(waypointIndex)].Get();
  // Before the first checkpoint a racer is held only by the cars of the grid, which move off in their turn.
  if (!ahead || (waypointIndex == 0 && lapIndex == 0)) return;
  // Adding count before the remainder keeps the index from going negative: index 0 of 5 gives 4.
  const SceneObject* passed = waypoints[static_cast<size_t>((waypointIndex + count - 1) % count)].Get();
  if (!passed) return;
  // The checkpoints lie on the road; the car is set down on it from a little over it, as on the grid.
  const Vec3 at = passed->transform.Position() + Vec3(0, kBackOnTheLineDrop, 0);
  Vec3 heading = ahead->transform.Position() - at;
  // Levelled, so the car is set down upright even if the next checkpoint lies higher or lower.
  heading.y = 0;
  const Quat facing = LookRotation(Normalize(heading));
  body.Teleport(at, facing, true);
  body.Owner().transform.SetPositionAndRotation(at, facing);
  // Without this reset the car could begin by reversing out of a jam it is no longer in, or be
  // moved again at once.
  stackTimer = 0;
  isStacked = false;
  nearestToPoint = 1e30f;
  nearerSince = Time::Now();
}

// Returns the highest speed in km/h from which the car can still slow down for each bend on the
// way. It takes the lowest limit among the turn under way and the bends ahead, and stays between
// the bend speed and the cruise speed.
float Autopilot::BendSpeedAlong(const std::vector<Vec3>& way, Vec3 at, Vec3 forward, float cruise, float bend) {
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  const float slowest = std::min(bend, cruise);
  // km/h through a turn whose two legs have this cosine: a right angle or sharper at the bend speed.
  // The speed rises slowly as the turn opens: a car turning by half a right angle still has to slow down hard.
  auto through = [&](float cosine) {
    // A straight way has a cosine of 1 and gives the cruise speed; from a right angle on, 0 or
    // less, it gives the slowest.
    return slowest + (cruise - slowest) * std::pow(std::clamp(cosine, 0.0f, 1.0f), kBendOpening);
  };
  at = flat(at);
  forward = flat(forward);
  float limit = cruise;
  // The turn still to be made towards the next corner: a speed that follows the bend while in it.
  if (!way.empty() && Length(flat(way[0]) - at) > 1 && Length(forward) > 0.01f)
    limit = std::min(limit, through(Dot(Normalize(forward), Normalize(flat(way[0]) - at))));
  // Each bend ahead, with the way left to brake for it. Corners only a few steps apart make one bend.
  constexpr float kMinLeg = 5;
  Vec3 from = at;
  float ahead = 0;
  for (size_t i = 0; i < way.size(); ++i) {
    const Vec3 corner = flat(way[i]);
    const Vec3 in = corner - from;
    // The braking distance adds up over the legs, so a distant bend limits the speed less than a
    // near one.
    ahead += Length(in);
    from = corner;
    size_t next = i + 1;
    while (next < way.size() && Length(flat(way[next]) - corner) < kMinLeg) ++next;
    // The end of the way has no leg after it and so no bend to slow for.
    if (next >= way.size()) break;
    if (Length(in) < 0.01f) continue;
    const float bend = through(Dot(Normalize(in), Normalize(flat(way[next]) - corner))) / kKmh;  // m/s
    // The speed from which steady braking over the distance ahead just reaches the bend speed. If
    // kBendBraking were 5, a bend for 10 m/s lying 30 m ahead would allow the root of 100 + 300,
    // which is 20 m/s or 72 km/h.
    limit = std::min(limit, std::sqrt(bend * bend + 2 * kBendBraking * ahead) * kKmh);
  }
  return std::max(limit, slowest);
}

float Autopilot::GiveWay(float wanted, float steer, bool leftBlocked, bool rightBlocked, float speedKmh) {
  const bool blocked = (steer > kGiveWaySteer && rightBlocked) || (steer < -kGiveWaySteer && leftBlocked);
  // Steering into a blocked side would keep the car level with its neighbour, so it drops to a
  // share of its present speed and falls behind.
  return blocked ? std::min(wanted, speedKmh * kGiveWayShare) : wanted;
}

float Autopilot::BendSpeed() const {
  const NavMeshAgent* agent = NavigationAgent.Get();
  const Rigidbody* body = rootBody.Get();
  if (!agent || !body || waypoints.empty()) return cruiseVel;
  std::vector<Vec3> way = InsetCorners(agent->PathCorners(), agent->NextPosition(), raceCornerInset);
  // The path ends at the checkpoint, but the road turns there for the next one: that turn is looked at from afar
  // too, not only once the checkpoint is reached and the new path is planned, too late to brake for it. A path
  // still to the checkpoint just passed (it is planned again a moment later) goes on to the current one.
  const int count = static_cast<int>(waypoints.size());
  // Wraps at both ends: -1 means the last checkpoint and count the first.
  auto point = [&](int index) -> const SceneObject* {
    return waypoints[static_cast<size_t>((index + count) % count)].Get();
  };
  constexpr float kPathReaches = 5;
  auto reaches = [&](const SceneObject* p) {
    return p && !way.empty() && Distance(way.back(), p->transform.Position()) < kPathReaches;
  };
  // No road follows the final checkpoint, so the car does not slow for a turn there.
  const bool lastOfRace = waypointIndex + 1 == count && lapIndex + 1 >= laps;
  // The order matters: once the current checkpoint has been added here, it is the end of the way,
  // and the next test can add the one after it.
  if (reaches(point(waypointIndex - 1)) && point(waypointIndex))
    way.push_back(point(waypointIndex)->transform.Position());
  if (reaches(point(waypointIndex)) && !lastOfRace && point(waypointIndex + 1))
    way.push_back(point(waypointIndex + 1)->transform.Position());
  return BendSpeedAlong(way, body->Position(), body->GetTransform().Forward(), cruiseVel, raceBendSpeed);
}

void Autopilot::Finish() {
  if (racer) racer->finished = true;
  isWorking = false;
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!vehicle) return;
  // Only a racer still in the race is listed; a race that ended untagged its vehicles.
  if (racer && vehicle->Owner().CompareTag("Racer") && UiRaceManager::Exists())
    UiRaceManager::Instance().AddItemToResultTable(*racer, false);
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->AddTrafficDriverForVehicle(*vehicle);
  // Comes last, as the result table above is filled only while the racer tag is still there.
  vehicle->Owner().tag = "Untagged";
}

// Ends the job and gives the car a traffic driver. It does nothing once the crew is out, since
// DropPassangers has then already stopped the car.
void Autopilot::CallOff() {
  if (!isWorking || DriverExit) return;
  isWorking = false;
  BrakeAndStop();
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!vehicle) return;
  if (PoliceSiren* siren = vehicle->Owner().Get<PoliceSiren>()) siren->DeInit();
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->AddTrafficDriverForVehicle(*vehicle);
}

void Autopilot::Drowning() {
  isWorking = false;
  if (Rigidbody* body = rootBody.Get()) body->SetVelocity(kVec3Zero);
  // With isWorking off, OnPhysicsStep returns at once afterwards, so the brakes stay on until the
  // next Init or DeInit.
  BrakeAndStop();
}

// Undoes what Init and the drive have left behind, so that the next vehicle starts without old
// brakes, timers or crew.
void Autopilot::DeInit() {
  isWorking = false;
  if (NavMeshAgent* agent = NavigationAgent.Get()) {
    // The stop is lifted while the agent's object is still active, before it is switched off.
    agent->isStopped = false;
    agent->Owner().SetActive(false);
    agent->Owner().transform.SetLocalPosition(kVec3Zero);
  }
  exitBlockTime = 0;
  crewByTheFarSide = false;
  speed = 0;
  stackTimer = 0;
  stackSteerSign = 0;
  isStacked = false;
  if (AudioSource* engine = engineAudioSource.Get()) {
    engine->Stop();
    engine->clip = nullptr;
  }
  // The wheels belong to the vehicle, so brakes, drive and lock are released before the list is
  // emptied.
  for (const Ref<WheelCollider>& w : wheels) {
    if (!w) continue;
    w->brakeTorque = 0;
    w->motorTorque = 0;
    w->steerAngle = 0;
  }
  // Has to precede the clearing of instanceDriver, or the crew member would keep a death callback
  // to this autopilot.
  ChangeDropedCopKillEvent();
  drivableVehicle = nullptr;
  wheels.clear();
  steeringWheels = nullptr;
  rootBody = nullptr;
  target = nullptr;
  trail.clear();
  hasRoadGoal = false;
  lastRoadGoalTime = -1e9;
  waypoints.clear();
  instanceDriver = nullptr;
  racer = nullptr;
  DriverExit = false;
  DriverWasKilled = false;
  DroppedCrewHome = false;
}

}  // namespace bay
