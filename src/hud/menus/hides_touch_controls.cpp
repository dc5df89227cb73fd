/*
 * Finds the on-screen controls through their manager and switches their whole canvas off and on
 * with this component. The two static lookups keep no state and search the scene afresh on each
 * call, so other panels can use them too.
 */
#include "hud/menus/hides_touch_controls.h"

#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/touch/touch_widgets.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace bay {

Canvas* HidesTouchControls::ControlsCanvas() {
  ControlsPanelManager* controls = ControlsPanelManager::Instance();
  // Climbs from the manager's object through its parents to the nearest canvas; with no manager
  // the loop never starts and the result is null.
  for (SceneObject* o = controls ? &controls->Owner() : nullptr; o; o = o->Parent())
    if (Canvas* c = o->Get<Canvas>()) return c;
  return nullptr;
}

std::vector<SceneObject*> HidesTouchControls::DrawnControls() {
  std::vector<SceneObject*> out;
  Canvas* canvas = ControlsCanvas();
  if (!canvas) return out;
  SceneObject& root = canvas->Owner();
  std::vector<VirtualButton*> buttons;
  root.GetAllInChildren<VirtualButton>(buttons);
  for (VirtualButton* b : buttons) out.push_back(&b->Owner());
  std::vector<JoyPad*> pads;
  root.GetAllInChildren<JoyPad>(pads);
  for (JoyPad* p : pads) out.push_back(&p->Owner());
  std::vector<Joystick*> sticks;
  root.GetAllInChildren<Joystick>(sticks);
  // A stick is listed by its base object, not its own, and only when it has a base and a static
  // position.
  for (Joystick* s : sticks)
    if (SceneObject* base = s->Base.Get(); base && s->StaticPosition) out.push_back(base);
  std::vector<Wheel*> wheels;
  root.GetAllInChildren<Wheel>(wheels);
  for (Wheel* w : wheels) out.push_back(&w->Owner());
  return out;
}

void HidesTouchControls::OnEnable() {
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(false);
}

void HidesTouchControls::OnDisable() {
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(true);
}

}  // namespace bay
