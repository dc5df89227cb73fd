// The message feed: lines come up in posting order one per gap, the one that fills the list pushes out the oldest,
// a paused game holds every line where it is, and a hidden start position holds back the queue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/runtime_fixture.h"
#include "hud/log/in_game_log_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

// Builds a small HUD around one feed and drives it in frames of 0.1 s, so the tests can count time
// in frames: ten to a gap between lines, fifty to a line's life.
class MessageFeed : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject& line = SceneObject::CreateTemplate("FeedLine");
    line.Add<RectTransform>();
    Text& sample = line.Add<Text>();
    SceneObject& hud = SceneObject::Create("Hud");
    start = &SceneObject::Create("StartAt", &hud);
    RectTransform& at = start->Add<RectTransform>();
    // An uneven pair of numbers, so a line placed at a default or swapped position can't pass for
    // one placed here.
    at.SetAnchoredPosition({40, -120});
    feed = &hud.Add<InGameLogManager>();
    feed->TextSample = sample;
    feed->InGameLogPanel = SceneObject::Create("Lines", &hud);
    feed->StartTextPosition = at;
    feed->StartedShowTime = 1;
    feed->MessageLifeTime = 5;
    // One frame passes before the test body, so posts go to a feed that has already run.
    Frames(1);
  }
  /// Frames of 0.1 s; returns the texts of the lines shown after each one.
  std::vector<std::vector<std::string>> Frames(int n) {
    // Entry f is the state after frame f + 1 of this call, which lets a test tell in which frame a
    // line came or went.
    std::vector<std::vector<std::string>> seen;
    for (int i = 0; i < n; ++i) {
      engine.Frame(0.1f);
      seen.push_back(ShownTexts());
    }
    return seen;
  }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> out;
    // The list holds references, so an entry whose object is gone is skipped. The order is kept,
    // oldest line first and newest last.
    for (const Ref<SceneObject>& line : feed->ShownMessages())
      if (const SceneObject* o = line.Get()) out.push_back(o->Get<Text>()->text);
    return out;
  }
  SceneObject* start = nullptr;
  InGameLogManager* feed = nullptr;
};

TEST_F(MessageFeed, LinesComeUpInOrderOnePerGapAndTheFourthPushesOutTheFirst) {
  // All five are posted with no frame in between, so the spacing seen below comes from the feed
  // and not from the posts.
  for (int i = 1; i <= 5; ++i) feed->RegisterNewMessage(MessageType::Money, std::to_string(i * 100));
  EXPECT_EQ(feed->Shown(), 0u) << "a post never shows in its own frame";
  std::vector<std::string> cameUp;
  std::vector<int> cameUpAt;
  std::vector<std::string> before;
  // Six seconds cover five lines at one a second. The fourth comes up about three seconds after
  // the first, well inside the first one's five, so "100$" goes because it is pushed out and not
  // because it expires.
  const auto frames = Frames(60);
  for (size_t f = 0; f < frames.size(); ++f) {
    const auto& now = frames[f];
    EXPECT_LE(now.size(), 3u) << "frame " << f;
    // The texts all differ, so one that was absent a frame ago marks a new line. `before` starts
    // empty, so a line in the very first frame would count too.
    for (const std::string& t : now)
      if (std::find(before.begin(), before.end(), t) == before.end()) {
        cameUp.push_back(t);
        cameUpAt.push_back(static_cast<int>(f));
        if (t == "400$") {
          EXPECT_EQ(std::count(now.begin(), now.end(), "100$"), 0) << "the first goes in the same frame";
        }
      }
    before = now;
  }
  EXPECT_EQ(cameUp, (std::vector<std::string>{"100$", "200$", "300$", "400$", "500$"}));
  for (size_t i = 1; i < cameUpAt.size(); ++i) EXPECT_GE(cameUpAt[i] - cameUpAt[i - 1], 10) << "one a second";
  RectTransform* first = feed->ShownMessages().back()->Get<RectTransform>();
  EXPECT_EQ(first->AnchoredPosition(), Vec2(40, -120)) << "each comes up at the start position";
}

TEST_F(MessageFeed, APausedGameHoldsEveryLineAndAHiddenStartPositionHoldsBackTheQueue) {
  feed->RegisterNewMessage(MessageType::HealthPack, "20");
  feed->RegisterNewMessage(MessageType::Enegry, "35");
  // At 1.2 s the first line is up and the second still waits for its gap.
  Frames(12);
  ASSERT_EQ(ShownTexts(), std::vector<std::string>{"+20HP"});
  // Frames go on at scale 0 but game time does not. The hundred frames below are twice a line's
  // life, so a feed running on real time would lose the line and bring up the next.
  Time::SetScale(0);
  Frames(100);  // ten seconds of a paused game
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"+20HP"}) << "nothing comes up and nothing expires";
  Time::SetScale(1);
  Frames(10);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"+20HP", "+35 enegry"}));
  Frames(40);  // the first line's five seconds end
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"+35 enegry"});

  start->SetActive(false);
  feed->RegisterNewMessage(MessageType::Gems, "5");
  // Six seconds outlast both the gap and the shown line, so once the start position is back a
  // single frame is enough for the queued message.
  Frames(60);
  EXPECT_EQ(feed->Queued(), 1u) << "waits while the start position is hidden";
  EXPECT_TRUE(ShownTexts().empty()) << "while the shown line's own time runs out";
  start->SetActive(true);
  Frames(1);
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"+5 Gems"});
}

