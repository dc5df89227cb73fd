#pragma once

namespace bay {

/// A button that the device's back key also clicks. Only the global switch exists so far.
class BackButton {
 public:
  static inline bool BackButtonsActive = true;  ///< Back keys click their buttons only while set.
};

}  // namespace bay
