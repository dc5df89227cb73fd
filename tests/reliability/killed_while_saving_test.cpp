// The player's stored progress survives a kill at any moment of a save: after the next launch every value whose store
// had returned is there, and the whole profile loads without a complaint.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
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
constexpr int kFewestKillsPerSave = 5;  ///< Of the 200 kills, at least this many fall during each kind of save.

/// The saves of one step of play, in the order the step makes them. A player's progress is counted in saves:
/// save `n` is kind `n % kSaves` of step `n / kSaves`.
enum Save { kMoney, kItem, kWeapon, kTraining, kSaves };
constexpr const char* kSaveNames[] = {"money", "item", "weapon", "training"};

std::string Training(int step) { return "Training" + std::to_string(step); }
int StepOf(int save) { return save / kSaves; }
Save KindOf(int save) { return static_cast<Save>(save % kSaves); }

/// The last step before or at `step` that wrote entry `entry` of a list cycled through `cycle` entries, or -1.
int LastWriterOf(int entry, int cycle, int step) {
  if (step < entry) return -1;
  return step - (step - entry) % cycle;
}

/// The step whose save of `kind` was the last one among saves 0..`last`, or -1.
int LastStepSaving(Save kind, int last) {
  if (last < 0) return -1;
  return StepOf(last) - (KindOf(last) < kind ? 1 : 0);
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

  /// One save of play, through the game's own calls: money earned (all values stored, as a pause does), an item
  /// bought or topped up, a weapon put into a slot or a training completed.
  static void PlaySave(int save) {
    const int step = StepOf(save);
    switch (KindOf(save)) {
      case kMoney:
        Values::SetMoney(1000 * (step + 1));
        Values::Instance()->SaveAllInfoValues();
        break;
      case kItem:
        ShopManager::SetBIValue(kFirstItem + step % kItems, step + 1);
        break;
      case kWeapon:
        PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(step % kWeaponSlots), step + 1);
        PlayerStoreProfile::SaveLoadout();
        break;
      default:
        BaseProfile::StoreLastElementOfArray(Training(step), TrainingManager::CompletedTrainingsArrayName);
    }
  }

  /// Forks a player who loads the profile, says he is ready by reporting `first` - 1, then plays on from `first`,
  /// reporting each number whose play returned down a pipe, until he is killed. Gives the child and the pipe's
  /// reading end.
  std::pair<pid_t, int> StartPlayer(int first, const std::function<void(int)>& play) {
    int fds[2];
    if (::pipe(fds) != 0) return {-1, -1};
    pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      if (!Preferences::Open(folder.string())) ::_exit(2);
      SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
      ShopManager::LoadBI();
      PlayerStoreProfile::LoadLoadout();
      for (int n = first - 1;; ++n) {
        if (n >= first) play(n);
        if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(3);
      }
    }
    ::close(fds[1]);
    return {child, fds[0]};
  }

  /// What a killed player got to do before the kill.
  struct Killed {
    int returned;  ///< The last number whose play returned, or `first` - 1.
    bool ready;    ///< He had loaded the profile and begun to play.
  };

  /// Kills the player at a random moment once he is ready, so the kills fall among his saves.
  Killed KillAfterAWhile(pid_t child, int reports, int first, int round, std::mt19937& random) {
    Killed killed{first - 1, false};
    int got = 0;
    if (::read(reports, &got, sizeof got) == sizeof got) killed.ready = true;
    ::usleep(std::uniform_int_distribution<int>(0, kLongestRunMicros)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(reports, &got, sizeof got) == sizeof got) killed.returned = std::max(killed.returned, got);
    ::close(reports);
    EXPECT_TRUE(killed.ready && WIFSIGNALED(status)) << "round " << round << " exit " << WEXITSTATUS(status);
    return killed;
  }

  /// Loads the profile as a launch does and checks it against the saves that had returned: each holds its value,
  /// and only the save in flight may or may not have landed. Gives the number of saves that landed.
  int LoadAndCheck(int returned, int round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", last save returned " + std::to_string(returned));
    logged.clear();
    EXPECT_TRUE(Preferences::Open(folder.string()));
    EXPECT_FALSE(Preferences::WasReset());
    const int inFlight = returned + 1;
    const Save flying = KindOf(inFlight);
    bool flightLanded = false;
    // Checks one stored value against the last write that had returned and the one in flight.
    auto check = [&](const char* what, int stored, int returnedWrite, std::optional<int> flyingWrite) {
      if (flyingWrite && stored == *flyingWrite && stored != returnedWrite) {
        flightLanded = true;
        return;
      }
      EXPECT_EQ(stored, returnedWrite) << what;
    };

    auto trainings = BaseProfile::ResolveArray<std::string>(TrainingManager::CompletedTrainingsArrayName)
                         .value_or(std::vector<std::string>{});
    const int trained = LastStepSaving(kTraining, returned) + 1;
    check("trainings stored", static_cast<int>(trainings.size()), trained,
          flying == kTraining ? std::optional(trained + 1) : std::nullopt);
    for (size_t step = 0; step < trainings.size(); ++step) EXPECT_EQ(trainings[step], Training(static_cast<int>(step)));

    SceneObject& holder = SceneObject::Create("PlayerInfo");
    holder.Add<PlayerInfoManager>();
    check("money", Values::Money(), 1000 * (LastStepSaving(kMoney, returned) + 1),
          flying == kMoney ? std::optional(1000 * (StepOf(inFlight) + 1)) : std::nullopt);
    for (int type = 0; type < Values::kTypeCount; ++type)
      EXPECT_NO_THROW(BaseProfile::GetValue<int32_t>(Values::Key(static_cast<PlayerInfoType>(type))));

    // Each entry holds the last write that returned, or the write in flight; an entry never written holds nothing.
    ShopManager::LoadBI();
    for (int item = 0; item < kItems; ++item) {
      const int writer = LastWriterOf(item, kItems, LastStepSaving(kItem, returned));
      const bool flies = flying == kItem && StepOf(inFlight) % kItems == item;
      check(("item " + std::to_string(item)).c_str(), ShopManager::GetBIValue(kFirstItem + item, false), writer + 1,
            flies ? std::optional(StepOf(inFlight) + 1) : std::nullopt);
    }
    PlayerStoreProfile::LoadLoadout();
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
      const int* weapon = PlayerStoreProfile::CurrentLoadout().Weapons.Find(Loadout::KeyFromWeaponSlot(slot));
      const int writer = LastWriterOf(slot, kWeaponSlots, LastStepSaving(kWeapon, returned));
      const bool flies = flying == kWeapon && StepOf(inFlight) % kWeaponSlots == slot;
      check(("slot " + std::to_string(slot)).c_str(), weapon ? *weapon : 0, writer + 1,
            flies ? std::optional(StepOf(inFlight) + 1) : std::nullopt);
    }
    // Until the first loadout lands there is none to load, and saying so is right.
    if (LastStepSaving(kWeapon, returned + (flightLanded ? 1 : 0)) >= 0) {
      EXPECT_EQ(CountLevel(LogLevel::Warning), 0)
          << "the profile loads without a complaint" << (logged.empty() ? "" : ": " + logged.back().second);
    }

    SceneObject::DestroyImmediate(holder);
    Preferences::Close();
    return inFlight + (flightLanded ? 1 : 0);
  }

  fs::path folder;
};

TEST_F(KilledWhileSaving, EveryStoredValueSurvivesAndTheProfileLoads) {
  std::mt19937 random(20261230);
  int landed = 0;
  int killedDuring[kSaves] = {};
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    auto [child, reports] = StartPlayer(landed, PlaySave);
    ASSERT_GE(child, 0);
    const Killed killed = KillAfterAWhile(child, reports, landed, round, random);
    if (HasFailure()) break;
    ++killedDuring[KindOf(killed.returned + 1)];
    landed = LoadAndCheck(killed.returned, round);
  }
  EXPECT_GT(landed, kRounds * kSaves) << "the kills fell while the player was saving, not all before he began";
  for (int kind = 0; kind < kSaves; ++kind) {
    EXPECT_GE(killedDuring[kind], kFewestKillsPerSave) << "few kills fell during a save of " << kSaveNames[kind];
  }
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
    const int reported = KillAfterAWhile(child, reports, landed, round, random).returned;
    if (HasFailure()) break;

    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Preferences::Open(folder.string()));
    EXPECT_FALSE(Preferences::WasReset()) << "the profile loads as it was left";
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
