#pragma once
/// `TrafficDriver` drives a civilian car along the vehicle map with forces: it follows its lane, turns onto a new
/// edge at each lane end, keeps a cruise speed under the speed limits ahead, stops behind whatever enters its box
/// ahead (cars, people, red-light stop boxes), honks when held up, and sends the car home once it is both outside
/// the active sectors and out of view.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/pools/i_initable.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class AudioSource;
class BoxCollider;
class Collider;
class DrivableVehicle;
class Rigidbody;
class SceneObject;
class SteeringWheels;
class Transform;
class VehicleSpecific;
class WheelCollider;
struct RoadPoint;

class TrafficDriver : public Component {
 public:
  static constexpr float StabilizationForce = 1000000;
  static constexpr float ReturnToLineSpeed = 3.0f;
  static constexpr float LineFollowAccuracy = 0.1f;  ///< Of the lane width.
  static constexpr float SpeedAccuracy = 0.1f;       ///< m/s.
  static constexpr float MinSpeedValue = 0.2f;
  static constexpr float StayTimeout = 0.3f;  ///< s a contact keeps the road blocked.
  static constexpr float CollideTriggerSpeedCoef = 1.2f;
  static constexpr float MinTriggerSize = 2.0f;
  static constexpr float SpeedLimitDistance = 30;
  static constexpr float SpeedLimit = 100;  ///< km/h.
  static constexpr float OnBrakeForceMultiplier = 3;
  static constexpr float OnBrakeForceRate = 3;
  static constexpr float AccelerationImitationRate = 0.4f;
  static constexpr float MinPitch = 0.35f, MaxPitch = 1.1f;
  static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
  static constexpr float CalculateStartSpeedTime = 1.0f;
  static constexpr float kSlowUpdatePeriod = 0.5f;
  static constexpr float kTargetReachDistance = 3;  ///< Closer than this to the lane end, the next edge is taken.
  static constexpr float kKlaxonFirst = 6;          ///< s held up before the first honk.
  static constexpr float kKlaxonMin = 6, kKlaxonMax = 15;
  static constexpr float kStartPointGrace = 2;  ///< s during which the start point's sector keeps the car.
  static constexpr float kSeatLift = 0.5f;
  static constexpr float kStandingCarSpeed = 1;  ///< m/s under which a car nobody drives counts as parked.
  static constexpr float kPassingTime = 8;       ///< s a car being passed is looked through.
  /// A car being passed is looked through only while it lies beside this car's way: once any of it stands this
  /// close before the nose, within the box's width, it holds this car up, which backs off to steer round it (m, and
  /// seconds of the car's speed on top, room to stop).
  static constexpr float kNoseClearance = 1.5f;
  static constexpr float kNoseClearancePerSpeed = 0.7f;
  /// The nose's corners stand out past the box's sides by up to this much, and are kept clear too (m).
  static constexpr float kNoseCornerClearance = 0.3f;
  static constexpr float kBackOffToSteer = 1.5f;  ///< s a car backs off from a passed car before its nose.
  static constexpr float kDetourLead = 5;        ///< How far ahead on the new lane a passing car aims (m).
  /// On a road of one lane each way a standing car is passed over the centre line, on the lane the lane geometry
  /// numbers 0, once the other way is clear this far ahead, and left behind by this much before pulling back (m).
  static constexpr int kOverTheCentreLine = 0;
  static constexpr float kOncomingClearAhead = 40;
  static constexpr float kPassedBy = 6;
  /// Coming up to a crossing (a point without exactly two edges) this close to the lane end, the driver picks the
  /// way on and, for a turn, drives it as a curve from the lane in to the lane out (m).
  static constexpr float kTurnPlanDistance = 9;
  static constexpr float kTurnReach = 6;         ///< Longest stretch of each lane that a turn's curve takes (m).
  static constexpr float kTurnMinReach = 1.5f;       ///< Shortest stretch, however tight the corner (m).
  static constexpr float kTurnKerbClearance = 1.2f;  ///< From a turn's curve to the corner of the kerb (m).
  static constexpr float kTurnPieceReach = 1;        ///< Closer than this to a curve piece's end, the next is taken.
  static constexpr float kTurnMinAngle = 20;         ///< Degrees under which the way on counts as straight ahead.
  static constexpr int kTurnPieces = 4;              ///< Straight pieces of a turn's curve.
  static constexpr int kLongestWaitChain = 8;    ///< Cars followed when looking for a ring of waiting cars.
  static constexpr float kBackOffSpeed = 1.5f;   ///< m/s a car backs off at to make room for one that goes first.
  static constexpr float kMakeRoomHold = 0.5f;   ///< s a waiting car backs off after the one going first last saw it.

  static inline int PseudoObstacleLayerNumber = -1;

