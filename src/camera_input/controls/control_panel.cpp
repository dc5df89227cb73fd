/*
 * Turns on-screen widgets on and off as control panels open and close, and moves the HUD from one
 * panel to another. `ControlsPanelManager` maps each kind to a panel, hides and closes the active
 * one, then shows and opens the next. The panels' own `OnOpen` and `OnClose` decide which sticks,
 * pads and buttons respond; vehicle panels with a get-out button reveal it after a delay.
 * `SubPanelsController` repeats the same switch one level down, by index. The panel map must be
 * filled by `SetUpPanels` before a switch can find anything.
 */
#include "camera_input/controls/control_panel.h"

#include <stdexcept>

#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/touch/touch_widgets.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

namespace {

// Switches the component itself, not its object; an empty reference is skipped, so a panel may
// leave a widget unassigned.
template <class T>
void Enable(const Ref<T>& widget, bool on) {
  if (T* w = widget.Get()) w->SetEnabled(on);
}

// The aim pad goes off in both directions: opening gives aim off, look on, move on; closing gives
// all three off.
void SetCharacterWidgets(const Ref<JoyPad>& aim, const Ref<TouchPad>& look, const Ref<Joystick>& move, bool open) {
  Enable(aim, false);
  Enable(look, open);
  Enable(move, open);
}

void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.Get()) p->SetActive(on);
}

}  // namespace

void CharacterControlPanel::OnOpen() { SetCharacterWidgets(AimJoystick, RotatePad, MoveJoystick, true); }
void CharacterControlPanel::OnClose() { SetCharacterWidgets(AimJoystick, RotatePad, MoveJoystick, false); }
// `SubCharacterPanel` derives from `SubPanel`, not from `CharacterControlPanel`, so the two share
// their behaviour through the helper instead of inheritance.
void SubCharacterPanel::OnOpen() { SetCharacterWidgets(AimJoystick, RotatePad, MoveJoystick, true); }
void SubCharacterPanel::OnClose() { SetCharacterWidgets(AimJoystick, RotatePad, MoveJoystick, false); }

CarControlPanel* CarControlPanel::Instance() {
  // A car boarded behind a fade, with the controls hidden, would otherwise never get the readout.
  if (!instance) instance = Ref<CarControlPanel>(SceneObject::FindOfType<CarControlPanel>(true));
  return instance.Get();
}

namespace {
/// Every stick and pad below `panel`, inactive ones included.
void EnableSticksBelow(SceneObject& panel, bool enabled) {
  std::vector<Joystick*> sticks;
  std::vector<JoyPad*> pads;
  // The children are collected again on each open and close, so widgets added below the panel in
  // the meantime are covered.
  panel.GetAllInChildren(sticks, true);
  panel.GetAllInChildren(pads, true);
  for (Joystick* s : sticks) s->SetEnabled(enabled);
  for (JoyPad* p : pads) p->SetEnabled(enabled);
}
}  // namespace

void CarControlPanel::OnOpen() { EnableSticksBelow(Owner(), true); }

void CarControlPanel::OnClose() { EnableSticksBelow(Owner(), false); }

void AnimalControlPanel::OnOpen() { EnableSticksBelow(Owner(), true); }

void AnimalControlPanel::OnClose() { EnableSticksBelow(Owner(), false); }

// `TankControlPanel` inherits this opening and closing unchanged.
void BikeControlPanel::OnOpen() {
  for (const Ref<Joystick>& s : Joysticks) Enable(s, true);
  Enable(ButtonManager, true);
  Invoke("DefferedGetOutButtonActivate", GetInAnimationLength, [this] { DefferedGetOutButtonActivate(); });
}

void BikeControlPanel::OnClose() {
  for (const Ref<Joystick>& s : Joysticks) Enable(s, false);
  Enable(ButtonManager, false);
  // Closing before the delay has run out must drop the pending call, or the get-out button would
  // appear on a closed panel. The string has to match the one given to `Invoke`.
  CancelInvoke("DefferedGetOutButtonActivate");
  ShowObject(GetOutButton, false);
}

