// The message feed in play: the hero runs over five money notes lying one after another in the street; a line for
// each ("250$", pale green) comes up, never more than three at once, together naming what the wallet gained, and
// the wallet on the HUD follows the money.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "economy/pickups/pick_up_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"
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

}  // namespace
}  // namespace bay
