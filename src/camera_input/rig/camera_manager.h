#pragma once
/// The camera rig: registers the camera modes lying beside it, runs the current one each frame, physics step and
/// late step, blends the view from the old mode's pose to the new one's on a switch, then runs the camera effects.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class Camera;
class CameraMode;
class Config;

struct Modes {
  enum class Type {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12
  };
  static const char* Name(Type t);
};

/// The state of the pose blend after a mode switch.
struct CameraTransform {
  static constexpr float kCutDistance = 50;  ///< Metres between the two poses past which a switch cuts.
  Vec3 pos{0};
  Quat rot = kQuatIdentity;
  float fov = 60;
  Vec3 posVel{0};
  Vec3 rotVel{0};
  float fovVel = 0;
  float timeout = 0;
  float speedRatio = 1;
  /// How far the blend's eye stood from the point it swings round when the blend began (m); below 0 until then.
  float startReach = -1;

  void Reset(SceneObject& camera);
  /// Chases the pose the camera holds now and writes the blended pose back; false once it has landed. Given the
  /// point the new view looks at (the followed hero), the eye swings round it instead of cutting straight through:
  /// it never comes nearer that point than it stood at the start or stands at the end, and looks at it on the way.
  bool Interpolate(SceneObject& camera, float speed, float timeMax, const Vec3* around = nullptr);

 private:
  static constexpr float kTinyReach = 1e-4f;  ///< m: an eye this near the point has no side of it to go round by.
  static constexpr float kTurnToHero = 0.1f;   ///< s the swinging view takes to turn to the hero it goes round.
  /// `eye`, or, when nearer `centre` than `reach`, moved straight out from it to that reach.
  static Vec3 OutsideReach(const Vec3& eye, const Vec3& centre, float reach);
};

class CameraManager : public Component {
 public:
  static constexpr Vec3 PointBounds{0.1f, 0.1f, 0.1f};  ///< Box of the frustum test (m).
  /// A box about a person's or a car's position that holds most of them: whether any of one shows (m).
  static constexpr Vec3 BodyBounds{4, 4, 4};
  static constexpr float kFovSmoothing = 0.05f;         ///< Seconds; the field of view always blends this fast.

  Ref<SceneObject> ViewCamera;           ///< The camera the modes move; the rig's own object when unset.
  float NormalTransitionSpeed = 0.5f;    ///< Smoothing time of an ordinary switch's blend (s).
  float NormalTransitionTimeMax = 1.0f;  ///< Seconds after which that smoothing time has shrunk to zero.
  float FastTransitionSpeed = 0.2f;      ///< The same for a fast switch (s).
  float FastTransitionTimeMax = 0.5f;    ///< (s)
  bool FastTranslation = false;
  Ref<CameraMode> ActivateModeOnStart;
  Ref<SceneObject> CameraTarget;  ///< The followed object.

  void OnCreate();
  void OnFrame();
  void OnPhysicsStep();
  void OnLateFrame();

  static CameraManager* Instance();
  /// Whether a box of `bounds` about `point` lies in the rig's view (hidden or not), or without a rig in the main
  /// camera's; false without either.
  static bool IsInCameraFrustrum(const Vec3& point, const Vec3& bounds = PointBounds);
  /// Whether the city's standing solids (the player's line-of-sight layers) hide a body that stands on `point` from
  /// that view's eye: they cut the lines from the eye to a quarter and to half of `bounds` high over it. Moving
  /// bodies and what the view passes or sees through (wire fences, thin posts) hide nothing. False without a view.
  static bool IsHiddenBehindSolids(const Vec3& point, const Vec3& bounds);
  /// What the player sees of a body: in the view's cone and not hidden behind the city's solids.
  static bool IsInSight(const Vec3& point, const Vec3& bounds = BodyBounds) {
    return IsInCameraFrustrum(point, bounds) && !IsHiddenBehindSolids(point, bounds);
  }
  CameraMode* SetMode(CameraMode* mode, bool fastTranslation = false);
  CameraMode* SetMode(Modes::Type kind, bool fastTranslation = false);
  /// Throws when no mode of that kind is registered.
  CameraMode& GetCameraModeByType(Modes::Type kind) const;
  bool HasMode(Modes::Type kind) const { return cameraModes.count(kind) > 0; }
  void ResetCameraMode() { SetMode(ActivateModeOnStart.Get(), false); }
  CameraMode* GetCurrentCameraMode() const { return currMode.Get(); }
  void SetCameraTarget(SceneObject* target);
  void SetCameraStatus(bool on);
  void SetDefaultConfiguration(Modes::Type kind, const std::string& name);
  /// Calls `method` on `owner` whenever a blend after a switch ends, until it is unregistered or `owner` is gone.
  template <class T>
  void RegisterTransitionCallback(T* owner, void (T::*method)()) {
    finishedCallbak.Add(owner, method);
  }
  template <class T>
  void UnregisterTransitionCallback(T* owner, void (T::*method)()) {
    finishedCallbak.Remove(owner, method);
  }
  /// The same for a handler of the caller's own, known by its owner and a tag of the caller's choice.
  void RegisterTransitionCallback(const Object* owner, int tag, std::function<void()> callback) {
    finishedCallbak.Add(owner, tag, std::move(callback));
  }
  void UnregisterTransitionCallback(const Object* owner, int tag) { finishedCallbak.Remove(owner, tag); }
  bool RegisterMode(CameraMode& mode);
  bool InTransition() const { return transition; }
  /// The body that the blend under way may see across on the line to the point looked at, though its eye keeps out
  /// of it: the one either view looks past (the vehicle got into, or the one just left). None while no blend runs.
  const SceneObject* BodyLookedAcross() const;
  float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
  float TransitionTimeMax() const { return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax; }
  SceneObject& Camera() const;
  /// How far from its own pose the followed object `target` is drawn this frame: the body it rides is drawn
  /// between its last two physics steps' poses. Zero when no such body is drawn that way.
  static Vec3 DrawOffsetOf(const SceneObject* target);

