#pragma once
/// Shows one HUD panel of a group at a time. This is the part the control panels use: the first panel to open and
/// the switch, which clears the old panel's "Open" flag and hides it, then shows the new one with "Open" set.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;

class MenuPanelManager : public Component {
 public:
  Ref<SceneObject> FirstOpen;  ///< The panel open at start (an object with an animator with bool "Open").

  void OpenPanel(SceneObject& panel);
  SceneObject* CurrentPanel() const { return current.Get(); }

 private:
  Ref<SceneObject> current;
};

}  // namespace bay