  Ref<Rigidbody> RootBody;
  Ref<AudioSource> EngineAudioSource;
  bool IsControlled = true;
  int pullForce = 300000;
  int engineTorque = 10000;
  int rotateForce = 10000;
  float brakeTorque = 50;
  int steerMaxAngle = 60;
  RoadPoint* fromPoint = nullptr;
  RoadPoint* toPoint = nullptr;
  Vec3 target{0};
  Vec3 startLine{0};
  int line = 1;
  float cruiseVel = 20;  ///< km/h.
  Ref<DrivableVehicle> drivableVehicle;
  std::vector<Ref<WheelCollider>> wheels;
  Ref<SteeringWheels> steeringWheels;
  float speed = 0;  ///< Forward speed (m/s).
  float stayTimeout = 0;
  Ref<BoxCollider> trigger;  ///< The box ahead; the template carries it.
  float klaxonTimeout = kKlaxonFirst;
  double initTime = 0;
  Vec3 initPoint{0};
  bool roadBlocked = false;
  float accelerationImitation = 1;
  float steer = 0;
  Ref<DrivableVehicle> lastVehicle;
  Ref<SceneObject> pseudoObsacleObject;
  bool calculateStartSpeed = false;
  float onBrakeForceMultiplier = 3;
  int32_t ignore4RoadBlock = -1;  ///< Layers that do not block the road; the template narrows it.
  /// The traffic car whose body holds this one up, while it does; the links of waiting cars form chains.
  Ref<TrafficDriver> heldBy;
  /// A parked (or left) car being passed in the next lane, and the seconds it is still looked through.
  Ref<DrivableVehicle> passing;
  float passingLeft = 0;
  /// Seconds left in which a car of a ring that goes first has this one in its way: this one backs off.
  float makeRoomLeft = 0;
  /// The car this one makes room for, while it does: that car drives on past it, ring or no ring.
  Ref<TrafficDriver> roomFor;

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  void OnTriggerStay(Collider& other);
  void OnTriggerExit(Collider& other);

  void Init(Rigidbody& rb, Transform* initialPoint, RoadPoint& from, RoadPoint& to, int lineIndex);
  void DeInit();
  void DisableControll();
  void DestroyVehicle();

  /// The wanted speed (m/s): backing off slowly while it makes room for a car that goes first; 0 while blocked;
  /// else the cruise speed under the next point's limit within reach.
  float CurrentCruiseSpeed() const;
  /// Making room for a car of a ring that goes first and has this one in its way.
  bool BacksOff() const;

 private:
  void StartEngineSound(const VehicleSpecific& specific);
  /// Lets go of the cars round it: none holds it up, is being passed or is given room.
  void ForgetTheCarsRound();
  void SlowUpdate();
  /// Starts the start-speed watch: for its first second a car spawned out of view takes the speed of a car seen
  /// ahead heading its way, stands behind a red light's box, or else sets off at its cruise speed.
  void CalculateSpeedForwardVehicles();
  bool CheckStartSpeed();
  void FinishStartSpeed(bool seen);
  bool IsBraking(float accel) const;
  /// The car has gone past the line across its lane's end: a car pushed wide of a short lane (in a crossing's turn,
  /// say) takes the next one rather than turning round to find the end it missed.
  bool PassedLaneEnd(const Vec3& position) const;
  /// True when the cars that hold each other up, starting at `ahead`, come round to this one and this one goes
  /// first among them: the driver who started earliest drives on, so a ring of waiting cars always opens.
  bool GoesFirstInARingWith(const TrafficDriver& ahead) const;
  /// A car standing in the lane with nobody driving it: move to the next lane of the same way when there is one;
  /// on a road of one lane each way, go round it over the centre line while nothing comes the other way.
  bool PassStandingCar(DrivableVehicle& standing);
  /// Nothing but `standing` (and this car) on the stretch of road round it over the centre line, from just behind
  /// this car to well ahead.
  bool WayRoundIsClear(const DrivableVehicle& standing, const Vec3& detourStart, const Vec3& detourEnd) const;
  /// The body of `other` lies within half a lane of the line of the lane this car drives now.
  bool InThisLane(const DrivableVehicle& other) const;
  /// A stop box reaches over the line of the lane this car drives now (within half a lane of it).
  bool OnThisLane(const Collider& stopBox) const;
  /// Some of `standing` lies right before the nose, within the width of the box ahead: the car would run into it.
  bool DeadAhead(const DrivableVehicle& standing) const;
  /// Back into its own lane from round a standing car, once it is well behind or the passing time is up.
  void EndDetour();
  /// Seniority among traffic cars: the earlier start, then the object's identity.
  bool GoesBefore(const TrafficDriver& other) const;
  /// The driver component in the car's hierarchy (the first in depth-first order if there are several), as
  /// `GetInChildren` finds it, found from the list of drivers: the car's hierarchy is much larger than the list.
  static TrafficDriver* DriverIn(const SceneObject& car);

  /// The way on past a crossing, picked before the car reaches it; and the curve of the turn onto it, driven piece by
  /// piece as lane segments before the way on is taken.
  struct PlannedTurn {
    bool planned = false;
    RoadPoint* from = nullptr;
    RoadPoint* to = nullptr;
    int line = 1;
    Vec3 start{0}, end{0};  ///< The lane of the way on.
    Vec3 curve[kTurnPieces + 1]{};
    int piece = -1;  ///< The curve's piece now driven; -1 before the curve, and for a way straight on.
    int pieces = 0;  ///< 0: no curve.
  };
  /// Near a crossing's lane end: picks the way on and lays the turn's curve.
  void PlanTurn(const Vec3& position);
  /// At the end of the lane or piece now driven: the next piece of the turn, else the way on.
  void TakeNextSegment();
  PlannedTurn turn;

  std::shared_ptr<SlowUpdateProc> slowUpdateProc;
  float startWatchLeft = -1;

  static inline std::vector<TrafficDriver*> all;  ///< Every created driver not yet destroyed, pooled ones too.
};

}  // namespace bay
