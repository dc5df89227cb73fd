#pragma once
/// Classes the device by its system version and three hardware thresholds (system memory, graphics memory,
/// battery) from a device-settings JSON text, and writes the ad switches and the interstitial delay of its tier
/// into the ad flags. Runs once per launch when the ad controller starts.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class JsonValue;

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
  Any = 0,
  Android_5_0 = 1,
  Android_5_1 = 2,
  Android_6_0 = 3,
  Android_7_0 = 4,
  Android_7_1 = 5,
  Android_8_0 = 6,
  Android_8_1 = 7,
  Android_9_0 = 8,
  Android_10 = 9,
  Android_11 = 10,
  Android_12 = 11
};
enum class IOSOS { Any = 0, IOS_11 = 1, IOS_12 = 2, IOS_13 = 3, IOS_14 = 4, IOS_15 = 5, IOS_16 = 6 };

struct DeviceLowMemorySettings {
  bool lowEndDevice = false;
  bool limitAds = false;
};

struct DeviceHardwareSettings {
  int threshold_SystemMemory = 2048;  ///< MB; at or below is low.
  DeviceLowMemorySettings onLowMemorySettings;
  int threshold_GraphicsMemory = 512;  ///< MB.
  DeviceLowMemorySettings onlowGraphicsMemorySettings;
  int threshold_BatteryLevel = 0;  ///< Percent; replaced by the entry's own on reading.
  DeviceLowMemorySettings onLowBatterySettings;
};

struct AdsControl {
  int AdDelay = 0;  ///< Seconds.
  int firstAppOpenAdSession = 0;
  bool showAppOpenAfterEveryAd = false;
  bool banner = false, adaptiveBanner = false, native = false, staticAd = false, interstitialAd = false,
       RewardedAd = false, RewardedInterstitialAd = false, ApplovinAppOpenAd = false, AdmobAppOpenAd = false;
};

struct AndroidDevice {
  AndroidOS os = AndroidOS::Any;
  DeviceHardwareSettings deviceHardware;
};

struct IOSDevice {
  IOSOS os = IOSOS::Any;
  DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
  DeviceType platform = DeviceType::Android;
  std::vector<AndroidDevice> androidSettings;
  std::vector<IOSDevice> iosSettings;
  AdsControl allDevicesSettings, lowEndDeviceSettings, limitadsettings, lowMemorySettings;
};

struct LowEndDevicesRoot {
  std::vector<std::string> Devices{"Vivo 2007", "OPPO CPH1853"};
};

/// The authored settings template.
struct AdsSettings {
  DeviceSettings deviceSettings;
  LowEndDevicesRoot lowEndDevices;

  /// The JSON text, platform and OS as member names; `withAllDevices` false leaves that block out.
  static std::string SaveJson(const DeviceSettings& settings, bool withAllDevices = true);
  static std::string SaveLowEndJson(const LowEndDevicesRoot& devices);
};

class DeviceSettingsManager : public Component {
 public:
  AdsSettings _adsSettingsPrefab;
  std::optional<AdsSettings> _adsSettings;
  std::string deviceSettingsJson;
  std::optional<AndroidDevice> currentAndroidDevice;
  std::optional<IOSDevice> currentIosDevice;
  LowEndDevicesRoot lowendDevices;
  bool showProperity = false, lowEndDeviceSettings = false, LimitAdsDeviceSettings = false,
       LowMemoryAdsSettings = false, ShowBanner = false, ShowNativeBanner = false, ShowStatic = false,
       ShowInterstitial = false, ShowRewarded = false, ShowRewardedInterstitial = false, showAppOpenAd = false;

  void ApplyDeviceSettings();
  void CheckDevice();
  void SetAdsControl(const DeviceLowMemorySettings& marks);
  void ApplyAllAdsSettings();
  void ApplyDeviceModelSettings(const std::string& json);
  void ApplyLowMemorySettings();
  void ShowReadOnlyProperties();
  static std::string GetAndroidOSName(AndroidOS os);
  /// Reads a device-settings text; a malformed entry or text is logged and skipped. None when no record results.
  static std::optional<DeviceSettings> Parse(const std::string& text);
  std::optional<DeviceSettings> GetJsonText(const std::string& text);

  bool HasAdsSettings() const { return _adsSettings.has_value(); }
  std::string DeviceSettingsJsonOfCopy() const;
  std::string LowEndDevicesJsonOfCopy() const;

 private:
  void RunHardwareTests(const AndroidDevice& entry, bool countsAsTier, bool& tierFound);
};

}  // namespace bay