void BikeControlPanel::DefferedGetOutButtonActivate() { ShowObject(GetOutButton, true); }

// Unlike `CarControlPanel::Instance`, this does not search the scene: the panel's `OnCreate` must
// have run first. Callers that can do without the panel use `TryInstance`.
HelicopterControlPanel& HelicopterControlPanel::Instance() {
  HelicopterControlPanel* p = instance.Get();
  if (!p) throw std::runtime_error("HelicopterControlPanel is not initialized");
  return *p;
}

// The get-out button is hidden whatever `status` is: on closing because the panel is done, on
// opening because it must wait for the delayed call.
void HelicopterControlPanel::SetComponentActiveStatus(bool status) {
  Enable(AimJoystick, false);
  ShowObject(GetOutButton, false);
  Enable(RotatePad, status);
  Enable(MoveJoystick, status);
}

void HelicopterControlPanel::OnOpen() {
  SetComponentActiveStatus(true);
  Invoke("DefferedGetOutButtonActivate", GetInAnimationLength, [this] { DefferedGetOutButtonActivate(); });
}

void HelicopterControlPanel::OnClose() {
  CancelInvoke("DefferedGetOutButtonActivate");
  SetComponentActiveStatus(false);
}

void HelicopterControlPanel::DefferedGetOutButtonActivate() { ShowObject(GetOutButton, true); }

MechControlPanel& MechControlPanel::Instance() {
  MechControlPanel* p = instance.Get();
  if (!p) throw std::runtime_error("MechControlPanel is not initialized");
  return *p;
}

void MechControlPanel::OnOpen() {
  Enable(AimJoystick, false);
  Enable(RotatePad, true);
  Enable(MoveJoystick, true);
  Invoke("DefferedGetOutButtonActivate", GetInAnimationLength, [this] { DefferedGetOutButtonActivate(); });
}

// Also hides the quarter-turn buttons, which `OnOpen` does not bring back;
// `EnableToSideRotationButtons` has to be called again after each opening.
void MechControlPanel::OnClose() {
  CancelInvoke("DefferedGetOutButtonActivate");
  Enable(AimJoystick, false);
  Enable(RotatePad, false);
  Enable(MoveJoystick, false);
  ShowObject(GetOutButton, false);
  ShowObject(RotateRight, false);
  ShowObject(RotateLeft, false);
}

void MechControlPanel::EnableToSideRotationButtons() {
  ShowObject(RotateLeft, true);
  ShowObject(RotateRight, true);
}

void MechControlPanel::DefferedGetOutButtonActivate() { ShowObject(GetOutButton, true); }

// A null object, or one without a `ControlPanel`, is passed over, so a sub-panel may be plain
// graphics.
void SubPanelsController::CheckControlPanel(SceneObject* panel, bool open) {
  if (!panel) return;
  if (ControlPanel* p = panel->Get<ControlPanel>()) {
    if (open) {
      p->OnOpen();
    } else {
      p->OnClose();
    }
  }
}

// With two sub-panels and 0 current, index 1 switches, while 0, -1 and 2 return without any
// change.
void SubPanelsController::OnOpen(int index) {
  if (index == currentPanelIndex || index < 0 || index >= static_cast<int>(ControlPanels.size())) return;
  // The current index is a public field and may lie outside the list; then nothing is closed and
  // only the new sub-panel opens.
  SceneObject* current = currentPanelIndex >= 0 && currentPanelIndex < static_cast<int>(ControlPanels.size())
                             ? ControlPanels[currentPanelIndex].Get()
                             : nullptr;
  if (current) current->SetActive(false);
  CheckControlPanel(current, false);
  SceneObject* next = ControlPanels[index].Get();
  if (next) next->SetActive(true);
  CheckControlPanel(next, true);
  currentPanelIndex = index;
}

// ---- ControlsPanelManager ----

