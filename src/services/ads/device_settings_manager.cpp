/*
 * Turns a JSON description of device tiers into the global ad switches in AdConstants. Parse
 * builds the settings, CheckDevice compares the running device with the Android entries, and each
 * low reading passes its marks to SetAdsControl, which copies a tier block into the switches. The
 * marks live in AdConstants and add up across calls, and a later block overwrites an earlier one,
 * so the order of the steps decides the result. The model list and the low-memory call feed the
 * same switches, and the writers at the top mirror the readers key by key.
 */
#include "services/ads/device_settings_manager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/log.h"
#include "platform/system/system_info.h"
#include "runtime/profile/json_value.h"
#include "services/analytics/ad_constants.h"

namespace bay {

namespace {

// The position in the table is the enum value: EnumOf casts an index to the enum and WriteEntries
// indexes with it. New names must therefore keep the order of the enum, with "Any" at 0.
constexpr std::array<const char*, 12> kAndroidNames = {"Any",         "Android_5_0", "Android_5_1", "Android_6_0",
                                                       "Android_7_0", "Android_7_1", "Android_8_0", "Android_8_1",
                                                       "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr std::array<const char*, 7> kIosNames = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};
constexpr std::array<const char*, 2> kPlatformNames = {"Android", "Ios"};
constexpr float kPercent = 100;

/// A member name (exact case) or its number; -1 when neither.
template <size_t N>
int EnumOf(const JsonValue& v, const std::array<const char*, N>& names) {
  if (v.IsString()) {
    for (size_t i = 0; i < N; ++i)
      if (v.AsString() == names[i]) return static_cast<int>(i);
    // A number written as text is accepted, as the record reader does.
    const std::string& s = v.AsString();
    // The test for emptiness is needed because all_of is true for an empty range, and stoi throws
    // on an empty string.
    if (!s.empty() &&
        std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      // Nine digits are at most 999999999, which fits an int, so stoi cannot overflow. With the
      // twelve Android names, "3" gives 3 (Android_6_0) while "12" is out of range and gives -1.
      int n = std::stoi(s.substr(0, 9));
      return n < static_cast<int>(N) ? n : -1;
    }
    return -1;
  }
  if (v.IsNumber()) {
    double d = v.AsDouble();
    // The range is checked before the cast, since casting a double that does not fit an int is
    // undefined. 3.0 gives 3; 2.5 gives -1 because it is not whole.
    return d >= 0 && d < static_cast<double>(N) && d == static_cast<int>(d) ? static_cast<int>(d) : -1;
  }
  return -1;
}

// Strict about the type: a 1 or the text "true" is not a boolean and yields the fallback.
bool ReadBool(const JsonValue& o, const char* name, bool fallback) {
  const JsonValue* v = o.Find(name);
  return v && v->IsBool() ? v->AsBool() : fallback;
}

int ReadInt(const JsonValue& o, const char* name, int fallback) {
  const JsonValue* v = o.Find(name);
  if (!v || !v->IsNumber()) return fallback;
  double d = v->AsDouble();
  // Out-of-range numbers give the fallback instead of an undefined cast. A fraction is cut off, so
  // 20.7 becomes 20.
  return d >= -2147483648.0 && d <= 2147483647.0 ? static_cast<int>(d) : fallback;
}

DeviceLowMemorySettings ReadMarks(const JsonValue* o) {
  DeviceLowMemorySettings m;
  if (!o || !o->IsObject()) return m;
  m.lowEndDevice = ReadBool(*o, "lowEndDevice", false);
  m.limitAds = ReadBool(*o, "limitAds", false);
  return m;
}

// Thresholds that are missing or of the wrong type keep the defaults of the struct, while missing
// marks read as false.
DeviceHardwareSettings ReadHardware(const JsonValue* o) {
  DeviceHardwareSettings h;
  if (!o || !o->IsObject()) return h;
  h.threshold_SystemMemory = ReadInt(*o, "threshold_SystemMemory", h.threshold_SystemMemory);
  h.onLowMemorySettings = ReadMarks(o->Find("onLowMemorySettings"));
  h.threshold_GraphicsMemory = ReadInt(*o, "threshold_GraphicsMemory", h.threshold_GraphicsMemory);
  h.onlowGraphicsMemorySettings = ReadMarks(o->Find("onlowGraphicsMemorySettings"));
  h.threshold_BatteryLevel = ReadInt(*o, "threshold_BatteryLevel", h.threshold_BatteryLevel);
  h.onLowBatterySettings = ReadMarks(o->Find("onLowBatterySettings"));
  return h;
}

// A missing block gives a default AdsControl. In a block that is present, a key left out reads as
// false or 0, so a partial block switches off the formats it does not name.
AdsControl ReadControl(const JsonValue* o) {
  AdsControl c;
  if (!o || !o->IsObject()) return c;
  c.AdDelay = ReadInt(*o, "AdDelay", 0);
  c.firstAppOpenAdSession = ReadInt(*o, "firstAppOpenAdSession", 0);
  c.showAppOpenAfterEveryAd = ReadBool(*o, "showAppOpenAfterEveryAd", false);
  c.banner = ReadBool(*o, "banner", false);
  c.adaptiveBanner = ReadBool(*o, "adaptiveBanner", false);
  c.native = ReadBool(*o, "native", false);
  c.staticAd = ReadBool(*o, "staticAd", false);
  c.interstitialAd = ReadBool(*o, "interstitialAd", false);
  c.RewardedAd = ReadBool(*o, "RewardedAd", false);
  c.RewardedInterstitialAd = ReadBool(*o, "RewardedInterstitialAd", false);
  c.ApplovinAppOpenAd = ReadBool(*o, "ApplovinAppOpenAd", false);
  c.AdmobAppOpenAd = ReadBool(*o, "AdmobAppOpenAd", false);
  return c;
}

constexpr int kEntryBatteryDefault = 20;

// Keeps the order of the list, which matters to CheckDevice, where later entries overwrite earlier
// ones. A bad entry costs only itself; a missing list gives an empty vector.
template <class Device, size_t N>
std::vector<Device> ReadEntries(const JsonValue* list, const std::array<const char*, N>& names, const char* what) {
  std::vector<Device> out;
  if (!list || !list->IsArray()) return out;
  for (auto& e : list->Items()) {
    if (!e.IsObject()) {
      Log::Warning("device settings: a {} entry is not an object; it is skipped", what);
      continue;
    }
    const JsonValue* os = e.Find("os");
    // An entry without "os" gets 0, the "Any" entry; one with an unreadable "os" gets -1 and is
    // dropped, so that a typing error does not turn it into a rule for all versions.
    int value = os ? EnumOf(*os, names) : 0;
    if (value < 0) {
      Log::Warning("device settings: unknown {} os \"{}\"; the entry is skipped", what,
                   os->IsString() ? os->AsString() : json::Write(*os));
      continue;
    }
    Device d;
    d.os = static_cast<decltype(d.os)>(value);
    d.deviceHardware = ReadHardware(e.Find("deviceHardware"));
    // The battery threshold beside "os" wins over the one inside "deviceHardware", and becomes 20
    // when it is absent. This has to follow ReadHardware, whose result replaces the whole struct.
    d.deviceHardware.threshold_BatteryLevel = ReadInt(e, "threshold_BatteryLevel", kEntryBatteryDefault);
    out.push_back(d);
  }
  return out;
}

/// The eight switches every block sets, the all-devices record included.
void ApplyShared(const AdsControl& c) {
  AdConstants::showBannerAd = c.banner;
  AdConstants::showNativeBannerAd = c.native;
  AdConstants::showStaticAd = c.staticAd;
  AdConstants::showInterstitialAd = c.interstitialAd;
  AdConstants::showRewardedAd = c.RewardedAd;
  AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
  AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
  AdConstants::adDelay = c.AdDelay;
}

/// A tier block: the shared switches plus the adaptive banner and the second app-open ad.
void Apply(const AdsControl& c) {
  ApplyShared(c);
  AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
  AdConstants::showAdmobAppOpen = c.AdmobAppOpenAd;
}

JsonValue WriteMarks(const DeviceLowMemorySettings& m) {
  return JsonValue::Object(
      {{"lowEndDevice", JsonValue::Bool(m.lowEndDevice)}, {"limitAds", JsonValue::Bool(m.limitAds)}});
}

JsonValue WriteHardware(const DeviceHardwareSettings& h) {
  return JsonValue::Object({{"threshold_SystemMemory", JsonValue::Integer(h.threshold_SystemMemory)},
                            {"onLowMemorySettings", WriteMarks(h.onLowMemorySettings)},
                            {"threshold_GraphicsMemory", JsonValue::Integer(h.threshold_GraphicsMemory)},
                            {"onlowGraphicsMemorySettings", WriteMarks(h.onlowGraphicsMemorySettings)},
                            {"threshold_BatteryLevel", JsonValue::Integer(h.threshold_BatteryLevel)},
                            {"onLowBatterySettings", WriteMarks(h.onLowBatterySettings)}});
}

// The keys must match those in ReadControl letter for letter: a renamed key would read back as
// false or 0 without a warning.
JsonValue WriteControl(const AdsControl& c) {
  return JsonValue::Object({{"AdDelay", JsonValue::Integer(c.AdDelay)},
                            {"firstAppOpenAdSession", JsonValue::Integer(c.firstAppOpenAdSession)},
                            {"showAppOpenAfterEveryAd", JsonValue::Bool(c.showAppOpenAfterEveryAd)},
                            {"banner", JsonValue::Bool(c.banner)},
                            {"adaptiveBanner", JsonValue::Bool(c.adaptiveBanner)},
                            {"native", JsonValue::Bool(c.native)},
                            {"staticAd", JsonValue::Bool(c.staticAd)},
                            {"interstitialAd", JsonValue::Bool(c.interstitialAd)},
                            {"RewardedAd", JsonValue::Bool(c.RewardedAd)},
                            {"RewardedInterstitialAd", JsonValue::Bool(c.RewardedInterstitialAd)},
                            {"ApplovinAppOpenAd", JsonValue::Bool(c.ApplovinAppOpenAd)},
                            {"AdmobAppOpenAd", JsonValue::Bool(c.AdmobAppOpenAd)}});
}

template <class Device, size_t N>
JsonValue WriteEntries(const std::vector<Device>& list, const std::array<const char*, N>& names) {
  JsonValue a = JsonValue::Array();
  for (auto& d : list) {
    int os = static_cast<int>(d.os);
    // A value outside the table is written as "Any" rather than read past its end. The battery
    // threshold goes out twice, in the hardware block and beside "os"; ReadEntries takes the
    // second, so it survives a round trip.
    a.Push(
        JsonValue::Object({{"os", JsonValue::String(os >= 0 && os < static_cast<int>(N) ? names[os] : "Any")},
                           {"deviceHardware", WriteHardware(d.deviceHardware)},
                           {"threshold_BatteryLevel", JsonValue::Integer(d.deviceHardware.threshold_BatteryLevel)}}));
  }
  return a;
}

}  // namespace

std::string AdsSettings::SaveJson(const DeviceSettings& s, bool withAllDevices) {
  JsonValue root = JsonValue::Object();
  // A platform value other than 1 is written as "Android", which keeps the index inside the table
  // of two.
  root.Add("platform", JsonValue::String(kPlatformNames[static_cast<int>(s.platform) == 1 ? 1 : 0]));
  root.Add("androidSettings", WriteEntries(s.androidSettings, kAndroidNames));
  root.Add("iosSettings", WriteEntries(s.iosSettings, kIosNames));
  // When the block is left out, Parse finds no "allDevicesSettings" and fills in a default
  // AdsControl, so such text does not carry the all-devices values.
  if (withAllDevices) root.Add("allDevicesSettings", WriteControl(s.allDevicesSettings));
  root.Add("lowEndDeviceSettings", WriteControl(s.lowEndDeviceSettings));
  root.Add("limitadsettings", WriteControl(s.limitadsettings));
  root.Add("lowMemorySettings", WriteControl(s.lowMemorySettings));
  std::string text = json::Write(root);
  Log::Debug("Json String: {}\n ============= Json Ends here ==============", text);
  return text;
}

std::string AdsSettings::SaveLowEndJson(const LowEndDevicesRoot& devices) {
  JsonValue list = JsonValue::Array();
  for (auto& d : devices.Devices) list.Push(JsonValue::String(d));
  return json::Write(JsonValue::Object({{"Devices", list}}));
}

// Gives nullopt only when the text is not JSON or its root is not an object. Missing or odd parts
// inside fall back to defaults, so a result does not mean that each block was present.
std::optional<DeviceSettings> DeviceSettingsManager::Parse(const std::string& text) {
  JsonValue root;
  try {
    root = json::Parse(text);
  } catch (const std::exception& e) {
    Log::Warning("device settings are malformed ({}); the flags stay", e.what());
    return std::nullopt;
  }
  if (!root.IsObject()) {
    Log::Warning("device settings are not an object; the flags stay");
    return std::nullopt;
  }
  DeviceSettings s;
  if (const JsonValue* p = root.Find("platform")) {
    int v = EnumOf(*p, kPlatformNames);
    if (v < 0)
      Log::Warning("device settings: unknown platform; Android is assumed");
    else
      s.platform = static_cast<DeviceType>(v);
  }
  s.androidSettings = ReadEntries<AndroidDevice>(root.Find("androidSettings"), kAndroidNames, "Android");
  s.iosSettings = ReadEntries<IOSDevice>(root.Find("iosSettings"), kIosNames, "iOS");
  s.allDevicesSettings = ReadControl(root.Find("allDevicesSettings"));
  s.lowEndDeviceSettings = ReadControl(root.Find("lowEndDeviceSettings"));
  s.limitadsettings = ReadControl(root.Find("limitadsettings"));
  s.lowMemorySettings = ReadControl(root.Find("lowMemorySettings"));
  return s;
}

// These strings are searched for inside the system's own description: "Android OS 5.0" is found in
// "Android OS 5.0.2". Any falls to the default and gives an empty string, which CheckDevice must
// skip, because an empty string is found in every text.
std::string DeviceSettingsManager::GetAndroidOSName(AndroidOS os) {
  switch (os) {
    case AndroidOS::Android_5_0:
      return "Android OS 5.0";
    case AndroidOS::Android_5_1:
      return "Android OS 5.1";
    case AndroidOS::Android_6_0:
      return "Android OS 6.0";
    case AndroidOS::Android_7_0:
      return "Android OS 7.0";
    case AndroidOS::Android_7_1:
      return "Android OS 7.1";
    case AndroidOS::Android_8_0:
      return "Android OS 8.0";
    case AndroidOS::Android_8_1:
      return "Android OS 8.1";
    case AndroidOS::Android_9_0:
      return "Android OS 9.0";
    case AndroidOS::Android_10:
      return "Android OS 10";
    case AndroidOS::Android_11:
      return "Android OS 11";
    case AndroidOS::Android_12:
      return "Android OS 12";
    default:
      return "";
  }
}

void DeviceSettingsManager::ApplyDeviceSettings() {
  // Starts again from the prefab, so changes from an earlier call are dropped before the text is
  // applied.
  _adsSettings = _adsSettingsPrefab;
  // With no text given, the prefab's settings are written out and read back, so both cases take
  // the same path through Parse. The text is kept, and a second call reads it instead of writing
  // it again.
  if (deviceSettingsJson.empty()) deviceSettingsJson = AdsSettings::SaveJson(_adsSettings->deviceSettings);
  std::optional<DeviceSettings> parsed = Parse(deviceSettingsJson);
  // Malformed text ends here, before CheckDevice, so the ad switches keep their values.
  if (!parsed) return;
  _adsSettings->deviceSettings = *parsed;
  CheckDevice();
}

// Only parses and logs; it touches neither the working copy nor the ad switches.
std::optional<DeviceSettings> DeviceSettingsManager::GetJsonText(const std::string& text) {
  std::optional<DeviceSettings> parsed = Parse(text);
  if (parsed && !parsed->androidSettings.empty())
    Log::Info("Device settings are: {}", GetAndroidOSName(parsed->androidSettings.front().os));
  return parsed;
}

// The three tests are independent, so one entry can apply its marks up to three times.
// countsAsTier is true for entries matched by version and false for the "Any" entries, which leave
// tierFound alone.
void DeviceSettingsManager::RunHardwareTests(const AndroidDevice& entry, bool countsAsTier, bool& tierFound) {
  const DeviceHardwareSettings& h = entry.deviceHardware;
  std::string name = GetAndroidOSName(entry.os);
  // The limit itself counts as low: with a threshold of 2048, a device reporting 2048 MB passes
  // the test.
  if (SystemInfo::SystemMemoryMb() <= h.threshold_SystemMemory) {
    Log::Info("{} is low on memory", name);
    SetAdsControl(h.onLowMemorySettings);
    if (countsAsTier) tierFound = true;
  }
  if (SystemInfo::GraphicsMemoryMb() <= h.threshold_GraphicsMemory) {
    Log::Info("{} is low on graphics memory", name);
    SetAdsControl(h.onlowGraphicsMemorySettings);
    if (countsAsTier) tierFound = true;
  }
  // The level is a fraction while the threshold is a percentage, hence the division: 20 becomes
  // 0.2, so 0.15 is low and 0.5 is not.
  float battery = SystemInfo::BatteryLevel();
  // An unknown level (-1) counts as low.
  if (battery <= static_cast<float>(h.threshold_BatteryLevel) / kPercent) {
    Log::Info("{} is low on battery", name);
    SetAdsControl(h.onLowBatterySettings);
    if (countsAsTier) tierFound = true;
  }
}

void DeviceSettingsManager::CheckDevice() {
  DeviceSettings& s = _adsSettings->deviceSettings;
  // Replaces whatever platform the text named; the checks below read androidSettings alone.
  s.platform = DeviceType::Android;
  if (!s.androidSettings.empty()) {
    bool tierFound = false;
    std::string system = SystemInfo::OperatingSystem();
    // The loop does not stop at a match. With several entries for one version each is tested, and
    // currentAndroidDevice ends up as the last of them.
    for (const AndroidDevice& entry : s.androidSettings) {
      std::string name = GetAndroidOSName(entry.os);
      if (name.empty() || system.find(name) == std::string::npos) continue;
      currentAndroidDevice = entry;
      Log::Info("{} detected", name);
      RunHardwareTests(entry, true, tierFound);
    }
    // "Any" entries are a fallback, used when no version entry had a low reading. A version that
    // matched but passed as healthy still gets here.
    if (!tierFound) {
      for (const AndroidDevice& entry : s.androidSettings) {
        if (entry.os != AndroidOS::Any) continue;
        currentAndroidDevice = entry;
        RunHardwareTests(entry, false, tierFound);
      }
    }
  }
  // The all-devices block is held back only when both marks are set. With just one of them, it
  // overwrites the shared switches that the tier block has set, and only the adaptive banner and
  // the second app-open ad keep their tier values.
  if (!(AdConstants::isLowEndDevice && AdConstants::limitAds)) ApplyAllAdsSettings();
  ShowReadOnlyProperties();
}

// Marks are raised here and not lowered, so one from an earlier call still counts: even a call
// with both marks false applies the blocks again. When both are set, the limit-ads block comes
// last and its values stand.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& marks) {
  if (marks.lowEndDevice) AdConstants::isLowEndDevice = true;
  if (marks.limitAds) AdConstants::limitAds = true;
  // The prefab serves as long as no working copy exists, so the model list can be applied before
  // ApplyDeviceSettings has run.
  const DeviceSettings& s = _adsSettings ? _adsSettings->deviceSettings : _adsSettingsPrefab.deviceSettings;
  if (AdConstants::isLowEndDevice) {
    Log::Info("========== Applying Low End Settings =============");
    Apply(s.lowEndDeviceSettings);
  }
  if (AdConstants::limitAds) {
    Log::Info("========== Applying limit Ads Settings =============");
    Apply(s.limitadsettings);
  }
}

void DeviceSettingsManager::ApplyAllAdsSettings() {
  Log::Info("applying all settings");
  const AdsControl& c =
      (_adsSettings ? _adsSettings->deviceSettings : _adsSettingsPrefab.deviceSettings).allDevicesSettings;
  // The adaptive banner and the second app-open ad keep what a tier block gave them.
  ApplyShared(c);
  Log::Info("applied all settings");
}

void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& text) {
  // The old list is dropped before parsing, so malformed text leaves an empty list, not the
  // previous one.
  lowendDevices = LowEndDevicesRoot{{}};
  try {
    JsonValue root = json::Parse(text);
    if (const JsonValue* list = root.IsObject() ? root.Find("Devices") : nullptr; list && list->IsArray())
      for (auto& d : list->Items())
        if (d.IsString()) lowendDevices.Devices.push_back(d.AsString());
  } catch (const std::exception& e) {
    Log::Warning("low-end model list is malformed: {}", e.what());
    return;
  }
  auto lower = [](std::string s) {
    // The cast to unsigned char is required: tolower is undefined for negative values other than
    // EOF, and a plain char may be negative.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string model = lower(SystemInfo::DeviceModel());
  Log::Info("device model {} against {}", SystemInfo::DeviceModel(), text);
  for (auto& d : lowendDevices.Devices) {
    // A listed name may be just a part of the model, in any case: "sm-a10" matches "samsung
    // SM-A105F".
    if (model.find(lower(d)) == std::string::npos) continue;
    Log::Info("{} falls in the low-end devices", SystemInfo::DeviceModel());
    // Raises the low-end mark only; limitAds stays as it was. The first match is enough, since
    // further ones would apply the same marks.
    SetAdsControl({true, false});
    return;
  }
}

// Overwrites the tier's switches without raising a mark, so a later SetAdsControl or CheckDevice
// can replace these values again.
void DeviceSettingsManager::ApplyLowMemorySettings() {
  const DeviceSettings& s = _adsSettings ? _adsSettings->deviceSettings : _adsSettingsPrefab.deviceSettings;
  Log::Info("========== Applying Low Memory Ads Settings =============");
  LowMemoryAdsSettings = true;
  Apply(s.lowMemorySettings);
}

// Copies the switches into members as a snapshot. They are refreshed at the end of CheckDevice,
// not when a switch changes, so after ApplyLowMemorySettings they show the earlier values until
// the next refresh.
void DeviceSettingsManager::ShowReadOnlyProperties() {
  showProperity = true;
  lowEndDeviceSettings = AdConstants::isLowEndDevice;
  LimitAdsDeviceSettings = AdConstants::limitAds;
  ShowBanner = AdConstants::showBannerAd;
  ShowNativeBanner = AdConstants::showNativeBannerAd;
  ShowStatic = AdConstants::showStaticAd;
  ShowInterstitial = AdConstants::showInterstitialAd;
  ShowRewarded = AdConstants::showRewardedAd;
  ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
  showAppOpenAd = AdConstants::showApplovinAppOpen;
  Log::Info(
      "<================ Current Ads Settings ================>\nIs Low End: {}\nIs Limit Ads: {}\nIs Low Memory Ads: "
      "{}\nShow Banner Ads: {}\nshow Native Banner Ad: {}\nShow Static Ad: {}\nShow Interstitial Ad: {}\nShow Rewarded "
      "Ad: {}\nShow Rewarded Interstitial Ad: {}\nShow App Open Ad: {}",
      lowEndDeviceSettings, LimitAdsDeviceSettings, LowMemoryAdsSettings, ShowBanner, ShowNativeBanner, ShowStatic,
      ShowInterstitial, ShowRewarded, ShowRewardedInterstitial, showAppOpenAd);
}

// Gives an empty string until ApplyDeviceSettings has made the working copy; after that it
// reflects the parsed text rather than the prefab.
std::string DeviceSettingsManager::DeviceSettingsJsonOfCopy() const {
  return _adsSettings ? AdsSettings::SaveJson(_adsSettings->deviceSettings) : "";
}

std::string DeviceSettingsManager::LowEndDevicesJsonOfCopy() const {
  return _adsSettings ? AdsSettings::SaveLowEndJson(_adsSettings->lowEndDevices) : "";
}

}  // namespace bay
