#pragma once
/// The chase camera of the driven vehicle: it backs off as the vehicle speeds up and, once the player stops turning
/// the view, swings round to look along the direction of travel with an accelerating turn.

#include "camera_input/collision/line_look_ahead.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"

namespace bay {

class Boat;

class VehicleCameraMode : public CameraMode {
 public:
  static constexpr float kKmhPerMps = 3.6f;
  static constexpr float kFollowHysteresis = 0.1f;  ///< Following stops below this share of "WhenRotateSpeed".

  bool LerpFromLastPos = true;
  bool dbgRing = false;  ///< Draws the follow point's dead zone as a red ring (a debug aid).
  Vec3 offset{0};  ///< Added to "TargetOffset".

  Modes::Type Type() const override { return Modes::Type::ThirdPersonVehicle; }
  void Init() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Reset() override { activateTimeout = 1; }
  void GameUpdate() override;
  void FixedStepUpdate() override;
  void PostUpdate() override;
  bool KeepsEyeClear() const override { return true; }
  /// The driven vehicle: the probes look through its body, and the eye stays out of it.
  const SceneObject* BodyToLookPast() const override { return Flying() ? nullptr : Target.Get(); }

  float Yaw() const { return rotX; }
  float TargetDistance() const { return targetDistance; }
  bool FollowsTravel() const { return autoCameraVelocityTurn; }

 protected:
  /// The fly camera follows the filtered hero and tilts to the flight path.
  virtual bool Flying() const { return false; }

