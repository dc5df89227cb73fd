#pragma once
/// The on-foot camera: it looks at a point near the hero's shoulders from behind, the player orbits it with the
/// look pad, the followed point lags through a spring and an optional elliptical dead zone, the yaw follows
/// sideways running, and after the player stops turning the view swings back behind the hero.

#include <optional>

#include "camera_input/collision/line_look_ahead.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"

namespace bay {

class WaterSensor;

class ThirdPersonCameraMode : public CameraMode {
 public:
  static constexpr float kMaxFollowStep = 5;  ///< Metres of follow movement counted per frame.
  static constexpr float kJumpCut = 5;        ///< Metres the hero moves in one step that count as being put elsewhere.
  static constexpr float kActivateTimeout = 1;      ///< Seconds the view sits behind the hero after a switch.
  /// From this speed (m/s, faster than any run) the follow point starts to lead the averaged hero by the average's
  /// lag, and from the second one on it follows the hero himself: flying flat out, the lag is metres.
  static constexpr float kLeadFrom = 12, kLeadFull = 24;
  static constexpr float kResetHoldTimeout = 0.1f;  ///< Seconds the Reset input holds it there.
  static constexpr float kHoldTurnRate = 2 * kPi;   ///< Radians per second the held view turns after his heading.
  static constexpr float kLookInputGrace = 0.1f;    ///< Seconds of quiet before the swing-back countdown runs.
  static constexpr float kSwingLanded = 0.1f;  ///< Radians from the goal at which a swing is done.
  static constexpr float kSwingGather = 24;    ///< Radians per second squared with which a swing gathers speed.
  /// Height the view keeps above the water surface while the hero swims at it (m).
  static constexpr float kAboveSurface = 0.35f;
  /// Depth of the hero's feet below the surface within which he counts as swimming at it, not diving (m).
  static constexpr float kSurfaceReach = 2.5f;
  /// Metres the eye keeps from the hero's head point, which lies below his head's middle: enough that his head does
  /// not fill the picture. With his back to a wall or a corner there is no room behind him, so the view climbs and
  /// looks down over his shoulder rather than sit against his head.
  static constexpr float kHeadRoom = 1.1f;
  /// Metres of line behind the look-at point that a climbed view is tried with: room enough to clear the head.
  static constexpr float kClimbReach = 1.6f;
  static constexpr float kClimbStep = 4 * kDeg2Rad;    ///< Radians between the tilts tried for a climb.
  static constexpr float kClimbRise = 120 * kDeg2Rad;  ///< Radians per second the view may climb.
  static constexpr int kClimbRefinements = 3;          ///< Halvings of a step that place the climb's goal.
  static constexpr float kClimbSettle = 0.35f;         ///< Seconds the view takes to come down once there is room.
  static constexpr float kClimbBlend = 12 * kDeg2Rad;  ///< Radians of climb over which the longer line takes over.
  static constexpr float kClimbHysteresis = 0.08f;     ///< Metres of room beyond `kHeadRoom` a lower tilt must give.
  /// Metres from the head point within which a climbing eye would show the inside of his head: the climb cuts to its
  /// goal instead of rising there.
  static constexpr float kHeadClip = 0.5f;
  /// Extra turn, in multiples of the open's, with which a view climbed by a wall at his back turns along with his
  /// sideways walk, in full from the climb `kClimbFollowFull` (radians) on: up to four times as fast, it gets its
  /// room back along the wall rather than stand over his head.
  static constexpr float kClimbFollow = 3;
  static constexpr float kClimbFollowFull = 30 * kDeg2Rad;
  /// Seconds over which an aim press brings a climbed view's sights up to the player's line, and a release lets
  /// them tilt down again.
  static constexpr float kAimHoldBlend = 0.1f;
  /// Radians the player raises his line above the resting one over which a climbed view comes up from looking down
  /// at his head onto that line: clinging to a wall with the view turned out from it, the picture looked down at the
  /// pavement however far up he turned it, while the sights and a rope shot went along his raised line.
  static constexpr float kRaiseToOwnLine = 20 * kDeg2Rad;
  /// Degrees down that a climbed view looks at most. High up the wall behind him, its eye looks only as far down as
  /// keeps his head low in the picture, and out over it at the street, rather than down on his head; pressed to the
  /// wall, with his head right under the eye, it would have to look straight down to show all of it, and shows the
  /// top of it instead. A player who tilts the view steeper himself keeps his line.
  static constexpr float kClimbLookSteepestForHead = 48;
  /// Degrees inside the bottom edge of the picture at which a climbed view keeps the middle of his head, so that the
  /// whole head shows.
  static constexpr float kHeadInsideTheEdge = 10;
  /// Degrees inside the bottom edge at which it keeps the middle of his head at least while he clings to a wall,
  /// however steeply it must look down for that: the eye stands right over his head when the view looks out from
  /// the wall.
  static constexpr float kHeadInsideTheEdgeAtLeast = 5;
  static constexpr const char* kClingingSet = "WallClimb";  ///< The parameter set the hero picks on a wall.
  static constexpr const char* kHeadBone = "head";  ///< The bone whose middle a climbed view keeps in the picture.
  static constexpr float kHeadCentre = 0.1f;        ///< Metres from the head bone up to the middle of the head.

