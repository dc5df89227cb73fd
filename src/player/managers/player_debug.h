#pragma once
/// Debug aids around the player: heal to a huge amount, kill on a key or a button, switch to another character,
/// and a counter of physics steps within one rendered frame.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/math/math.h"

namespace bay {

class InputManager;
class Player;
class SceneObject;

/// A stand-in body for trying the camera modes: walked by the stick in the third-person view, sent to the tapped
/// point in the strategy and role-playing views. Other views leave it standing, and so does a stand-in driven from
/// outside.
class DummyPlayer : public Component {
 public:
  static constexpr float kStepFactor = 0.1f;        ///< Share of the move vector walked per physics step.
  static constexpr float kWalkFactor = 0.5f;        ///< The walk key halves the move.
  static constexpr float kSprintFactor = 1.5f;      ///< A full stick with sprint held goes half as fast again.
  static constexpr float kSprintMoveSqr = 0.5f;     ///< The stick's squared length from which sprint counts.
  static constexpr float kArrivedDistanceSqr = 1;   ///< Squared distance at which a clicked point is reached.

  Ref<SceneObject> cam;  ///< The rig's view camera.
  Ref<bay::InputManager> inputManager;
  Vec3 targetPos{0};  ///< Where a click in the strategy or role-playing view sends it.

  void OnStart();
  /// A click's waypoint lives from the rig's frame update to the next one; a frame with no physics step in
  /// between would lose it, so each frame, after the rig, takes it as the target too.
  void OnLateFrame();
  void OnPhysicsStep();

 private:
  /// The chosen stand-in, in a view that walks to clicked points, with the controls ready.
  bool TakesClicks() const;
  void TakeWaypoint();
  void ThirdPersonControl();
  /// Takes a clicked point as the target and walks there.
  void WalkToTarget();
};

/// Handlers of the debug panel: infinite health and kill.
class PlayerHealthInfinite : public Component {
 public:
  Ref<SceneObject> HealthInfiniteButton;
  int healthForAdd = 1000000;
  Ref<bay::Player> player;
  Key healthInfiniteKey = Key::KeypadMinus;
  int expForAdd = 1000000;

  void AddHealth();
  void KillPlayer();
  /// Only fetches the player.
  void AddExperience();
  void OnDebugGui();

 private:
  bay::Player* FetchPlayer();
};

/// Kills the player when its key goes down.
class PlayerKiller : public Component {
 public:
  Ref<SceneObject> KillButton;
  Key KillKey = Key::KeypadMinus;

  void OnFrame();
  void KillPlayer();
};

/// Puts another character template in control, and back.
class PlayerSwitchTest : public Component {
 public:
  Ref<SceneObject> NewPlayerPref;
  bool testStart = false;

  void StartTest();
  void StopTest();
  void OnDebugGui();
};

/// Tells whether a physics step falls in the same rendered frame as the last call, counting the steps.
class OneFrameFixedUpdate {
 public:
  /// True (and one more step counted) in the same frame as the last call; otherwise starts a new count at 1.
  bool IsSameFrameCountFrame();
  /// As above, without counting.
  bool IsSameFrame();
  int FixedCounts() const { return _fixedCounts; }

 private:
  int64_t _prevFrame = -1;
  int _fixedCounts = 1;
};

}  // namespace bay
