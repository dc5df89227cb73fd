#pragma once
/// `Autopilot` drives an NPC vehicle without the player's controllers: forces and torques on the body, a small
/// motor torque and a steer angle on the wheels, a navigation agent riding along for the way, five box sensors
/// around the car for obstacles, and a stuck detector that backs the car out. Tactics: chasing the player (police
/// and robot cars), a waypoint tour, and racing.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class AudioSource;
class BoxCollider;
class Collider;
class DrivableVehicle;
class HitEntity;
class NavMeshAgent;
class Rigidbody;
class SceneObject;
class SteeringWheels;
class WheelCollider;
class Autopilot;

/// A racer's standing: written every step by its autopilot (or, for the player, by the race manager) and read by
/// the standings. In an authored race it is also the template of an opponent: its vehicle template and name.
struct Racer {
  Ref<DrivableVehicle> drivableVehicle;
  std::string driverName;  ///< Shown in the result table; the player's racer is "Player".
  int lap = 0;             ///< Laps completed.
  int waypointIndex = 0;   ///< Index of the next checkpoint.
  float distanceToPoint = 0;
  bool finished = false;

  Racer() = default;
  Racer(DrivableVehicle* vehicle, std::string name);

  void SetLap(int value) { lap = value; }
  int GetLap() const { return lap; }
  void SetWaypointIndex(int value) { waypointIndex = value; }
  void SetDistanceToPoint(float value) { distanceToPoint = value; }
  DrivableVehicle* GetDrivableVehicle() const;
  const std::string& GetRacerName() const { return driverName; }
  /// The standings order, negative when this racer is ahead: more laps, then the further checkpoint, then the
  /// smaller distance to it (a distance that is not a number first). A strict weak order, fit for sorting.
  int CompareTo(const Racer& other) const;
};

/// One of the autopilot's sensor boxes; reports what stays inside to its autopilot.
class CollisionTrigger : public Component {
 public:
  enum class Sensor : int { Front = 0, Right = 1, Left = 2, RightBlocking = 3, LeftBlocking = 4 };
  Sensor SensorType = Sensor::Front;
  Ref<Autopilot> autopilot;

  void OnCreate();
  void OnFrame();
  void OnTriggerStay(Collider& other);
};

class Autopilot : public Component {
 public:
  enum class Tactic : int { Chase = 0, WaypointTour = 1, Race = 2 };
  using Sensor = CollisionTrigger::Sensor;

  static constexpr const char* WaterAreaName = "Water";
  static constexpr float SteerMaxAngle = 60;
  static constexpr float RotateForce = 10000;
  static constexpr float PullForce = 300000;
  static constexpr float EngineTorque = 10000;
  static constexpr float BrakeTorque = 10;
  static constexpr float OnBrakeForceMultiplier = 3;
  static constexpr float StabilizationForce = 1000000;
  static constexpr float CheckDistance = 30;
  static constexpr float SpeedLimit = 100;
  static constexpr float SpeedAccuracy = 5;
  static constexpr float SensorSizeVelocityFactor = 0.6f;
  static constexpr float MaxSensorVelocity = 50;
  static constexpr float StackVelocity = 3;
  static constexpr float StackTimeToAction = 3;
  static constexpr float OneWayTime = 1;
  static constexpr float CheckChaseDistance = 2;
  static constexpr float NavigatorToUseDistance = 30;
  static constexpr float TargetForwardShift = 5;
  static constexpr float MaxTargetVelocityToDrop = 5;  ///< km/h.
  static constexpr float ExitBlockedCheckFreq = 2;
  static constexpr float kSlowUpdatePeriod = 0.5f;
  static constexpr float kPathProbeLength = 50;  ///< m of path looked along before the crew gets out.
  static constexpr float kSensorReachTime = 5;   ///< m closed within a second that makes a moving body count.
  static constexpr float kBendSpeed = 27;        ///< km/h through a right-angled bend of a race or a chase.
  static constexpr float kBendBraking = 3.0f;    ///< m/s² a racer counts on to slow down for a bend.
  static constexpr float kBendOpening = 3;       ///< Power of a bend's cosine by which its speed rises to cruise.
  static constexpr float kLookAheadTime = 0.6f;  ///< s of its speed a racer looks along its path to steer.
  static constexpr float kLookAheadMin = 6;      ///< m.
  static constexpr float kLookAheadMax = 20;     ///< m.
  static constexpr float kGiveWaySteer = 0.25f;  ///< Steer towards a blocked side from which a racer gives way.
  static constexpr float kGiveWayShare = 0.9f;   ///< Share of its own speed a racer drops to when it gives way.
  static constexpr float kRoadSearch = 60;       ///< m around a chase target searched for the roads nearest him.
  static constexpr float kRoadGoalPeriod = 1;    ///< s between searches for the roads nearest a chase target.
  static constexpr float kRoadEndReach = 6;      ///< m from the roads' point nearest the target where they end.
  static constexpr float kTrailSpacing = 3;      ///< m between the points of a chase car's trail off the roads.
  static constexpr size_t kTrailLength = 64;     ///< Points kept of that trail.
  /// m a chase car must get from where it stood, or a racer nearer its checkpoint, to count as moving.
  static constexpr float kWedgeReach = 3;
  static constexpr float kWedgedSeconds = 8;     ///< s without getting that far, backing out included: stuck for good.
  static constexpr float kBackOnTheLineDrop = 0.5f;  ///< m over a checkpoint a wedged racer is set down from.
  static constexpr float kTailingSeconds = 3;    ///< s a chase car keeps within drop distance of a man on foot.