  float AutoResetTimeout = 1;  ///< Seconds without look input before the swing back.
  float AutoResetSpeed = 1;    ///< Speed of the swing back.
  bool AutoReset = true;
  bool dbgRing = false;         ///< Draws the follow point's dead zone as a red ring (a debug aid).
  bool LerpFromLastPos = true;  ///< Activation puts the follow point on the hero.
  bool offsetBool = false;      ///< Use `targetOffset` instead of the parameter "TargetOffset".
  Vec3 targetOffset{0};
  float AutoAimSensitivity = 1;  ///< Turn rate of the auto-aim (1/s).
  float AutoAimDuration = 0.2f;  ///< Seconds of auto-aim turning per aim press.

  ThirdPersonCameraMode() = default;
  ThirdPersonCameraMode(const ThirdPersonCameraMode&) = default;

  Modes::Type Type() const override { return Modes::Type::ThirdPerson; }
  void OnEnable();
  void OnDisable();
  void Init() override;
  void OnActivate() override;
  void Reset() override {
    activateTimeout = kActivateTimeout;
    heldBehind = false;
  }
  void SwingBehindWhenFree() override { hasRotated = true; }
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;
  bool KeepsEyeClear() const override { return true; }
  Vec3 PlayersLine(const Vec3& shown) const override;

  float Yaw() const { return rotX; }
  float Pitch() const { return rotY; }
  float TargetDistance() const { return targetDistance; }
  Vec3 FollowPoint() const { return targetPos; }

 protected:
  /// Swing-back time: real time for this mode, game time for the big one.
  virtual float SwingClock() const;
  virtual bool UsesOffsetOverride() const { return true; }