TEST_F(MessageFeed, ABurstTakesALineOnlyForEachMessageOnShow) {
  PoolManager& pools = PoolManager::Instance();
  // Lines are counted against this baseline, so items already in use don't matter.
  const int before = pools.ItemInUseCount;
  // A chase's kills and a job's end, posted within a frame or two.
  for (int i = 0; i < 12; ++i) feed->RegisterNewMessage(MessageType::Experience, std::to_string(i));
  Frames(1);
  EXPECT_LE(pools.ItemInUseCount - before, 1) << "queued messages hold no line";
  int most = 0;
  // Twelve lines at one a second need about twelve seconds. At fifteen the queue is empty, yet the
  // last line, up for less than five, is still there.
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    // The peak is kept, as a count read only at the end would miss lines taken and given back on
    // the way.
    most = std::max(most, pools.ItemInUseCount - before);
  }
  EXPECT_LE(most, feed->MaxMessageCount - 1) << "no more lines than are on show";
  EXPECT_EQ(feed->Queued(), 0u);
  ASSERT_FALSE(ShownTexts().empty());
  EXPECT_EQ(ShownTexts().back(), "+11 EXP") << "the last came up";
}

TEST_F(MessageFeed, ALineRemovedAtOnceTakesItsLifetimeWithItAndItsReusedLineStaysItsFullTime) {
  feed->RegisterNewMessage(MessageType::Money, "100");
  Frames(11);
  ASSERT_EQ(ShownTexts(), std::vector<std::string>{"100$"});
  // Kept to compare addresses: the lifetime check below means something only if the second message
  // gets this very object.
  SceneObject* line = feed->ShownMessages().front().Get();
  Frames(10);
  feed->RemoveMessageImmediate(line);  // two seconds into its five
  EXPECT_TRUE(ShownTexts().empty());
  feed->RegisterNewMessage(MessageType::Gems, "5");
  // The gap since the first line came up is over by now, so the new message need not wait for
  // another one.
  Frames(2);
  ASSERT_EQ(ShownTexts(), std::vector<std::string>{"+5 Gems"});
  ASSERT_EQ(feed->ShownMessages().front().Get(), line) << "the pool hands the same line out again";
  // Counted from the first post this is frame 63. The first line came up by frame 11, so its fifty
  // frames end by 61; the second came up at frame 22 or 23 and lasts to 72 or later. A lifetime
  // left over from the first would have taken the reused line away.
  Frames(40);  // past the end of the first message's lifetime, short of the second's
  EXPECT_EQ(ShownTexts(), std::vector<std::string>{"+5 Gems"});
  Frames(15);
  EXPECT_TRUE(ShownTexts().empty()) << "it goes at the end of its own lifetime";
}

TEST_F(MessageFeed, EachTypeFillsItsFormatAndTakesItsColour) {
  struct Case {
    MessageType type;
    const char* text;
    // The full text once the type's format is filled. A loss brings its own minus sign, so "-100"
    // becomes "-100$", while added time gets its plus from the format.
    const char* shown;
    Vec4 colour;
  } cases[] = {
      {MessageType::Money, "250", "250$", {0.8f, 1, 0.8f, 1}},
      {MessageType::NegativeMoney, "-100", "-100$", {1, 0, 0, 1}},
      {MessageType::QuestFailed, "Taxi", "'Taxi' failed!", {1, 0, 0, 1}},
      {MessageType::AddQuestTime, "30", "+30 seconds", {1, 0.5f, 0.5f, 1}},
      {MessageType::Item, "{0} and {1}", "{0} and {1}", {0.7f, 0.4f, 0.7f, 1}},  // braces in a name stay as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    feed->RegisterNewMessage(c.type, c.text);
    // 1.1 s is longer than the gap, so each case's line is up before the next is posted. Earlier
    // ones may still show, which is why the newest is read from the back.
    Frames(11);
    // Stops the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(feed->ShownMessages().empty());
    const Text* line = feed->ShownMessages().back()->Get<Text>();
    EXPECT_EQ(line->text, c.shown);
    EXPECT_EQ(line->color, c.colour);
  }
}

}  // namespace
}  // namespace bay
