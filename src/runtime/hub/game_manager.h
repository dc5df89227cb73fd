#pragma once

namespace bay {

/// The gameplay scene's hub. Only its debug switch exists so far.
class GameManager {
 public:
  static inline bool ShowDebugs = false;  ///< Lets managers log their debug reports.
  /// False exactly while the on-foot camera mode is the current one.
  static inline bool playerIsDriving = false;
};

}  // namespace bay
