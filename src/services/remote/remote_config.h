#pragma once
/// The older remote-values component: eighteen values of its own, read from the remote service after a fetch and
/// again every 10 s once its refresh loop runs. The game reads none of them and nothing in play starts it; the ads
/// test scene carries one.

#include <string>

#include "platform/core/component.h"
#include "platform/sdk/remote_values.h"

namespace bay {

class RemoteConfig : public Component {
 public:
  static constexpr float kRefreshSeconds = 10;  ///< Real time between two reads (s).

  static RemoteConfig* Instance() { return instance.Get(); }

  std::string dependencyStatus = "unavailable, other";  ///< Of the analytics suite; never changed.
  bool game_banner = false, banner_main_menu = false, mrec_main_menu = false, mrec_adBreak = false,
       appopen_new_sess = false, appopen_return_usr = false, mrec_loading = false, inter_ad_play_Btn = false,
       inter_ad_weapon_Btn = false, show_Ad_On_Low_Devices = false, immer_street_billboard_1 = false,
       immer_street_billboard_2 = false, Immer_door_2_street_billboard = false, immer_yard_billboard = false,
       immer_corner_billboard = false, immer_main_menu = true;
  float gameplay_TimerAd = 60;  ///< (s).
  float player_max_health = 800;

  /// A later copy destroys the registered one and stays unregistered itself.
  void OnCreate();
  void OnDestroy();
  /// Fetches with no cache; on success activates and reads the keys at once, without waiting for the activation.
  void FetchFireBase();
  /// Reads every key in order; a missing key takes its default, and an unreadable number stops the reading.
  void FetchKeysFromFirebase();
  /// Starts the loop that reads the keys again every `kRefreshSeconds`.
  void StartRefreshing() { StartRoutine(RefreshValues(this)); }

 private:
  void FetchComplete(FetchEnd end);
  static Routine RefreshValues(RemoteConfig* self);
  static inline Ref<RemoteConfig> instance;
  bool registered = false;
};

}  // namespace bay
