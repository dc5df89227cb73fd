#pragma once

#include "platform/core/component.h"
#include "platform/storage/preferences.h"
#include "platform/ui/debug_gui.h"

namespace bay {

/// A button that wipes the whole preferences store (the next store saves the wipe). The debug windows carry it,
/// under "Saved data".
class ClearPrefsButton : public Component {
 public:
  void Click() { Preferences::DeleteAll(); }

  void OnDebugGui() {
    if (Gui::Begin("Debug tools") && Gui::CollapsingHeader("Saved data")) {
      Gui::Text("Wipes every stored value; a relaunch starts as a first launch.");
      if (Gui::Button("Clear all saved data")) Click();
    }
    Gui::End();
  }
};

}  // namespace bay
