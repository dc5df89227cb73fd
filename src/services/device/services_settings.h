#pragma once
/// The deployment settings of the services: ad unit ids and keys (kept out of the code and never logged), the
/// country look-up address, the reachability the game sees and how the local ad stand-ins behave. Read from a JSON
/// file at boot; a malformed file or member is logged and the defaults serve.

#include <string>

namespace bay {

struct ServicesSettings {
  std::string sdkKey;  ///< Mediation account key; a secret.
  std::string interstitialAdUnitId = "offline-interstitial";
  std::string rewardedAdUnitId = "offline-rewarded";
  std::string bannerAdUnitId = "offline-banner";
  std::string mrecAdUnitId = "offline-mrec";
  std::string appOpenAdUnitId = "offline-appopen";
  std::string tenjinKey;  ///< Attribution key; a secret.
  std::string admobBannerId = "offline-network-banner";
  std::string admobAppOpenId = "offline-network-appopen";
  std::string countryUrl;          ///< Country look-up address; empty: no request leaves the machine.
  int reachability = 2;            ///< 0 none, 1 carrier data, 2 local network.
  bool liveAds = true;             ///< False opens the mediation debugger on start (test builds).
  float adLoadSeconds = 0.5f;      ///< Real time a local ad takes to load (s).
  float fullScreenSeconds = 3.5f;  ///< A local full-screen ad closes by itself after this (s); 0 waits for a close.
  float rewardedSeconds = 3;       ///< A local rewarded ad earns its reward after this (s).

  static ServicesSettings& Current();
  /// Reads `path`; a missing file keeps the defaults silently, a malformed one is logged.
  static bool Load(const std::string& path);
  static bool LoadText(const std::string& text);
  static void Reset();
};

}  // namespace bay
