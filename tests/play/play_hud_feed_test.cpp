// The message feed in play: the hero runs over five money notes lying one after another in the street; a line for
// each ("250$", pale green) comes up, never more than three at once, together naming what the wallet gained, and
// the wallet on the HUD follows the money.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "economy/pickups/pick_up_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/values/danger_indicator.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play_support.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

TEST(PlayHudFeed, NotesTakenOneAfterAnotherEachComeUpNoMoreThanThreeAtOnce) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  // Five notes along the pavement ahead, as a fight would have left them.
  Vec3 start = hero.transform.Position();
  Vec3 ahead = ViewForward();
  ahead.y = 0;
  ahead = Normalize(ahead);
  for (int i = 0; i < 5; ++i) PickUpManager::Instance().GenerateMoneyOnPoint(start + ahead * (2.5f + 1.6f * i));
  driver.Step(2);
  const int before = PlayerInfoManager::Money();

  InGameLogManager& feed = InGameLogManager::Instance();
  std::vector<std::string> order;  ///< Each line's text as it comes up.
  std::vector<const SceneObject*> previous;
  size_t mostShown = 0;
  auto watch = [&] {
    mostShown = std::max(mostShown, feed.Shown());
    std::vector<const SceneObject*> now;
    for (const Ref<SceneObject>& line : feed.ShownMessages()) {
      const SceneObject* o = line.Get();
      if (!o) continue;
      now.push_back(o);
      if (std::find(previous.begin(), previous.end(), o) == previous.end()) order.push_back(o->Get<Text>()->text);
    }
    previous = now;
  };
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 240 && order.size() < 5; ++frame) {
    driver.Step();
    watch();
  }
  driver.SetKey(Key::W, false);
  for (int frame = 0; frame < 300; ++frame) {
    driver.Step();
    watch();
  }
  const int gained = PlayerInfoManager::Money() - before;
  ASSERT_EQ(order.size(), 5u) << "a line for each note";
  int sum = 0;
  for (const std::string& text : order) {
    ASSERT_TRUE(text.ends_with("$")) << text;
    sum += std::stoi(text);
  }
  EXPECT_EQ(sum, gained) << "the lines name what the wallet gained";
  EXPECT_GT(gained, 0);
  EXPECT_LE(mostShown, 3u);
  EXPECT_EQ(feed.Shown(), 0u) << "every line leaves after its time";
  Text* wallet = SceneObject::Find("MoneyText")->Get<Text>();
  std::string digits;
  for (char c : wallet->text)
    if (c != ' ') digits += c;
  EXPECT_EQ(digits, std::to_string(PlayerInfoManager::Money())) << "the HUD's wallet follows";
  EXPECT_EQ(InGameLogManager::ColorOf(MessageType::Money), Vec4(0.8f, 1, 0.8f, 1));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// Play on one screen size, with the feed and the danger warning at hand.
class PlayHudFeedOnScreen : public ::testing::TestWithParam<play::ScreenSize> {
 protected:
  void SetUp() override {
    driver = std::make_unique<GameDriver>(play::At("Game", GetParam()));
    ASSERT_TRUE(driver->Boot());
    driver->Step(3);
    warning = DangerIndicator::Instance();
    panel = SceneObject::Find("DangerPanel", true);
    ASSERT_TRUE(warning && panel);
  }
  std::unique_ptr<GameDriver> driver;
  DangerIndicator* warning = nullptr;
  SceneObject* panel = nullptr;
};

