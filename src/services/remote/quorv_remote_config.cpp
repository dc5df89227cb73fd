/*
 * Keeps the game's tunable values in static fields that one pass overwrites from the analytics
 * manager, with the device list also choosing the log level. The built-in defaults are written out
 * three times: as the fields' initialisers, as texts in `Defaults` and as assignments in `Reset`.
 * A changed default has to be changed in all three.
 */
#include "services/remote/quorv_remote_config.h"

#include "platform/core/log.h"
#include "platform/system/system_info.h"
#include "services/analytics/quorv_analysis_manager.h"

namespace bay {

void QuorvRemoteConfig::FetchRemoteVariables() {
  using M = QuorvAnalysisManager;
  // The device list is read first because `SetLogStatus` searches it, so the log level is settled
  // before the other values are read.
  deviceIds = M::FetchValue("deviceIds", deviceIds);
  SetLogStatus();
  // Here and below the field is its own fallback, so a key absent from a later pass leaves the
  // value of the earlier pass, not the built-in default.
  Use_AppOpen_Ad = M::FetchValue("Use_AppOpen_Ad", Use_AppOpen_Ad);
  Rate_us_popup = M::FetchValue("Rate_us_popup", Rate_us_popup);
  adDelayTime_sdk = M::FetchValue("adDelayTime_sdk", adDelayTime_sdk);
  use_admob_appOpen = M::FetchValue("use_admob_appOpen", use_admob_appOpen);
  use_admob_banner = M::FetchValue("use_admob_banner", use_admob_banner);
  Inter_timer_ad = M::FetchValue("Inter_timer_ad", Inter_timer_ad);
  ApOpn_first_time = M::FetchValue("ApOpn_first_time", ApOpn_first_time);
  Im_all = M::FetchValue("Im_all", Im_all);
  // The key lacks the `Cus_` of the field's name and has to match the one in `Defaults`.
  Intr_chr_Cus_slct = M::FetchValue("Intr_chr_slct", Intr_chr_Cus_slct);
  use_appOpen_after_Intr = M::FetchValue("use_appOpen_after_Intr", use_appOpen_after_Intr);
  Inter_Avatar = M::FetchValue("Inter_Avatar", Inter_Avatar);
  Inter_mobile_spwn = M::FetchValue("Inter_mobile_spwn", Inter_mobile_spwn);
  Inter_player_dead = M::FetchValue("Inter_player_dead", Inter_player_dead);
  Inter_mobile_leave = M::FetchValue("Inter_mobile_leave", Inter_mobile_leave);
  Inter_weapon_pnlclos = M::FetchValue("Inter_weapon_pnlclos", Inter_weapon_pnlclos);
  Inter_ply_btn = M::FetchValue("Inter_ply_btn", Inter_ply_btn);
  Inter_setting = M::FetchValue("Inter_setting", Inter_setting);
  Inter_gamply_home = M::FetchValue("Inter_gamply_home", Inter_gamply_home);
  player_max_health = M::FetchValue("player_max_health", player_max_health);
  Intr_policy = M::FetchValue("Intr_policy", Intr_policy);
  Intr_profile = M::FetchValue("Intr_profile", Intr_profile);
  Intr_cheat_cls = M::FetchValue("Intr_cheat_cls", Intr_cheat_cls);
}

// Ids must match exactly. With an empty list, which is the default, no device matches and the
// filter ends at warnings.
void QuorvRemoteConfig::SetLogStatus() {
  std::string id = SystemInfo::DeviceId();
  bool found = false;
  for (const auto& d : deviceIds)
    if (d == id) found = true;
  if (found) {
    // The filter is opened before the message in this branch and narrowed after it in the other;
    // an info line sent once the filter stands at `Warning` would be dropped.
    Log::SetFilter(LogLevel::Debug);
    Log::Info("Id Found Enabling All logs.");
  } else {
    Log::Info("Id not Found Disable All logs.");
    Log::SetFilter(LogLevel::Warning);
  }
}

// Flags become "true" or "false" and numbers decimal text, so 800 is given as "800". The device
// list is given as "[]", the text form of the empty list that `Reset` leaves.
std::vector<std::pair<std::string, std::string>> QuorvRemoteConfig::Defaults() {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  auto i = [](int v) { return std::to_string(v); };
  return {{"Use_AppOpen_Ad", b(true)},
          {"Rate_us_popup", i(60)},
          {"adDelayTime_sdk", i(10)},
          {"deviceIds", "[]"},
          {"Inter_timer_ad", i(60)},
          {"ApOpn_first_time", b(true)},
          {"use_admob_appOpen", b(false)},
          {"use_admob_banner", b(true)},
          {"use_appOpen_after_Intr", b(false)},
          {"Im_all", b(true)},
          {"Intr_chr_slct", b(true)},
          {"Inter_Avatar", b(true)},
          {"Inter_mobile_spwn", b(true)},
          {"Inter_player_dead", b(true)},
          {"Inter_mobile_leave", b(true)},
          {"Inter_weapon_pnlclos", b(true)},
          {"Inter_ply_btn", b(true)},
          {"Inter_setting", b(true)},
          {"Inter_gamply_home", b(true)},
          {"Intr_policy", b(true)},
          {"Intr_profile", b(true)},
          {"player_max_health", i(800)},
          {"Intr_cheat_cls", b(true)}};
}

// The fields are static and keep fetched values for the life of the process unless this puts the
// defaults back. It leaves the log filter as `SetLogStatus` last set it.
void QuorvRemoteConfig::Reset() {
  Use_AppOpen_Ad = true;
  Rate_us_popup = 60;
  adDelayTime_sdk = 10;
  deviceIds.clear();
  Inter_timer_ad = 60;
  ApOpn_first_time = true;
  use_admob_appOpen = false;
  use_admob_banner = true;
  use_appOpen_after_Intr = false;
  Im_all = Intr_chr_Cus_slct = Inter_Avatar = Inter_mobile_spwn = Inter_player_dead = Inter_mobile_leave =
      Inter_weapon_pnlclos = Inter_ply_btn = Inter_setting = Inter_gamply_home = Intr_policy = Intr_profile =
          Intr_cheat_cls = true;
  player_max_health = 800;
}

}  // namespace bay
