// The player's stored progress survives a kill at any moment of a save: after the next launch every value whose store
// had returned is there, and the whole profile loads without a complaint.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "economy/items/game_item.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"
#include "missions/training/training_manager.h"
#include "platform/storage/preferences.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/runtime_fixture.h"

namespace bay {
namespace {

namespace fs = std::filesystem;
using Values = PlayerInfoManager;

constexpr int kItems = 6;        ///< Bought items cycled through, so their arrays grow and then change in place.
constexpr int kFirstItem = 400;  ///< Their ids.
constexpr int kWeaponSlots = 4;  ///< Loadout slots cycled through.
constexpr int kRounds = 200;
constexpr int kLongestRunMicros = 15000;

std::string Training(int step) { return "Training" + std::to_string(step); }

/// The value a cycled entry holds once steps 0..last have landed: the latest step that wrote it, or -1.
int LatestWrite(int entry, int cycle, int last) {
  if (last < entry) return -1;
  return last - (last - entry) % cycle;
}

class KilledWhileSaving : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    folder = fs::temp_directory_path() / ("bay-profile-kill-" + std::to_string(::getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override {
    Preferences::Close();
    fs::remove_all(folder);
    RuntimeFixture::TearDown();
  }

  /// One step of play that saves: money earned (all values stored, as a pause does), an item bought or topped up,
  /// a weapon put into a slot and a training completed, each through the game's own calls.
  static void PlayStep(int step) {
    Values::SetMoney(1000 * (step + 1));
    Values::Instance()->SaveAllInfoValues();
    ShopManager::SetBIValue(kFirstItem + step % kItems, step);
    PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(step % kWeaponSlots), step + 1);
    PlayerStoreProfile::SaveLoadout();
    BaseProfile::StoreLastElementOfArray(Training(step), TrainingManager::CompletedTrainingsArrayName);
  }

  /// Forks a player who loads the profile, goes on from step `first` and reports each step whose saves returned down a
  /// pipe, until he is killed. Gives the child and the pipe's reading end.
  std::pair<pid_t, int> StartPlayer(int first, const std::function<void(int)>& play = PlayStep) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      if (!Preferences::Open(folder.string())) ::_exit(2);
      SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
      ShopManager::LoadBI();
      PlayerStoreProfile::LoadLoadout();
      for (int step = first;; ++step) {
        play(step);
        if (::write(fds[1], &step, sizeof step) != sizeof step) ::_exit(3);
      }
    }
    ::close(fds[1]);
    return {child, fds[0]};
  }

  /// Kills the player after a random short while and gives the last step he reported, or `first` - 1.
  int KillAfterAWhile(pid_t child, int reports, int first, int round, std::mt19937& random) {
    ::usleep(std::uniform_int_distribution<int>(0, kLongestRunMicros)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    int reported = first - 1, got = 0;
    while (::read(reports, &got, sizeof got) == sizeof got) reported = std::max(reported, got);
    ::close(reports);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << " exit " << WEXITSTATUS(status);
    return reported;
  }

  /// Loads the profile as a launch does and checks it against the steps reported; gives the steps that fully landed.
  int LoadAndCheck(int reported, int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    logged.clear();
    EXPECT_TRUE(Preferences::Open(folder.string()));
    EXPECT_FALSE(Preferences::WasReset());
    // The training is the step's last save, so the number stored counts the steps that fully landed.
    auto trainings = BaseProfile::ResolveArray<std::string>(TrainingManager::CompletedTrainingsArrayName)
                         .value_or(std::vector<std::string>{});
    const int landed = static_cast<int>(trainings.size());
    EXPECT_GE(landed, reported + 1) << "a step whose saves returned was lost";
    EXPECT_LE(landed, reported + 2) << "only the step in flight may have landed beyond the reports";
    for (int step = 0; step < landed; ++step) EXPECT_EQ(trainings[step], Training(step));

    SceneObject& holder = SceneObject::Create("PlayerInfo");
    holder.Add<PlayerInfoManager>();
    const int money = Values::Money();
    EXPECT_TRUE(money == 1000 * landed || money == 1000 * (landed + 1)) << money;
    for (int type = 0; type < Values::kTypeCount; ++type)
      EXPECT_NO_THROW(BaseProfile::GetValue<int32_t>(Values::Key(static_cast<PlayerInfoType>(type))));

    // Each entry holds its latest landed write, or the write of the step in flight.
    ShopManager::LoadBI();
    for (int item = 0; item < kItems; ++item) {
      const int latest = LatestWrite(item, kItems, landed - 1);
      const int owned = ShopManager::GetBIValue(kFirstItem + item, false);
      const bool inFlight = landed % kItems == item && owned == landed;
      if (latest >= 0 || inFlight) {
        EXPECT_TRUE(owned == latest || inFlight) << "item " << item << " holds " << owned;
      }
    }
    PlayerStoreProfile::LoadLoadout();
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
      const int* weapon = PlayerStoreProfile::CurrentLoadout().Weapons.Find(Loadout::KeyFromWeaponSlot(slot));
      const int latest = LatestWrite(slot, kWeaponSlots, landed - 1);
      const bool inFlight = landed % kWeaponSlots == slot && weapon && *weapon == landed + 1;
      if (latest >= 0) {
        EXPECT_TRUE((weapon && *weapon == latest + 1) || inFlight) << "slot " << slot;
      }
    }
    // Before the first step lands there is no loadout yet, and saying so is right.
    if (landed > 0) {
      EXPECT_EQ(CountLevel(LogLevel::Warning), 0)
          << "the profile loads without a complaint" << (logged.empty() ? "" : ": " + logged.back().second);
    }

    SceneObject::DestroyImmediate(holder);
    Preferences::Close();
    return landed;
  }