 private:
  void RotateCamera(float x, float y);
  void UpdateFollow();
  void UpdateDistance();
  Vec3 GetOffsetPos() const;
  void UpdateFOV();
  void UpdateYRotation();
  void UpdateDir();
  void UpdateAutoReset(Vec3& direction);
  /// How much further down the view must look, from the player's line `direction`, for the eye to keep
  /// `kHeadRoom` from the hero's head when a wall behind him leaves no room on that line.
  float ClimbGoal(const Vec3& direction) const;
  /// The player's line tilted `climb` radians further down (no further than the pitch limit allows).
  Vec3 Climbed(const Vec3& direction, float climb) const;
  /// How much of the climb `by` (radians) the view's own direction, from the eye at `eye`, shows from the player's
  /// line `direction`: as much as keeps his head inside the bottom of the picture, up to the steepest a climbed view
  /// looks.
  float LookClimb(const Vec3& direction, float by, const Vec3& eye);
  /// How far (0 to 1) the player's line `line` is raised above the resting one towards `kRaiseToOwnLine`: as far
  /// the climbed view looks along it instead of down at his head.
  float RaisedShare(const Vec3& line) const;
  /// The middle of the followed character's head, as his pose has it; his head point when he has no head bone.
  Vec3 HeadMiddle();
  /// Where the rig will let the eye at `eye` stand, once kept off the walls, while the view climbs.
  Vec3 ClearedEye(const Vec3& eye) const;
  void UpdateClimb(const Vec3& direction);
  /// How far back along its line a view climbed `by` radians stands (m), before the rig keeps it off the walls.
  float ClimbedReach(float by) const;
  /// How far from the head point (m) the eye of the view climbed `by` radians from `direction` stands, once kept
  /// off the walls.
  float EyeRoom(const Vec3& direction, float by) const;
  /// How many steps of `kClimbStep` the player's line `direction` can tilt before the pitch limit.
  int ClimbSteps(const Vec3& direction) const;
  /// The move stick walks the hero off the view's `line`: it steers him off it (`MoveSteersOffTheLine`), or it
  /// points along it while he is still turning onto it by more than a swing lands within.
  bool WalkingOffTheLine(const Vec3& line) const;
  /// The player holds Aim: the view is where he points it.
  bool AimHeld() const;
  /// With auto-aim on, an aim press turns the view toward the auto-aim target for `AutoAimDuration`; the next
  /// press turns it again.
  void UpdateAutoAim();
  void UpdateCollision();
  /// Where the follow point makes for: the averaged hero, led back towards the hero himself at flying pace.
  Vec3 FollowGoal() const;
  void CutOnJump(const Vec3& hero);
  /// The surface of the water the hero swims at, if he does.
  std::optional<float> SwimmingSurface();
  float Param(const char* name) const;
  float PitchDown() const { return -rotY * kRad2Deg; }
  void SetPitchDown(float degrees) { rotY = -degrees * kDeg2Rad; }
  float HeroYaw() const;
  Vec3 HeroPosition() const;

  Ref<WaterSensor> targetWater;  ///< The followed hero's water sensor, looked up once per target.
  Ref<SceneObject> targetWaterOf;
  Ref<SceneObject> headBone;  ///< The followed character's head bone, looked up once per target.
  Ref<SceneObject> headOf;
  bool rotationInput = false;
  float rotationInputTimeout = 0;
  bool hasRotated = false;
  float rotX = 0, rotY = 0;
  float targetVelocity = 0;
  float collisionDistance = 0;
  float currCollisionTargetDist = 1, collisionTargetDist = 1, collisionTargetVelocity = 0;
  Vec3 targetPos{0}, lastTargetPos{0}, springVelocity{0};
  Vec3 followBeforeStep{0};  ///< The follow point before the last physics step moved it.
  Vec3 lastHeroSample{0};
  /// Draws the eye in before a wall corner that the sweeping line will reach.
  LineLookAhead lookAhead;
  float activateTimeout = 0;
  bool heldBehind = false;  ///< The view sat behind him last frame: it turns after him from there.
  /// The forward this mode last wrote, before the rig blended it with the pose of the mode it took over from.
  Vec3 poseForward{0};
  bool posed = false;  ///< `poseForward` holds a pose written since this mode became current.
  float resetTimeout = 0;
  float swingSpeed = 0;  ///< Radians per second the swing back has gathered.
  float climb = 0;  ///< Radians the shown view looks further down than the player's line, to clear his head.
  float climbVelocity = 0;
  float climbGoal = 0;   ///< The climb the last frame's search asked for (radians): the next search starts there.
  float aimHold = 0;     ///< 1 while he aims: how much of the climb the view looks along his line instead.
  float shownClimb = 0;  ///< The part of `climb` that the pitch limit let the last pose show.
  float currentAutoAimDuration = 0;  ///< Seconds turned for this aim press.
  bool currentAutoAimPerformed = false;
  PositionFilter targetFilter{10, 1};
};

/// The twin for the big character, with its own parameter sets and a game-time swing back.
class ThirdPersonCameraModeBIG : public ThirdPersonCameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::ThirdPersonBig; }

 protected:
  float SwingClock() const override;
  bool UsesOffsetOverride() const override { return false; }
};

}  // namespace bay
