#pragma once
/// Every remotely tunable value of the game as a static field with its built-in default. After a successful fetch
/// and activation the copy pass reads each known key into its field; readers see the defaults until then.

#include <string>
#include <vector>

namespace bay {

class QuorvRemoteConfig {
 public:
  static inline bool Use_AppOpen_Ad = true;
  static inline int Rate_us_popup = 60;    ///< Seconds between rate-us pop-ups after the first.
  static inline int adDelayTime_sdk = 10;  ///< Capping of interstitials and app-open ads (s).
  static inline std::vector<std::string> deviceIds;
  static inline int Inter_timer_ad = 60;  ///< Period of the timed ad break (s); 0 or less: none.
  static inline bool ApOpn_first_time = true;
  static inline bool use_admob_appOpen = false;
  static inline bool use_admob_banner = true;
  static inline bool use_appOpen_after_Intr = false;
  static inline bool Im_all = true;
  static inline bool Intr_chr_Cus_slct = true;  ///< Remote key "Intr_chr_slct".
  static inline bool Inter_Avatar = true;
  static inline bool Inter_mobile_spwn = true;
  static inline bool Inter_player_dead = true;
  static inline bool Inter_mobile_leave = true;
  static inline bool Inter_weapon_pnlclos = true;
  static inline bool Inter_ply_btn = true;
  static inline bool Inter_setting = true;
  static inline bool Inter_gamply_home = true;
  static inline bool Intr_policy = true;
  static inline bool Intr_profile = true;
  static inline int player_max_health = 800;
  static inline bool Intr_cheat_cls = true;

  /// Copies the active remote values into the fields; a missing or malformed key keeps the field's value.
  static void FetchRemoteVariables();
  /// Full log on listed devices, warnings and errors elsewhere.
  static void SetLogStatus();
  /// The built-in defaults, as keys and texts, for the remote service.
  static std::vector<std::pair<std::string, std::string>> Defaults();
  static void Reset();
};

}  // namespace bay