  fs::path folder;
};

TEST_F(KilledWhileSaving, EveryStoredValueSurvivesAndTheProfileLoads) {
  std::mt19937 random(20261230);
  int landed = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    auto [child, reports] = StartPlayer(landed);
    ASSERT_GE(child, 0);
    const int reported = KillAfterAWhile(child, reports, landed, round, random);
    if (HasFailure()) break;
    landed = LoadAndCheck(reported, round);
  }
  EXPECT_GT(landed, kRounds) << "the kills fell while the player was saving, not all before he began";
}

// A purchase keeps the item and its price together: whenever the game is killed, every purchase the shop had
// answered is owned, and the stored balances are the start less the price of what is owned, in money and in gems.
TEST_F(KilledWhileSaving, APurchaseIsKeptWithItsPrice) {
  constexpr int kStartMoney = 1000000, kStartGems = 500000;
  constexpr int kMoneyItem = 900, kGemItem = 901, kMoneyPrice = 7, kGemPrice = 3;
  ASSERT_TRUE(Preferences::Open(folder.string()));
  BaseProfile::StoreValue(int32_t{kStartMoney}, Values::Key(PlayerInfoType::Money));
  BaseProfile::StoreValue(int32_t{kStartGems}, Values::Key(PlayerInfoType::Gems));
  Preferences::Close();

  // Step s buys the money-priced item when s is even, the gem-priced one when odd.
  auto buy = [](int step) {
    static GameItem* items[2] = {nullptr, nullptr};
    if (!items[0]) {
      for (int gems = 0; gems < 2; ++gems) {
        GameItem& item = SceneObject::Create(gems ? "GemCrate" : "Crate").Add<GameItem>();
        item.ID = gems ? kGemItem : kMoneyItem;
        item.ShopVariables.price = gems ? kGemPrice : kMoneyPrice;
        item.ShopVariables.gemPrice = gems == 1;
        item.ShopVariables.MaxAmount = 0;
        items[gems] = &item;
      }
    }
    if (!ShopManager::Buy(items[step % 2])) ::_exit(4);
  };

  std::mt19937 random(20261231);
  int landed = 0;
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    auto [child, reports] = StartPlayer(landed, buy);
    ASSERT_GE(child, 0);
    const int reported = KillAfterAWhile(child, reports, landed, round, random);
    if (HasFailure()) break;

    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Preferences::Open(folder.string()));
    ShopManager::LoadBI();
    const int money = ShopManager::GetBIValue(kMoneyItem, false), gems = ShopManager::GetBIValue(kGemItem, true);
    landed = money + gems;
    EXPECT_GE(landed, reported + 1) << "a purchase the shop had answered was lost";
    EXPECT_LE(landed, reported + 2) << "only the purchase in flight may have landed beyond the reports";
    EXPECT_EQ(money, (landed + 1) / 2);
    SceneObject& holder = SceneObject::Create("PlayerInfo");
    holder.Add<PlayerInfoManager>();
    EXPECT_EQ(Values::Money(), kStartMoney - kMoneyPrice * money) << money << " bought with money";
    EXPECT_EQ(Values::Gems(), kStartGems - kGemPrice * gems) << gems << " bought with gems";
    EXPECT_EQ(Values::TotalSpentMoney(), -kMoneyPrice * money);
    SceneObject::DestroyImmediate(holder);
    Preferences::Close();
  }
  EXPECT_GT(landed, kRounds) << "the kills fell while the player was buying, not all before he began";
}

}  // namespace
}  // namespace bay
