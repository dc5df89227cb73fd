#pragma once

#include <string>
#include <string_view>

namespace bay {

/// The facade of the ad services. Only the medium-rectangle placement state exists so far.
class AdsManager {
 public:
  static void ShowMrec(std::string_view placement) {
    mrecShown = true;
    mrecPlacement = placement;
  }
  static void HideMrec() { mrecShown = false; }
  static bool MrecShown() { return mrecShown; }
  static const std::string& MrecPlacement() { return mrecPlacement; }

 private:
  static inline bool mrecShown = false;
  static inline std::string mrecPlacement;
};

}  // namespace bay
