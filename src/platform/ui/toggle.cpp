/*
 * Flips a value on click, shows it through the alpha of a mark, and lets a group switch the other
 * members off. Active toggles register with their group, and one that turns on calls
 * NotifyToggleOn, which calls Set on the others.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"

namespace bay {

ToggleGroup* Toggle::Group() const { return group.Get(); }

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.Get()) old->Unregister(*this);
  group = g;
  // An inactive toggle only remembers the group and registers in OnEnable.
  if (g && IsActiveAndEnabled()) {
    g->Register(*this);
    if (isOn) g->NotifyToggleOn(*this, true);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn) return;
  ToggleGroup* g = group.Get();
  // Stored before the group is told, so listeners of the toggles switched off already see this one
  // on.
  isOn = on;
  if (g && on && IsActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
  ShowValue();
  if (notify) onValueChanged.Raise(isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  ToggleGroup* g = group.Get();
  if (isOn && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) {
    g->Register(*this);
    if (isOn) g->NotifyToggleOn(*this, true);
  }
  ShowValue();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::ShowValue() {
  Graphic* g = graphic.Get();
  if (!g) return;
  // A mark drawn in layers (a fill with a tick on it) shows and goes whole.
  std::vector<Graphic*> layers;
  g->Owner().GetAllInChildren<Graphic>(layers, true);
  for (Graphic* layer : layers) layer->SetAlpha(isOn ? 1.0f : 0.0f);
}

void ToggleGroup::Register(Toggle& t) {
  for (auto& r : toggles)
    if (r.Get() == &t) return;
  toggles.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  // Also sweeps out refs that no longer hold a toggle.
  std::erase_if(toggles, [&](const Ref<Toggle>& r) { return r.Get() == &t || !r; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  // Walks a copy, because listeners raised by Set may register or unregister toggles and upset the
  // loop.
  for (auto t : std::vector<Ref<Toggle>>(toggles)) {
    Toggle* p = t.Get();
    if (p && p != &on && p->IsOn()) p->Set(false, notify);
  }
}

}  // namespace bay
