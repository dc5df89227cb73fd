#pragma once

#include "economy/shop/shop_dialog_panel.h"

namespace bay {

/// A super-power slot button: an active-ability slot, or a passive one.
class DialogSuperpowerSlotHelper : public DialogSlotHelper {
 public:
  bool Active = false;
};

}  // namespace bay
