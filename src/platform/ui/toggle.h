#pragma once
/// An on/off widget, alone or in a group where at most one is on. Setting it from code raises its change event
/// only on a real change; `SetIsOnWithoutNotify` raises none.

#include <vector>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bay {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  ///< The check mark, shown while on, with the graphics drawn on it.
  Event<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* Group() const;
  void SetGroup(ToggleGroup* group);

  uint32_t PointerEvents() const override { return Selectable::PointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEvent& e) override;
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  /// Host side: shows the check mark for the current value.
  void ShowValue();

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn = true;
  Ref<ToggleGroup> group;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  ///< False: clicking the toggle that is on keeps it on.

  /// Host side.
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  void NotifyToggleOn(Toggle& t, bool notify);

 private:
  std::vector<Ref<Toggle>> toggles;
};

}  // namespace bay
