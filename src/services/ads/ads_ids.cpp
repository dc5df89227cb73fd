/*
 * Each getter asks ServicesSettings::Current() again and returns its own string, so nothing is
 * cached here; a caller that needs one id for a series of calls can hold the result, as
 * SetupBanner does.
 */
#include "services/ads/ads_ids.h"

#include "services/device/services_settings.h"

namespace bay {

std::string AdsIds::SDKKey() { return ServicesSettings::Current().sdkKey; }
std::string AdsIds::InterstitialAdUnitId() { return ServicesSettings::Current().interstitialAdUnitId; }
std::string AdsIds::RewardedAdUnitId() { return ServicesSettings::Current().rewardedAdUnitId; }
std::string AdsIds::BannerAdUnitId() { return ServicesSettings::Current().bannerAdUnitId; }
std::string AdsIds::MRECBannerAdUnitId() { return ServicesSettings::Current().mrecAdUnitId; }
std::string AdsIds::AppOpenAdUnitId_MAX() { return ServicesSettings::Current().appOpenAdUnitId; }
std::string AdsIds::TenjinKey() { return ServicesSettings::Current().tenjinKey; }

}  // namespace bay
