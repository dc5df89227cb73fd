#include "hud/menus/hides_touch_controls.h"

#include "camera_input/controls/controls_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace bay {

Canvas* HidesTouchControls::ControlsCanvas() {
  ControlsPanelManager* controls = ControlsPanelManager::Instance();
  for (SceneObject* o = controls ? &controls->Owner() : nullptr; o; o = o->Parent())
    if (Canvas* c = o->Get<Canvas>()) return c;
  return nullptr;
}

void HidesTouchControls::OnEnable() {
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(false);
}

void HidesTouchControls::OnDisable() {
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(true);
}

}  // namespace bay
