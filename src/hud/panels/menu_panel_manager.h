#pragma once
/// Keeps exactly one panel of a screen open: opening one closes the one before, and a switch toggles between a
/// panel and the first one.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class MenuPanelManager : public Component {
 public:
  static constexpr const char* AnimKey = "Open";

  Ref<SceneObject> FirstOpen;  ///< Opened on the first frame; a switch back returns to it.

  void OnStart();
  void OpenPanel(SceneObject* panel);
  void SwitchPanel(SceneObject* panel);
  SceneObject* GetCurrentPanel() const { return currentPanelAnimator.Get(); }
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
