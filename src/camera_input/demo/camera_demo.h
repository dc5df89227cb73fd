#pragma once
/// The camera demo scene's own scripts: switching the camera mode together with its input preset, playing each
/// camera effect, and the help text of the current mode.

#include <string>
#include <vector>

#include "camera_input/effects/camera_effects.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace bay {

class DemoMain : public Component {
 public:
  Ref<SceneObject> Player;
  Vec2 effectsGUIPos{10, 10}, gameModesGUIPos{10, 10};
  bool displayEffects = true, showGameModes = true;

  void OnCreate();
  void OnStart();

  void SetupThirdPerson();
  void SetupFPS();
  void SetupRTS();
  void SetupRPG();
  void SetupOrbit();
  void SetupDead();
  void SetupDebug();
  void SetupLookAt();
  /// Creates and plays one effect by its menu name ("Earthquake", "Yes", ..., "Sprint"); false for another name.
  bool PlayEffect(const std::string& name);
  /// Shows or hides every view's look-at marker and the following views' dead-zone rings (the ring shows once a
  /// dead zone is set, for instance in the tuning window).
  void ToggleDebugMarks();

 private:
  bool debugMarks = false;
  /// Points the rig at the player, selects the preset and the mode, and stops every effect.
  void Setup(Modes::Type mode, int preset, bool lockCursor);
};

class Human;

/// Several characters under one parent: the one chosen is driven by the player and followed by the camera, the
/// others stand remote, their own input skipped.
class MultiplayerDemo : public Component {
 public:
  Ref<SceneObject> playersParent;
  Vec2 effectsGUIPos{10, 10}, gameModesGUIPos{10, 10};
  std::vector<Ref<Human>> players;
  Ref<Human> currentPlayer;
  bool switchPlayers = true, showGameModes = true;

  /// Collects the character of every child of `playersParent`; the first is driven, the others remote.
  void OnCreate();
  void OnStart();
  /// The menu's "Select Player " + index: that one is driven and followed. "Select None" (any index outside the
  /// list) leaves every character remote and the camera where it is.
  void SelectPlayer(int index);
};

/// An example of a character made and removed at run time: the camera follows the new one and restarts its mode.
class SpawnDespawn : public Component {
 public:
  Ref<SceneObject> CharacterControllerPrefab;
  Ref<SceneObject> CharacterControllerCurrent;
  Ref<CameraManager> cameraManager;
  Vec3 position{0};

  /// A copy of the template at `position`, followed by the camera; false when none was made.
  bool Spawn();
  /// Remembers where the character stood and removes it.
  void Despawn();
};

/// Drives the Custom preset from the mouse, as outside code would: each frame the slots start empty, then the wheel
/// zooms, the held left button pans with the pointer, and its release over the ground sets a waypoint there.
class TestCustomInput : public Component {
 public:
  static constexpr int kExecutionOrder = -60;  ///< Before the rig reads the slots.
  void OnFrame();
};

class HelpScreen : public Component {
 public:
  Vec2 guiPos{10, 10}, showLiveGUIPos{10, 10};
  Vec2 showLiveGUISize{400, 800};  ///< The first size of the tuning window, in points.
  bool show = true;
  bool showLiveGUI = false;
  /// Where the box is drawn; hidden while `show` is off, and while the debug windows show, so that the tuning window
  /// may open in its place.
  Ref<Text> Label;

  void OnFrame();
  void OnDebugGui();
  /// The box's text: the resurrect hint, or the common lines and those of the current camera mode.
  static std::string Show(bool dieInfo);

 private:
  int64_t debugFrame = -2;  ///< The last frame the debug windows were drawn in.
};

}  // namespace bay