  static const std::map<Sensor, float>& SensorsExpanders();
  static const std::map<Sensor, float>& SensorsShift();

  double lastTimeSetDestination = -1e9;
  Ref<SceneObject> Triggers;
  Ref<NavMeshAgent> NavigationAgent;
  int32_t DropPassengersBlockingLayer = 0;
  bool DriverExit = false;
  bool DriverWasKilled = false;
  /// The officer who got out alive has since gone back to his pool.
  bool DroppedCrewHome = false;
  float MaxDistanceToDrop = 20;
  Racer* racer = nullptr;
  std::vector<Ref<SceneObject>> waypoints;
  int waypointIndex = 0;
  float distanceToPoint = 0;
  int laps = 0;
  int lapIndex = 0;
  Tactic tactic = Tactic::Chase;
  Ref<Rigidbody> target;
  uint32_t waterMask = 0;
  Ref<DrivableVehicle> drivableVehicle;
  std::vector<Ref<WheelCollider>> wheels;
  Ref<SteeringWheels> steeringWheels;
  Ref<Rigidbody> rootBody;
  Ref<AudioSource> engineAudioSource;
  Ref<HitEntity> instanceDriver;
  float speed = 0;
  float cruiseVel = 20;  ///< km/h.
  bool frontS = false, leftS = false, leftBlockS = false, rightS = false, rightBlockS = false;
  /// What the front sensor sees is a police car standing with its crew out.
  bool frontCrewOutS = false;
  float stackTimer = 0;
  bool isStacked = false;
  bool isWorking = false;
  float exitBlockTime = 0;
  int stackSteerSign = 0;
  /// The crew is to get out on the far side: the driver's door was blocked when they were let out.
  bool crewByTheFarSide = false;
  std::map<Sensor, Ref<BoxCollider>> sensors;
  /// How far (m) a racer keeps the corners of its way in from the edge of the navigation mesh, round which its path
  /// turns: where the mesh covers more than the carriageway, the width of what it must not cut across.
  float raceCornerInset = 0;
  /// km/h through a right-angled bend of a race: a racer takes its bends at this speed, while a chase car, after
  /// a fleeing driver, keeps to `kBendSpeed`.
  float raceBendSpeed = kBendSpeed;

  void OnCreate();
  void OnPhysicsStep();
  void OnFrame();

  void InitChase(Rigidbody& vehicleBody);
  void InitWaypointTour(const std::vector<Ref<SceneObject>>& points, Rigidbody& vehicleBody);
  void InitRace(const std::vector<Ref<SceneObject>>& points, Racer& racer, int rounds);
  void DeInit();
  void OnSensorStay(Collider& other, Sensor sensor);
  void SetDestination(const Vec3& point, float timeOut);
  void Finish();
  /// The chase is off: a car with its crew aboard stops chasing, its siren goes quiet and it drives on with the
  /// traffic; one whose crew got out stands where it stopped.
  void CallOff();