 private:
  /// A mode's pose of a frame, as it wrote it before a blend moved the camera.
  struct ModePose {
    Vec3 position;
    Quat rotation;
    float fieldOfView;
  };
  /// Share of the way the mode's own eye stands from the look-at point, nearer than which a solid may not hold a
  /// blended eye: the blend gives way to the mode's pose instead.
  static constexpr float kBlendYieldShare = 0.5f;
  /// The last word on the frame's pose: the eye, drawn where the frame draws it, stands clear of solids. While a
  /// blend runs, `own` is the mode's own pose of this frame.
  void KeepEyeClear(CameraMode& mode, const Vec3& drawOffset, const ModePose* own = nullptr);
  /// The lens of the rig's view, else the main camera's; nullptr without either.
  static bay::Camera* SightCamera();
  static inline Ref<CameraManager> instance;
  std::map<Modes::Type, Ref<CameraMode>> cameraModes;
  bool transition = false;
  Ref<CameraMode> currMode;
  CameraTransform oldModeTransform;
  /// The body the view before the blend under way looked past (the vehicle just left), or none.
  Ref<const SceneObject> blendedFromBody;
  Event<> finishedCallbak;
};

class CameraCollision;
class InputManager;

/// Base of every camera mode: one mode object per kind beside the rig, with its parameter sets.
class CameraMode : public Component {
 public:
  Ref<SceneObject> Target;  ///< The followed object.
  static constexpr float kDummyFarDistance = 70;  ///< From this far off the marker shows at full size (m).
  bool ShowTargetDummy = false;  ///< Shows a marker on the point the view looks at (a debug aid).
  bool EnableLiveGUI = false;
  std::string DefaultConfiguration = "Default";
  bool disableInput = false;

  virtual Modes::Type Type() const = 0;
  virtual void Init();
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void SetCameraTarget(SceneObject* target) { Target = Ref<SceneObject>(target); }
  virtual void SetCameraConfigMode(const std::string& name);
  virtual void Reset() {}
  /// The target turned out of the view's line by a move of its own: a view that swings back behind it once the
  /// player's hand is off it does so now as after a turn of his. Nothing for the other views.
  virtual void SwingBehindWhenFree() {}
  virtual void GameUpdate();
  virtual void FixedStepUpdate() {}
  virtual void PostUpdate() {}
  /// Whether the rig keeps this mode's eye out of solids once the frame's pose is final (blend, shakes and the
  /// drawing offset included). Off for views that fly free or stand where a scene puts them.
  virtual bool KeepsEyeClear() const { return false; }
  /// The player's own line through a ray `shown` of the picture: where he means the ray to point. The same ray for
  /// views that show his line; the on-foot view tilted down over his head tilts it back up.
  virtual Vec3 PlayersLine(const Vec3& shown) const { return shown; }
  /// What the eye must stay out of besides the world's solids, though the probes look through it: none by default.
  virtual const SceneObject* BodyToLookPast() const { return nullptr; }
  /// A body that this view stands in or just over (the customer at the weapon booth's counter), or none: the picture
  /// leaves it out while this mode is the view, and its shadow still falls.
  void LeaveUndrawn(SceneObject* body);
  SceneObject* UndrawnBody() const { return undrawnBody.Get(); }
  /// Draws `body`'s every part in the views, or leaves them all out.
  static void DrawInViews(SceneObject* body, bool on);