 private:
  /// Under an awning or any solid's underside that comes between the view and the car, the eye drops below it,
  /// keeping its distance, instead of leaping metres in along its line: a car that mounts the pavement by a shop
  /// front, or the view that swings over it in a turn, had the view snap in and back out again.
  static constexpr float kUnderClearance = 0.25f;  ///< m kept between the eye and the underside above it.
  /// m above the line at the eye's end that an underside is looked for, so that the eye starts down ahead of it.
  static constexpr float kDuckLead = 0.8f;
  static constexpr float kDuckRate = 2;  ///< m/s the eye goes down ahead of an underside, and back up after it.
  /// The eye at `eye`, looking at `lookAt`, dropped by `duck` as the undersides over its line need.
  Vec3 UnderTheOverhead(const Vec3& lookAt, const Vec3& eye);
  /// How far the eye at `eye` must drop for its line to `lookAt`, raised `raise` at the eye's end, to pass under
  /// the first solid it meets, when that is an underside with room beneath it; 0 otherwise.
  float DropUnder(const Vec3& lookAt, const Vec3& eye, float raise) const;
  /// A wall that the line from the car runs into at a slant (driving along a building, weaving by it, rounding the
  /// corner of a block) turns the eye along the wall, keeping its distance, instead of sliding it in along the line
  /// faster than the car drives: the eye pressed against a wall at a glancing angle came metres in within a few
  /// frames, and under an awning, where it could not slide, leapt in.
  static constexpr float kUprightWall = 0.3f;            ///< Largest upward share of a face's normal for a wall.
  static constexpr float kSlideGap = 0.2f;               ///< m the line keeps off the wall's face.
  static constexpr float kMostSlide = 35 * kDeg2Rad;     ///< Farthest turn along a wall.
  static constexpr float kSlideRelease = 20 * kDeg2Rad;  ///< Per second, the turn let go once the walls allow it.
  /// Degrees tried beyond the present turn, least first: the most is as far as a frame may turn the eye.
  static constexpr float kSlideSteps[] = {0.3f, 0.7f, 1.4f, 2.8f};
  /// Whether a wall comes within the gap of the line from `lookAt` back along `dir`, up to `reach`.
  bool WallOnTheLine(const Vec3& lookAt, const Vec3& dir, float reach) const;
  /// Sets the turn along the walls for the line from `lookAt` back along `dir`, `distance` long.
  void UpdateSlide(const Vec3& lookAt, const Vec3& dir, float distance);
  /// A corner or an awning's edge that the line runs along at a graze cuts it metres in from the eye as soon as the
  /// line swings a hair onto it, and the rig, which keeps the eye out of the walls, then brings the eye in there at
  /// once: reversing down the shop street, the view came metres in within a frame as the line, swinging with the car,
  /// caught the corner of the next block or the front edge of an awning. Where the eye would come in faster than
  /// this, it is turned or dropped by the least that keeps it out there instead, and the pull-in takes it in from
  /// there at its own pace.
  static constexpr float kMostInRate = 15;  ///< m/s the eye may come in by the rig's keeping it out of the walls.
  /// Degrees tried beside the line and metres tried under it, least first: the most is a frame's move of half a
  /// metre or so at the chase distance.
  static constexpr float kDodgeTurns[] = {0.5f, 1, 1.5f, 2, 3, 4, 5, 6};
  static constexpr float kMostDodgedSlide = 75 * kDeg2Rad;  ///< Farthest turn along a wall, those turns included.
  static constexpr float kDodgeDrops[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  /// Where the rig lets the eye at `eye` stand on its line from `lookAt`, with the body's drawing offset `drawn`.
  Vec3 ClearedEye(const Vec3& lookAt, const Vec3& eye, const Vec3& drawn) const;
  /// Turns or drops the eye at `pos`, on the line `dir` from the look-at point, where the rig would otherwise bring it
  /// in faster than `kMostInRate`; `line` is its place before any drop. Notes how far from the look-at point it shows.
  void KeepOffTheCut(Vec3& dir, Vec3& line, Vec3& pos);
  /// The outward normal of the first solid that the eye's sphere meets on its way from `lookAt` to `eye`; zero when
  /// it meets none.
  Vec3 CutFace(const Vec3& lookAt, const Vec3& eye) const;
  /// How far above the vehicle's top the look-at point rises when the body holds it (m).
  static constexpr float kAboveTheBody = 0.3f;
  /// From this far above the look-at point the body's top is looked for (m).
  static constexpr float kBodyTopSearch = 12;
  /// The look-at point, raised out of the followed vehicle's body when the body holds it: tipped on its side or
  /// stood on its nose, a vehicle wraps the point, and an eye looking out from inside it could not keep clear of it.
  Vec3 OutOfTheBody(const Vec3& point) const;
  float Param(const char* name) const;
  Boat* TargetBoat() const;
  /// Switches the player's surface sensor object, as the hub names it.
  static void SetPlayerSensorActive(bool on);
  float BehindPitchDown() const;
  void RotateCamera();
  void UpdateCollision();
  void UpdateDir();
  void UpdateAutoReset(Vec3& dir);
  Vec3 GetOffsetPos() const;
  float HeroYaw() const;

  bool rotationInput = false;
  float rotationInputTimeout = 0;
  float rotX = 0, rotY = 0;
  Vec3 targetVelocity{0};
  Vec3 velocityBeforeStep{0};  ///< `targetVelocity` before the last physics step measured it (on the road).
  float collisionDistance = 0, rollbackDistance = 0;
  float currCollisionTargetDist = 1, collisionTargetDist = 1, collisionTargetVelocity = 0;
  Vec3 targetPos{0}, lastTargetPos{0}, springVelocity{0};
  Vec3 followBeforeStep{0};  ///< The follow point before the last physics step moved it.
  float activateTimeout = 0, resetTimeout = 0;
  PositionFilter targetFilter{10, 1};
  PositionFilter velocityFilter{10, 1};
  bool autoCameraVelocityTurn = false;
  float autoRotSpeed = 0;
  float duck = 0;        ///< m the eye stands below its line's end, under an overhead solid.
  float shownDuck = 0;   ///< Radians the shown view looks up more than its line, for that drop.
  float slide = 0;       ///< Radians of yaw the eye is turned along a wall.
  float shownSlide = 0;  ///< The part of the shown yaw that the turn along a wall added.
  LineLookAhead lookAhead;  ///< Draws the eye in before a wall corner that the sweeping line will reach.
  float shownDistance = -1;  ///< m from the look-at point that the eye showed last frame, once kept out; -1 afresh.
};

/// The chase camera of the gliding or rope-flying hero: it also tilts the view down the flight path.
class FlyCameraMode : public VehicleCameraMode {
 public:
  Modes::Type Type() const override { return Modes::Type::Fly; }

 protected:
  bool Flying() const override { return true; }
};

}  // namespace bay