  virtual void DropPassangers();
  /// Whether a crew let out now finds room to stand: by either door, else behind or ahead of the car.
  virtual bool CrewHasRoom() const;
  virtual void DropedCopKillEvent() { DriverWasKilled = true; }
  virtual void ChangeDropedCopKillEvent();
  /// The crew got out and is no more in the fight: dead, or gone home. The car then only stands where it stopped.
  bool CrewGone() const { return DriverExit && (DriverWasKilled || DroppedCrewHome); }

  // The building blocks of a step, open to the tactics and their tests.
  void ProceedSensors(float& throttle, float& steer, float shouldBeSpeed) const;
  void ProceedStack(float& throttle, float& steer);
  void ThrottleFixedUpdate(float throttle);
  void SteeringFixedUpdate(float steer);
  void UpdateSensors();
  /// Steering towards the agent's desired velocity; full lock when it points behind.
  float NavigationSteer() const;
  /// A racer's steering: towards a point a little way along its way; full lock when it lies behind.
  float RaceSteer() const;
  /// A racer's way: the agent's path corners from `from`, each corner where the path turns moved out of the turn,
  /// along its bisector, until it lies `inset` from both legs' lines; the last corner, the destination, stays.
  static std::vector<Vec3> InsetCorners(const std::vector<Vec3>& corners, Vec3 from, float inset);
  /// The fastest a racer may go now and still take the bends of its way ahead, braking in time (km/h): a
  /// right-angled bend at `raceBendSpeed`, a straight at the cruise speed. Its way is the path to the checkpoint and
  /// on to the next one.
  float BendSpeed() const;
  /// The same for any way of corners, from a car at `at` heading `forward` that would go at `cruise` and take a
  /// right-angled bend at `bend` (both km/h).
  static float BendSpeedAlong(const std::vector<Vec3>& way, Vec3 at, Vec3 forward, float cruise,
                              float bend = kBendSpeed);
  /// The speed a racer going at `speedKmh` aims for instead of `wanted` (both km/h) when a car beside it blocks
  /// the side its way lies to (`steer` > 0 is right): a little under its own, so that it drops in behind that car
  /// and back onto its line, rather than running on beside it over the kerb. Unblocked, `wanted`.
  static float GiveWay(float wanted, float steer, bool leftBlocked, bool rightBlocked, float speedKmh);

 protected:
  void StopAgent();
  /// Takes the drive off every wheel, holds them all on the brake and stops the navigation agent.
  void BrakeAndStop();

 private:
  void Init(Tactic newTactic, Rigidbody& vehicleBody);
  void InitSensors();
  void Drowning();
  void ChaseStep();
  /// Which way a chase car far from its quarry heads: along the agent's path to the point of the roads nearest
  /// `point`; off the roads, back along its own trail onto them first.
  Vec3 ChaseWay(const Vec3& point, const Vec3& own);
  /// Searches again, at most once a period, for the point of the roads nearest `point`.
  void RefreshRoadGoal(const Vec3& point);
  /// Keeps the way a car off the roads came, without loops, so it can find its way back.
  void RecordTrail(const Vec3& own);
  /// The car stands where the roads come nearest to its quarry, who is off them: no nearer by car.
  bool AtTheRoadsEnd(const Vec3& own) const;
  void TourStep();
  void RaceStep();
  /// Puts a wedged racer back on the road at the checkpoint it passed last, facing the one it heads for, at a stand.
  void BackOnTheRaceLine(Rigidbody& body);
  float MaxSpeed() const;

  std::shared_ptr<SlowUpdateProc> slowUpdateProc;
  std::vector<Vec3> trail;         ///< A chase car's way since it left the roads, oldest first.
  Vec3 lastOnTheRoads{0};          ///< Where it last was on them.
  bool hasRoadGoal = false;
  Vec3 roadGoal{0};                ///< The roads' point nearest the quarry, where a chase heads when far.
  double lastRoadGoalTime = -1e9;
  Vec3 wedgeFrom{0};               ///< Where a chase car last stood still, or last started to move from.
  double wedgeSince = 0;           ///< Since when it has got no farther than `kWedgeReach` from there.
  double tailingSince = -1;        ///< Since when its quarry, on foot, has been within drop distance; -1 when not.
  float nearestToPoint = 0;        ///< The nearest a racer has come to the checkpoint it heads for (m).
  double nearerSince = 0;          ///< When it last came `kWedgeReach` nearer to it.
};

}  // namespace bay
