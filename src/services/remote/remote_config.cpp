/*
 * Fetches remote values and copies them into the component's own fields. A fetch ends in
 * `FetchComplete`, which goes on to activation and the key pass only when the service reports
 * success; the refresh loop runs the same key pass on a timer without fetching. The service is
 * looked up anew at each step, and a step that finds none does nothing.
 */
#include "services/remote/remote_config.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/sdk_registry.h"

namespace bay {

namespace {

RemoteValues* Remote() { return SdkRegistry::Get<RemoteValues>(); }

// A missing key sets the fallback and does not keep the old value, so a flag whose key disappears
// returns to its default at the next read.
void ReadBool(RemoteValues& remote, const char* key, bool& field, bool fallback) {
  if (remote.Has(key)) {
    field = remote.GetBool(key, fallback);
    Log::Info("RemoteRC_{} {}", key, field ? "True" : "False");
  } else {
    Log::Info("RemoteRC_{} Key Doen't exists", key);
    field = fallback;
  }
}

/// Numbers are read as 64-bit integers; a text that is not one stops the reading.
void ReadNumber(RemoteValues& remote, const char* key, float& field, float fallback) {
  if (!remote.Has(key)) {
    Log::Info("RemoteRC_{} Key Doen't exists", key);
    field = fallback;
    return;
  }
  // Read as text so that a partly numeric value can be told from a whole number: "45" gives 45,
  // while "45s" and "45.5" stop the parser before the end and throw. The field then keeps its
  // former value.
  std::string text = remote.GetString(key, "");
  char* end = nullptr;
  // `strtoll` sets `errno` on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || !end || *end != '\0' || errno == ERANGE)
    throw std::invalid_argument("remote value of " + std::string(key) + " is not a whole number: " + text);
  Log::Info("RemoteRC_{} {}", key, value);
  // A float holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
  field = static_cast<float>(value);
}

}  // namespace

void RemoteConfig::OnCreate() {
  if (RemoteConfig* registered = instance.Get(); registered && registered != this) {
    SceneObject::Destroy(registered->Owner());
    instance = nullptr;
    return;
  }
  instance = this;
  registered = true;
}

void RemoteConfig::OnDestroy() {
  if (registered && instance.Get() == this) instance = nullptr;
}

void RemoteConfig::FetchFireBase() {
  RemoteValues* remote = Remote();
  if (!remote) return;
  // The fetch can end after this component is gone; the callback then finds a null reference and
  // does nothing.
  Ref<RemoteConfig> self(this);
  remote->Fetch([self](FetchEnd end) {
    if (RemoteConfig* r = self.Get()) r->FetchComplete(end);
  });
}

// `end` only picks the log line. What happens next depends on the status the service reports.
void RemoteConfig::FetchComplete(FetchEnd end) {
  Log::Info("{}", end == FetchEnd::Canceled  ? "Fetch canceled."
                  : end == FetchEnd::Faulted ? "Fetch encountered an error."
                                             : "Fetch completed successfully!");
  RemoteValues* remote = Remote();
  if (!remote) return;
  FetchInfo info = remote->Info();
  switch (info.lastFetchStatus) {
    case FetchStatus::Success:
      remote->Activate();
      Log::Info("Remote data loaded and ready (last fetch time {}).", info.fetchTimeMs);
      FetchKeysFromFirebase();
      break;
    case FetchStatus::Failure:
      if (info.failure == FetchFailure::Throttled)
        Log::Info("Fetch throttled until {}", info.throttledUntilMs);
      else if (info.failure == FetchFailure::Error)
        Log::Info("Fetch failed for unknown reason");
      break;
    case FetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
    case FetchStatus::NotFetched:
      break;
  }
}

void RemoteConfig::FetchKeysFromFirebase() {
  RemoteValues* remote = Remote();
  if (!remote) return;
  // These fifteen flags share the fallback false; `immer_main_menu` is read apart from them
  // because its fallback is true.
  const std::pair<const char*, bool*> flags[] = {
      {"game_banner", &game_banner},
      {"banner_main_menu", &banner_main_menu},
      {"mrec_main_menu", &mrec_main_menu},
      {"mrec_adBreak", &mrec_adBreak},
      {"appopen_new_sess", &appopen_new_sess},
      {"appopen_return_usr", &appopen_return_usr},
      {"mrec_loading", &mrec_loading},
      {"inter_ad_play_Btn", &inter_ad_play_Btn},
      {"inter_ad_weapon_Btn", &inter_ad_weapon_Btn},
      {"show_Ad_On_Low_Devices", &show_Ad_On_Low_Devices},
      {"immer_street_billboard_1", &immer_street_billboard_1},
      {"immer_street_billboard_2", &immer_street_billboard_2},
      {"Immer_door_2_street_billboard", &Immer_door_2_street_billboard},
      {"immer_yard_billboard", &immer_yard_billboard},
      {"immer_corner_billboard", &immer_corner_billboard},
  };
  // One failure ends the pass but undoes nothing: if `gameplay_TimerAd` is "abc", the flags
  // already have their new values and `player_max_health` is not read.
  try {
    for (auto [key, field] : flags) ReadBool(*remote, key, *field, false);
    ReadBool(*remote, "immer_main_menu", immer_main_menu, true);
    ReadNumber(*remote, "gameplay_TimerAd", gameplay_TimerAd, 60);
    ReadNumber(*remote, "player_max_health", player_max_health, 800);
  } catch (const std::exception& e) {
    Log::Warning("{}", e.what());
  }
}

// Each run waits, starts its successor and then reads once, so the first read comes 10 s after the
// start. Every call of `StartRefreshing` begins a chain of its own, so one call per component is
// enough.
Routine RemoteConfig::RefreshValues(RemoteConfig* self) {
  Log::Info("Assigning Values");
  co_await RealSeconds(kRefreshSeconds);
  self->StartRoutine(RefreshValues(self));
  self->FetchKeysFromFirebase();
}

}  // namespace bay
