#pragma once
/// Keeps exactly one panel of a screen open: opening one clears the old panel's "Open" flag and hides it, then
/// shows the new one with "Open" set; a switch toggles between a panel and the first one.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;

class MenuPanelManager : public Component {
 public:
  static constexpr const char* AnimKey = "Open";

  Ref<SceneObject> FirstOpen;  ///< The panel open at start (an object with an animator with bool "Open").

  /// Opens `FirstOpen` on the first frame unless a panel was opened before.
  void OnStart();
  /// Opens a panel and closes the current one; the current panel again changes nothing and plays no click.
  void OpenPanel(SceneObject& panel);
  void OpenPanel(SceneObject* panel);
  /// Toggles between a panel and `FirstOpen`, leaving "Open" false on the panel it shows.
  void SwitchPanel(SceneObject* panel);
  SceneObject* CurrentPanel() const { return currentPanelAnimator.Get(); }
  SceneObject* GetCurrentPanel() const { return currentPanelAnimator.Get(); }
  /// Clears the saved progress but keeps the system settings.
  void ResetSaves();
  void ExitApplication();
  /// How many times the click sound was asked for (a change of panel).
  int Clicks() const { return clicks; }

 private:
  void CloseCurrent();
  void Click();
  Ref<SceneObject> currentPanelAnimator;
  int clicks = 0;
};

}  // namespace bay
