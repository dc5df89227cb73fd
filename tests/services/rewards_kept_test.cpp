// What a watched video pays for is on disk when the reward is given, so a game killed right after keeps it.

#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

#include "combat/weapons/weapon_wheel.h"
#include "economy/menu_profile/profile.h"
#include "platform/storage/preferences.h"
#include "runtime/hub/game_manager.h"
#include "runtime/runtime_fixture.h"
#include "runtime/test_preferences.h"
#include "services/ads/ad_controller.h"

namespace bay {
namespace {

class RewardsKept : public StoredRuntimeFixture {
 protected:
  /// The int stored under `key` in the file itself, as a new launch after a kill would read it.
  std::optional<int> OnDisk(const std::string& key) const {
    sqlite3* db = nullptr;
    const std::string path = (prefs->Folder() / Preferences::kFileName).string();
    std::optional<int> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
      }
      sqlite3_finalize(q);
    }
    sqlite3_close(db);
    return value;
  }
};

// Without an ad controller a rewarded request pays at once, so each offer's reward runs inside the call.
TEST_F(RewardsKept, AVideoPaidUnlockIsStoredAtOnce) {
  ASSERT_EQ(AdController::InstanceIfAny(), nullptr);
  struct Case {
    const char* what;
    std::string key;
    std::function<void()> watch;
  };
  const Case cases[] = {
      {"avatar", "AvatarUnlocked_2",
       [] { SceneObject::Create("Profile").Add<Profile>().SetAvatar(2); }},
      {"picked-up gun", "Slot3",
       [] {
         GameManager& hub = SceneObject::Create("Hub").Add<GameManager>();
         hub.lastPickUpGun = 3;
         hub.RewardedVideoGunPickUp();
       }},
      {"wheel weapon", "Slot4",
       [] {
         UIWeaponHelper& slot = SceneObject::Create("WheelSlot").Add<UIWeaponHelper>();
         slot.RelatedSlotIndex = 4;
         slot.GrantReward();
       }},
  };
  for (const Case& c : cases) {
    Preferences::Save();
    ASSERT_FALSE(OnDisk(c.key)) << c.what;
    c.watch();
    EXPECT_EQ(Preferences::GetInt(c.key), 1) << c.what;
    EXPECT_EQ(OnDisk(c.key), 1) << c.what << ": the paid unlock waits in memory for a later save";
  }
}

}  // namespace
}  // namespace bay