ControlsPanelManager* ControlsPanelManager::Instance() {
  if (ControlsPanelManager* m = instance.Get()) return m;
  if (SceneObject* o = SceneObject::Find(kScenePath, true)) return o->Get<ControlsPanelManager>();
  return nullptr;
}

void ControlsPanelManager::OnCreate() {
  instance = Ref<ControlsPanelManager>(this);
  SetUpPanels();
  // `FindFirstPanel` throws instead of returning null, which is why the result is used unchecked.
  ControlPanel* first = FindFirstPanel();
  activePanel = Ref<ControlPanel>(first);
  first->OnOpen();
}

// Follows `FirstOpen` from switcher to switcher until an object carries a `ControlPanel`. If the
// controls object opens a group that has only a `MenuPanelManager`, the search goes on with that
// group's own `FirstOpen`. The chain must not lead back to itself.
ControlPanel* ControlsPanelManager::FindFirstPanel() {
  SceneObject* at = &Owner();
  while (true) {
    MenuPanelManager* m = at->Get<MenuPanelManager>();
    SceneObject* firstOpen = m ? m->FirstOpen.Get() : nullptr;
    if (!firstOpen) {
      Log::Info("controls: {} has no control panel and no panel switcher", at->Name());
      throw std::invalid_argument("Can't find ControlPanel component or MenuPanelManager");
    }
    if (ControlPanel* p = firstOpen->Get<ControlPanel>()) return p;
    at = firstOpen;
  }
}

void ControlsPanelManager::SetUpPanels() {
  panels.clear();
  std::vector<ControlPanel*> found;
  Owner().GetAllInChildren(found, true);
  // Sub-panels are skipped before the duplicate check, so they cannot occupy a kind. Of two panels
  // with the same kind, the first one found stays.
  for (ControlPanel* p : found) {
    if (p->IsSubPanel()) continue;
    if (panels.count(p->GetPanelType())) {
      Log::Error("controls: two panels of kind {}", static_cast<int>(p->GetPanelType()));
      continue;
    }
    panels[p->GetPanelType()] = Ref<ControlPanel>(p);
  }
}

void ControlsPanelManager::SwitchPanel(ControlsType type) {
  // `find` is used because `operator[]` would insert an empty entry for an unknown kind. A failed
  // lookup leaves the active panel as it is.
  auto it = panels.find(type);
  ControlPanel* next = it == panels.end() ? nullptr : it->second.Get();
  if (!next) {
    Log::Error("controls: no control panel of kind {}", static_cast<int>(type));
    return;
  }
  ControlPanel* active = activePanel.Get();
  // Hiding and showing the active panel would release the stick and buttons held through a sprint or an aim.
  if (next == active) return;
  if (active) {
    active->Owner().SetActive(false);
    active->OnClose();
  }
  // A panel that something showed before the switch had its widgets ask for axis names the old panel still held;
  // shown afresh, they take them now that the old one has let go.
  if (next->Owner().ActiveSelf()) next->Owner().SetActive(false);
  next->Owner().SetActive(true);
  if (!panelManager) panelManager = Ref<MenuPanelManager>(Get<MenuPanelManager>());
  if (MenuPanelManager* m = panelManager.Get()) m->OpenPanel(next->Owner());
  next->OnOpen();
  activePanel = Ref<ControlPanel>(next);
}

// Once the switch has put the requested panel in `activePanel`, the index goes to it if it is a
// `SubPanelsController`. If that panel was already active, only the sub-panel changes.
void ControlsPanelManager::SwitchSubPanel(ControlsType type, int subPanelIndex) {
  SwitchPanel(type);
  if (auto* sub = dynamic_cast<SubPanelsController*>(activePanel.Get())) sub->OnOpen(subPanelIndex);
}

// Rebuilds the map first, so panels added since the last scan are found. It shows nothing; the
// result is nullptr for a kind without a panel.
SceneObject* ControlsPanelManager::GetControlPanel(ControlsType type) {
  SetUpPanels();
  auto it = panels.find(type);
  return it != panels.end() && it->second ? &it->second->Owner() : nullptr;
}

}  // namespace bay
