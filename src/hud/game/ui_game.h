#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace bay {

/// The in-game HUD root. Only the callbacks run when leaving to the menu and when the pause panel opens, and the
/// achievement popup, exist so far.
class UIGame : public Component {
 public:
  static inline Event<> OnPausePanelOpen;
  static inline Event<> OnExitInMenu;

  /// The registered root, or nullptr.
  static UIGame* Instance() { return instance.Get(); }

  /// The achievement popup; children "Picture" (an image) and "AchevmentNameText" (a text).
  Ref<SceneObject> achievmentUI;

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  static inline Ref<UIGame> instance;
};

}  // namespace bay
