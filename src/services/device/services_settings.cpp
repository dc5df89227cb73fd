/*
 * Turns a JSON text into the one process-wide settings object. A load from a path reads the whole
 * file and passes it to the text parser, which checks the root and then copies known members one
 * by one into the shared instance. The helpers write only values of the right type and range, so
 * whatever is absent or refused keeps the value it had before the load. Unknown members are
 * ignored.
 */
#include "services/device/services_settings.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "runtime/profile/json_value.h"

namespace bay {

ServicesSettings& ServicesSettings::Current() {
  static ServicesSettings settings;
  return settings;
}

// Assigns over the same static object, so references taken from `Current()` stay valid and see the
// initial values again.
void ServicesSettings::Reset() { Current() = ServicesSettings{}; }

bool ServicesSettings::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str());
}

namespace {

void ReadText(const JsonValue& root, const char* name, std::string& out) {
  const JsonValue* v = root.Find(name);
  if (!v) return;
  if (v->IsString())
    out = v->AsString();
  else
    Log::Warning("services settings: \"{}\" is not a text; the default serves", name);
}

// The range is inclusive and is checked on the double before the cast, so the cast cannot overflow
// `T`. An integer target loses the fraction: a reachability of 1.7 passes 0..2 and is stored as 1.
template <class T>
void ReadNumber(const JsonValue& root, const char* name, T& out, double low, double high) {
  const JsonValue* v = root.Find(name);
  if (!v) return;
  if (v->IsNumber() && v->AsDouble() >= low && v->AsDouble() <= high)
    out = static_cast<T>(v->AsDouble());
  else
    Log::Warning("services settings: \"{}\" is not a number in [{}, {}]; the default serves", name, low, high);
}

}  // namespace

bool ServicesSettings::LoadText(const std::string& text) {
  JsonValue root;
  try {
    root = json::Parse(text);
  } catch (const std::exception& e) {
    Log::Warning("services settings are malformed ({}); the defaults serve", e.what());
    return false;
  }
  if (!root.IsObject()) {
    Log::Warning("services settings are not an object; the defaults serve");
    return false;
  }
  // Nothing has been written up to here, so a refused text leaves the settings untouched. From
  // here on members stand alone: a bad one is logged and skipped, the others still apply and the
  // load still returns true.
  ServicesSettings& s = Current();
  ReadText(root, "sdkKey", s.sdkKey);
  ReadText(root, "interstitialAdUnitId", s.interstitialAdUnitId);
  ReadText(root, "rewardedAdUnitId", s.rewardedAdUnitId);
  ReadText(root, "bannerAdUnitId", s.bannerAdUnitId);
  ReadText(root, "mrecAdUnitId", s.mrecAdUnitId);
  ReadText(root, "appOpenAdUnitId", s.appOpenAdUnitId);
  ReadText(root, "tenjinKey", s.tenjinKey);
  ReadText(root, "admobBannerId", s.admobBannerId);
  ReadText(root, "admobAppOpenId", s.admobAppOpenId);
  ReadText(root, "countryUrl", s.countryUrl);
  ReadNumber(root, "reachability", s.reachability, 0, 2);
  ReadNumber(root, "adLoadSeconds", s.adLoadSeconds, 0, 600);
  ReadNumber(root, "fullScreenSeconds", s.fullScreenSeconds, 0, 600);
  ReadNumber(root, "rewardedSeconds", s.rewardedSeconds, 0, 600);
  // The comparison is exact and case-sensitive; "live" is refused and `liveAds` stays as it was.
  if (const JsonValue* live = root.Find("adStatus")) {
    if (live->IsString() && (live->AsString() == "Live" || live->AsString() == "Test"))
      s.liveAds = live->AsString() == "Live";
    else
      Log::Warning("services settings: \"adStatus\" is neither \"Live\" nor \"Test\"; the default serves");
  }
  return true;
}

}  // namespace bay
