#pragma once
/// The camera demo scene's own scripts: switching the camera mode together with its input preset, playing each
/// camera effect, and the help text of the current mode.

#include <string>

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
  void SetupEmpty();
  /// Creates and plays one effect by its menu name ("Earthquake", "Yes", ..., "Sprint"); false for another name.
  bool PlayEffect(const std::string& name);

 private:
  /// Points the rig at the player, selects the preset and the mode, and stops every effect.
  void Setup(Modes::Type mode, int preset, bool lockCursor);
};

class HelpScreen : public Component {
 public:
  Vec2 guiPos{10, 10}, showLiveGUIPos{10, 10};
  bool show = true;
  bool showLiveGUI = false;
  Ref<Text> Label;  ///< Where the box is drawn; hidden while `show` is off.

  void OnFrame();
  /// The box's text: the resurrect hint, or the common lines and those of the current camera mode.
  static std::string Show(bool dieInfo);
};

}  // namespace bay
