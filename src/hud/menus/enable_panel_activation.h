#pragma once
/// Runs one list when its object is shown and another when it is hidden, however that happens (a button, a back
/// key, a switch of panels).

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class EnablePanelActivation : public Component {
 public:
  Event<> enableEvent;
  Event<> disableEvent;

  void OnEnable() { enableEvent.Raise(); }
  void OnDisable() { disableEvent.Raise(); }
};

}  // namespace bay
