/*
 * Checks the parts of the game that deal with time stamps, the pause, the carrying over of an old
 * profile, a bonus paid once and the names of screenshots. The stamp tests fix the wall clock,
 * while the session tests run an engine over a preferences store of their own. For a migration
 * they write old values, let Migration start a PlayerInfoManager and then a SyncStoredData, and
 * read the converted values back. Several reopen the store before looking, so that only what was
 * really written counts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/system/memory.h"
#include "platform/system/screen.h"
#include "platform/system/system_info.h"
#include "platform/ui/text.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/follow_us.h"
#include "runtime/session/gameplay_utils.h"
#include "runtime/session/sync_stored_data.h"
#include "runtime/session/time_manager.h"
#include "runtime/sound/sound_manager.h"
#include "runtime_fixture.h"
#include "services/ads/ads_manager.h"
#include "test_preferences.h"

namespace bay {
namespace {

constexpr int64_t kSecond = TimeManager::kTicksPerSecond;

class TimeStamps : public ::testing::Test {
 protected:
  void SetUp() override { WallClock::Set(1767000000000); }  // some afternoon of December 2025, UTC
  // The clock is global, so without this the fixed time would carry over into later tests.
  void TearDown() override { WallClock::Set(-1); }
};

TEST_F(TimeStamps, CooldownsCountWholeSecondsFromTheStamp) {
  int64_t start = TimeManager::Now();
  struct Case {
    int64_t elapsedMs;
    bool onCooldown;
    int remaining;
  };
  // The count is cut to whole seconds towards zero. At 59.5 s half a second is left, which reads 0
  // although the cooldown still holds, and at 61.5 s the count is -1. So OnCoolDown, not a count
  // of 0, tells whether the wait is over.
  const Case cases[] = {{0, true, 60},    {500, true, 59},   {59000, true, 1},
                        {59500, true, 0}, {60000, false, 0}, {61500, false, -1}};
  for (const Case& c : cases) {
    WallClock::Set(1767000000000 + c.elapsedMs);
    EXPECT_EQ(TimeManager::OnCoolDown(start, 60), c.onCooldown) << c.elapsedMs;
    EXPECT_EQ(TimeManager::RemainingCooldawn(start, 60), c.remaining) << c.elapsedMs;
  }
  // Stamps do not start at the Unix epoch: Unix time 0 is already this many ticks, so Unix
  // milliseconds have to pass through FromUnixMs before they are compared with a stamp.
  EXPECT_EQ(TimeManager::FromUnixMs(0), 116444736000000000);
}

// A stamp comes from the stored profile: one from a clock set a century ahead, or a damaged one, keeps the cooldown
// running and counts the seconds left as the largest whole number, never as a wrapped or negative one.
TEST_F(TimeStamps, StampsFarAheadKeepTheCooldownAndCountItSaturated) {
  // The LL keeps the product in 64 bits: a century is 3,153,600,000 seconds, more than a 32-bit
  // int holds. For the same reason the seconds left saturate below.
  constexpr int64_t kCentury = 100LL * 365 * 24 * 3600 * kSecond;
  for (int64_t stamp : {TimeManager::Now() + kCentury, std::numeric_limits<int64_t>::max()}) {
    EXPECT_TRUE(TimeManager::OnCoolDown(stamp, 60)) << stamp;
    EXPECT_EQ(TimeManager::RemainingCooldawn(stamp, 60), std::numeric_limits<int32_t>::max()) << stamp;
  }
  // The time since the lowest stamp does not fit in 64 bits, so a plain subtraction would overflow
  // here.
  EXPECT_FALSE(TimeManager::OnCoolDown(std::numeric_limits<int64_t>::min(), 60));
  EXPECT_EQ(TimeManager::RemainingCooldawn(std::numeric_limits<int64_t>::min(), 60),
            std::numeric_limits<int32_t>::min());
  // The earliest stamp is long ago, the latest one still to come.
  EXPECT_TRUE(TimeManager::AnotherDay(std::numeric_limits<int64_t>::min()));
  EXPECT_FALSE(TimeManager::AnotherDay(std::numeric_limits<int64_t>::max()));
}

TEST_F(TimeStamps, AnotherDayComparesLocalCalendarDates) {
  // Midnight is worked out in the machine's own time zone, because the days compared are local
  // ones; a fixed UTC time would make the result depend on where the test runs.
  std::time_t now = 1767000000;
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  int64_t midnightMs = static_cast<int64_t>(std::mktime(&local)) * 1000;
  WallClock::Set(midnightMs + 60000);                                                 // just after midnight
  EXPECT_TRUE(TimeManager::AnotherDay(TimeManager::FromUnixMs(midnightMs - 60000)));  // yesterday 23:59
  EXPECT_FALSE(TimeManager::AnotherDay(TimeManager::FromUnixMs(midnightMs + 30000)));
  // An hour ahead is 01:01 of the same day. A stamp in the future is no other day as long as the
  // date agrees.
  EXPECT_FALSE(TimeManager::AnotherDay(TimeManager::Now() + 3600 * kSecond));  // a stamp later today
}

class Session : public StoredRuntimeFixture {
 protected:
  void TearDown() override {
    // The time scale is global, and the pause test changes it.
    Time::SetScale(1);
    StoredRuntimeFixture::TearDown();
  }
  SyncStoredData& Migration(const char* version, float moneyRate) {
    SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
    SceneObject& o = SceneObject::Create("Sync");
    // Off while the fields are filled, so that the component has its key, rates and panel before
    // it is enabled.
    o.SetActive(false);
    auto& sync = o.Add<SyncStoredData>();
    sync.work = true;
    sync.VersionKey = version;
    sync.MoneyExchangeRate = moneyRate;
    sync.ExpExchangeRate = 2;
    sync.Panel = &SceneObject::Create("Panel");
    o.SetActive(true);
    // Start runs in this frame, so when the helper returns the migration has been done or skipped.
    engine.Frame(0.02f);  // start
    return sync;
  }
};

TEST_F(Session, PauseRemembersTheFirstRunningScaleAndResumeRestoresIt) {
  Time::SetScale(0.5f);
  int collections = Memory::FullCollections();
  GameplayUtils::PauseGame();
  // The second pause finds the scale already at 0. Were it to remember that, the resume would
  // leave the game standing still.
  GameplayUtils::PauseGame();
  EXPECT_TRUE(GameplayUtils::OnPause());
  EXPECT_EQ(Memory::FullCollections(), collections + 2);
  EXPECT_TRUE(AdsManager::MrecShown());
  EXPECT_EQ(AdsManager::MrecPlacement(), "Pause_mrec");
  // Muted here so that the resume has something to undo; the last check expects the sound back.
  SoundManager::Instance().SetGameSoundMute(true);
  GameplayUtils::ResumeGame();
  EXPECT_EQ(Time::Scale(), 0.5f);
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(AdsManager::MrecShown());
  EXPECT_FALSE(SoundManager::Instance().GameSoundMuted());
}

TEST_F(Session, OldMoneyAndWeaponsCarryOverOnceThroughTheRates) {
  BaseProfile::StoreValue(1000, "MoneyPlayerInfo");
  BaseProfile::StoreValue(150, "ExperiencePlayerInfo");
  BaseProfile::StoreValue(4, "UpgradePointsPlayerInfo");
  BaseProfile::StoreValue(true, "Glock");
  BaseProfile::StoreValue(3, "Health");
  // What the old profile owned counts as money too: with 1000 stored the old total comes to 4000,
  // and the rate of 0.5 makes 2000. Experience goes from 150 to 300 by its rate of 2, and the
  // upgrade points pass unchanged.
  SyncStoredData& sync = Migration("v2", 0.5f);
  EXPECT_EQ(PlayerInfoManager::Money(), 2000);
  EXPECT_EQ(PlayerInfoManager::Experience(), 300);
  EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 4);
  EXPECT_FALSE(BaseProfile::HasKey("Health"));
  EXPECT_EQ(Preferences::GetString("VersionKey"), "v2");
  EXPECT_EQ(sync.debug, "old money 4000, new money 2000 \n old exp 150, new exp 300");
  EXPECT_TRUE(sync.Panel->ActiveSelf());
  // 260 frames of 0.02 s are 5.2 s, enough for the panel to close by itself.
  for (int i = 0; i < 260; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(sync.Panel->ActiveSelf());
}

TEST_F(Session, AFreshInstallKeepsTheKeySoLaterProgressIsNeverWiped) {
  // There is nothing to convert, yet the key has to be written. Without it the next launch would
  // take the 5000 earned since for old money and halve it.
  Migration("v2", 0.5f);
  EXPECT_EQ(Preferences::GetString("VersionKey"), "v2");
  PlayerInfoManager::SetMoney(5000);
  // The fixture's SetUp does not run again, so the steps of a launch are repeated by hand: shut
  // down, reopen the store, load the scene.
  engine.Shutdown();  // the next launch
  prefs->Reopen();
  SceneManager::Register("RuntimeTest", [](Scene&) {});
  engine.LoadSceneNow("RuntimeTest", false);
  SyncStoredData& again = Migration("v2", 0.5f);
  EXPECT_EQ(again.debug, "User already have version actual key");
  EXPECT_EQ(PlayerInfoManager::Money(), 5000);
}

// A game killed during its migration, or just after it, starts again with the money converted exactly once.
TEST_F(Session, AMigrationKilledHalfwayOrJustAfterConvertsTheMoneyOnce) {
  struct Case {
    const char* name;
    float rate;
    bool killWhenMoneyIsSet;  ///< Else killed as soon as the migration has returned.
    int money;
  };
  // One rate raises the sum and the other lowers it: 1000 becomes 3000 or 500. Taken through the
  // rate a second time it would show as 9000 or 250.
  const Case cases[] = {{"killed halfway", 3, true, 3000}, {"killed after, below the save step", 0.5f, false, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::DeleteAll();
    BaseProfile::StoreValue(1000, "MoneyPlayerInfo");
    BaseProfile::StoreValue(150, "ExperiencePlayerInfo");
    // Closed before the fork so that parent and child do not share an open store; each opens it
    // again for itself.
    Preferences::Close();
    pid_t child = ::fork();
    if (child == 0) {
      Log::SetEcho(false);
      prefs->Reopen();
      PlayerInfoManager& values = SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
      // _exit ends the child on the spot, with no destructors or exit handlers run, as a kill
      // would. If the listener were not called, the child would go on to exit with 1 and the
      // parent's check would fail.
      if (c.killWhenMoneyIsSet) values.AddOnValueChangedEvent(PlayerInfoType::Money, [](int) { ::_exit(0); });
      Migration("v2", c.rate);
      ::_exit(c.killWhenMoneyIsSet ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    prefs->Reopen();
    // The second launch, in the parent, works on whatever the child left on disk.
    Migration("v2", c.rate);
    EXPECT_EQ(PlayerInfoManager::Money(), c.money);
    EXPECT_EQ(PlayerInfoManager::Experience(), 300);
    // Removed so that the next case's Migration can set up a manager of its own.
    SceneObject::DestroyImmediate(PlayerInfoManager::Instance()->Owner());
  }
}

// Earlier builds stored the view-distance slider's lowest mark, unasked, the first time the settings opened.
TEST_F(Session, AnOldProfileForgetsTheViewDistanceTheSliderStoredUnaskedAndKeepsAChosenOne) {
  struct Case {
    const char* name;
    bool mendedBefore;  ///< The profile has been through this mend already.
    int stored;         ///< The stored far clip (m); 0 for none.
    int after;          ///< The stored far clip after the launch; 0 for none.
  };
  // Only the 100 of a profile not yet mended is forgotten, for there it may be the slider's doing.
  // Once the mend is recorded the same 100 stays, since the player must have picked it.
  const Case cases[] = {{"the slider's clamp on an old profile", false, 100, 0},
                        {"a distance chosen on an old profile", false, 250, 250},
                        {"nothing stored", false, 0, 0},
                        {"the lowest mark chosen after the mend", true, 100, 100}};
  constexpr std::string_view key = SystemSettingName(SystemSettingsList::FarClipPlane);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::DeleteAll();
    // Plays a profile that has been through the mend, by storing its count under the key the
    // migration looks at.
    if (c.mendedBefore) Preferences::SetInt(SyncStoredData::kSettingsMendedKey, SyncStoredData::kSettingsMends);
    if (c.stored) BaseProfile::StoreValue(c.stored, key);
    Preferences::Save();
    Migration("v2", 1);
    prefs->Reopen();  // what reached the disk
    EXPECT_EQ(BaseProfile::HasKey(key), c.after != 0);
    if (c.after) {
      EXPECT_EQ(BaseProfile::ResolveValue<int32_t>(key, -1), c.after);
    }
    EXPECT_EQ(Preferences::GetInt(SyncStoredData::kSettingsMendedKey), SyncStoredData::kSettingsMends);
    SceneObject::DestroyImmediate(PlayerInfoManager::Instance()->Owner());
  }
}

TEST_F(Session, TheSocialBonusIsPaidOnceAcrossBothButtons) {
  SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
  SceneObject& object = SceneObject::Create("Follow");
  auto& follow = object.Add<FollowUs>();
  Text& label = object.Add<Text>();
  follow.bonusText = label;
  follow.firstPageAddress = "https://example.org/one";
  follow.secondPageAddress = "https://example.org/two";
  // The label's text appears only after this first frame.
  engine.Frame(0.02f);
  EXPECT_EQ(label.text, "follow us to get bonuses 2000");
  // The first press pays 2000 and takes the offer off the label. The second opens its page all the
  // same but pays nothing, so the money stays at 2000.
  follow.openVkPage();
  follow.openFBPage();
  EXPECT_EQ(PlayerInfoManager::Money(), 2000);
  EXPECT_EQ(label.text, "follow us");
  EXPECT_TRUE(FollowUs::BonusUsed());
  EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/two");
}

// A player who spent since the wallet's last store gets the bonus on disk with its mark, not only in memory.
TEST_F(Session, TheSocialBonusIsStoredWithItsMark) {
  SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
  PlayerInfoManager::SetMoney(5000);  // stored by its rise
  PlayerInfoManager::SetMoney(2000);  // a purchase
  PlayerInfoManager::Instance()->SaveAllInfoValues();  // a pause
  // The bonus of 2000 on top of the 2000 left makes 4000, still below the 5000 stored at first.
  SceneObject::Create("Follow").Add<FollowUs>().openVkPage();
  EXPECT_EQ(PlayerInfoManager::Money(), 4000);
  prefs->Reopen();  // killed: only what was stored is there
  // Mark and money have to reach the disk together. With the mark alone the bonus would be lost
  // for good, as it is not paid twice.
  EXPECT_TRUE(FollowUs::BonusUsed());
  EXPECT_EQ(BaseProfile::ResolveValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money), -1), 4000);
}

TEST(Screenshots, NamesCarryTheEnlargedSizeAndTheTwelveHourTime) {
  std::time_t t = 1767000000;
  std::tm local{};
  localtime_r(&t, &local);
  // Only the time of day is replaced. The date stays whatever it is in the local zone, and the
  // expected name is built from the same fields.
  local.tm_hour = 15;
  local.tm_min = 4;
  local.tm_sec = 5;
  int64_t ms = static_cast<int64_t>(std::mktime(&local)) * 1000;
  // A scale of 0 keeps the size as it is instead of multiplying it away, while 2 doubles both
  // sides. The hour 15 is written as 03.
  std::string name = GameplayUtils::ScreenshotFileName(0, 1280, 720, ms);
  EXPECT_EQ(name, fmt::format("/screen-1280x720-{:02}{:02}{:02}-030405.png", local.tm_year % 100, local.tm_mon + 1,
                              local.tm_mday));
  EXPECT_EQ(GameplayUtils::ScreenshotFileName(2, 1280, 720, ms).substr(0, 17), "/screen-2560x1440");
}

// The game may draw the city at a reduced resolution, but the picture saved is the window's, and so is the size
// that names it.
TEST(Screenshots, TheNameCarriesTheWindowsSizeWhileTheCityIsDrawnSmaller) {
  // Multiplied before it is divided, since 9 / 10 on its own is 0 in whole numbers.
  Screen::SetResolution(SystemInfo::ScreenWidth() * 9 / 10, SystemInfo::ScreenHeight() * 9 / 10, true);
  const std::string path = GameplayUtils::PerformScreenshot(2);
  // Put back before the ASSERT below, which leaves the test at once when it fails and would hand
  // the reduced resolution on to later tests.
  Screen::Reset();
  std::string requested;
  int scale = 0;
  ASSERT_TRUE(Application::TakeScreenshotRequest(requested, scale));
  EXPECT_EQ(requested, path);
  EXPECT_EQ(scale, 2);
  EXPECT_NE(path.find(fmt::format("/screen-{}x{}-", 2 * SystemInfo::ScreenWidth(), 2 * SystemInfo::ScreenHeight())),
            std::string::npos)
      << path;
}

}  // namespace
}  // namespace bay