bool Meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The danger warning stands across the feed's column. Long lines that are up when it comes no longer show where they
// would run under it, a short one clear of it shows on, lines posted while it shows wait, and they all come up once
// it goes.
TEST_P(PlayHudFeedOnScreen, LinesNeverRunUnderTheDangerWarningAndWaitTillItGoes) {
  const play::ScreenSize s = GetParam();
  GameDriver& driver = *this->driver;
  InGameLogManager& feed = InGameLogManager::Instance();
  const std::vector<std::string> before = {"Knock down the yard's three men and its boss with the bat: 1/4", "Phone"};
  const std::vector<std::string> during = {"Take three phones from the gang: 3/3", "Harbour run"};
  for (const std::string& text : before) feed.RegisterNewMessage(MessageType::QuestItem, text);
  Ui& ui = *Ui::Current();
  std::vector<std::string> cameUp;
  std::vector<const SceneObject*> previous;
  int checked = 0;
  // Watches the lines on show for a while: new ones are noted, and none on show meets the warning while it shows.
  auto watch = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      driver.Step();
      ui.UpdateLayout();
      std::vector<const SceneObject*> now;
      for (const Ref<SceneObject>& line : feed.ShownMessages()) {
        SceneObject* o = line.Get();
        if (!o) continue;
        now.push_back(o);
        if (std::find(previous.begin(), previous.end(), o) == previous.end()) cameUp.push_back(o->Get<Text>()->text);
        if (!warning->IsActive() || !ui.IsVisible(*o)) continue;
        ++checked;
        EXPECT_FALSE(Meet(o->Get<Text>()->WordsScreenRect(), panel->Get<RectTransform>()->ScreenRect()))
            << s.w << "x" << s.h << ": " << o->Get<Text>()->text << " under the warning";
      }
      previous = now;
    }
  };
  watch(1.4f);
  ASSERT_EQ(cameUp.size(), 2u) << "the lines posted first came up";
  warning->Activate("You are too hight. \u0421ome down!");
  for (const std::string& text : during) feed.RegisterNewMessage(MessageType::QuestItem, text);
  watch(0.9f);
  play::ShotIfAsked(driver, fmt::format("feed_under_the_warning_at_{}x{}", s.w, s.h));
  watch(2.1f);
  EXPECT_EQ(cameUp.size(), 2u) << s.w << "x" << s.h << ": no line comes up into the warning";
  warning->Deactivate();
  watch(2);
  EXPECT_EQ(cameUp, (std::vector<std::string>{before[0], before[1], during[0], during[1]})) << "in posting order";
  EXPECT_GT(checked, 0) << "lines that stay clear of the warning show on";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A short line, a pick-up's sum, posted while the warning shows comes up beside it at once: its words stay clear of
// the warning all the way up, on every screen.
TEST_P(PlayHudFeedOnScreen, AShortLineClearOfTheDangerWarningComesUpBesideIt) {
  const play::ScreenSize s = GetParam();
  GameDriver& driver = *this->driver;
  InGameLogManager& feed = InGameLogManager::Instance();
  warning->Activate("You are drowning.");
  driver.Step(2);
  feed.RegisterNewMessage(MessageType::Money, "250");
  Ui& ui = *Ui::Current();
  bool cameUp = false;
  for (int frame = 0; frame < 150; ++frame) {
    driver.Step();
    ui.UpdateLayout();
    if (frame == 30) play::ShotIfAsked(driver, fmt::format("feed_short_line_beside_the_warning_at_{}x{}", s.w, s.h));
    for (const Ref<SceneObject>& line : feed.ShownMessages())
      if (SceneObject* o = line.Get(); o && ui.IsVisible(*o)) {
        cameUp = true;
        EXPECT_FALSE(Meet(o->Get<Text>()->WordsScreenRect(), panel->Get<RectTransform>()->ScreenRect()))
            << s.w << "x" << s.h << ": the line runs under the warning";
      }
  }
  EXPECT_TRUE(cameUp) << s.w << "x" << s.h << ": the line waits under the warning";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A long line is up when the warning comes and stays longer than the line's lifetime: the line hides where it would
// run under the warning, and once the warning goes it shows for the rest of its time rather than having spent it
// unseen.
TEST(PlayHudFeed, ALineHiddenByTheDangerWarningGetsItsTimeOnceItGoes) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  InGameLogManager& feed = InGameLogManager::Instance();
  DangerIndicator* warning = DangerIndicator::Instance();
  ASSERT_TRUE(warning);
  feed.RegisterNewMessage(MessageType::QuestItem, "Knock down the yard's three men and its boss with the bat: 1/4");
  Ui& ui = *Ui::Current();
  float inSight = 0;
  bool hidden = false;
  auto watch = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      driver.Step();
      ui.UpdateLayout();
      for (const Ref<SceneObject>& line : feed.ShownMessages())
        if (SceneObject* o = line.Get()) {
          if (ui.IsVisible(*o)) inSight += 1.0f / 60;
          else hidden = true;
        }
    }
  };
  while (feed.Shown() == 0) driver.Step();
  watch(0.3f);
  warning->Activate("You are drowning.");
  watch(feed.MessageLifeTime + 1);
  EXPECT_TRUE(hidden) << "the line went out of sight under the warning";
  warning->Deactivate();
  watch(feed.MessageLifeTime + 1);
  EXPECT_EQ(feed.Shown(), 0u) << "it leaves in the end";
  EXPECT_GT(inSight, feed.MessageLifeTime * 0.9f) << "in sight for its time";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayHudFeedOnScreen, play::kHudScreens, play::ScreenName);

}  // namespace
}  // namespace bay
