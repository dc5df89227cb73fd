#pragma once
/// The ad unit ids and SDK keys, read from the deployment settings rather than written into the code. An empty
/// id switches its format off. The two keys are secrets: nothing logs them.

#include <string>

namespace bay {

class AdsIds {
 public:
  static std::string SDKKey();
  static std::string InterstitialAdUnitId();
  static std::string RewardedAdUnitId();
  static std::string BannerAdUnitId();
  static std::string MRECBannerAdUnitId();
  static std::string AppOpenAdUnitId_MAX();
  static std::string TenjinKey();
};

}  // namespace bay