  void EnableCollision(bool on);
  void EnableOrthoCamera(bool on);
  bool IsOrthoCamera() const;
  float GetZoomFactor() const;
  Vec3 GetTargetHeadPos() const;
  Config* Configuration() const;
  Vec3 CameraTargetPoint() const { return cameraTarget; }
  /// The rig held the eye `distance` (m) from the look-at point, short of where the mode put it: the mode's
  /// distance goes on from there, so that once the way is clear the eye eases back out instead of leaping.
  void EyeHeldShort(float distance) {
    targetDistance = std::min(targetDistance, distance);
    distanceBeforeStep = std::min(distanceBeforeStep, distance);
  }
  /// A magenta sphere under the mode's object on the point the view looks at, shown by `ShowTargetDummy`.
  void CreateTargetDummy();
  /// Shows or hides the marker and keeps it on the look-at point, at a size that reads from the view's distance.
  void UpdateTargetDummy();
  SceneObject* TargetDummy() const { return targetDummy.Get(); }
  SceneObject* DebugRing() const { return debugRing.Get(); }

 protected:
  SceneObject* ViewCamera() const { return viewCamera.Get(); }
  Ref<CameraCollision> collision;
  Ref<InputManager> inputManager;
  Ref<SceneObject> viewCamera;
  Ref<Config> config;
  /// Gives the view this field of view (degrees); one that no lens can take (not a number, 0 or less, 180 or more)
  /// leaves the last one in place.
  static void SetFieldOfView(SceneObject& camera, float degrees);
  /// The follow point's step with an elliptical dead zone of half-axes `deadZone` (x across the view, y along it):
  /// it moves, smoothed by `spring`, only by how far `goal` lies outside the ellipse round it.
  static Vec3 DeadZoneFollow(const Vec3& followPoint, const Vec3& goal, Vec2 deadZone, const Quat& view,
                             Vec3& velocity, float spring, float dt);
  /// The follow point as the frame shows it, for a mode that moves it in the physics steps, from its values before
  /// and after the last one. The followed body is drawn between its last two steps' poses, so the point is taken as
  /// far between its two values, less the body's drawing offset that the rig adds to the whole pose: a point moved
  /// only in the steps would otherwise have the picture step back and forth at the beat of the frame and step rates
  /// whenever the follow lags by more or less than before (setting off, sprinting, stopping, turning a car).
  Vec3 FollowPointAsDrawn(const Vec3& beforeStep, const Vec3& afterStep) const;
  /// The follow point where the frame draws it (with the drawing offset): what a mode measures the follow's
  /// motion by, frame to frame, when it moves the point in the physics steps.
  Vec3 FollowPointDrawn(const Vec3& beforeStep, const Vec3& afterStep) const;
  /// Metres a followed body moves in one physics step that count as being put elsewhere, not as moving.
  static constexpr float kPutElsewhere = 5;
  /// Whether the followed body is drawn between its last two steps' poses, and moved between them, not put elsewhere.
  bool FollowDrawnBetweenSteps() const;
  /// `targetDistance` as the frame shows it, for a mode that eases it in the physics steps: as far between its values
  /// before and after the last step as the bodies are drawn, so that the eye draws in and out smoothly.
  float DistanceAsDrawn() const;
  /// Radians off straight ahead from which the move stick steers the target off the view's line.
  static constexpr float kOffTheLine = 0.1f;
  /// The move stick steers the target off the view's line: across it, or back towards the camera. The keys steer
  /// the hero by the view, so a view that turned after his heading now would turn that heading with it, and the two
  /// would chase each other round.
  bool MoveSteersOffTheLine() const;
  /// The dead zone's ring when `on`: made red, 3 by 3, at each activation (once).
  void MakeDebugRing(bool on);
  /// While `on` and a dead zone is set, redraws the ring at its half-axes, 2 above the follow point, facing along
  /// the view's heading; otherwise hides it.
  void UpdateDebugRing(bool on, Vec2 deadZone, const Vec3& followPoint);
  Vec3 cameraTarget{0};
  float targetDistance = 0;
  float distanceBeforeStep = 0;  ///< `targetDistance` before the last physics step eased it.
  Ref<SceneObject> targetDummy;
  Ref<SceneObject> debugRing;

 private:
  Ref<SceneObject> undrawnBody;
};

}  // namespace bay
