#pragma once

#include "platform/core/component.h"
#include "platform/storage/preferences.h"

namespace bay {

/// A button that wipes the whole preferences store (the next store saves the wipe).
class ClearPrefsButton : public Component {
 public:
  void Click() { Preferences::DeleteAll(); }
};

}  // namespace bay
