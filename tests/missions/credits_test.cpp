/*
 * Checks the rolling credits: which lines the manager ends up with, how they follow each other on
 * screen, and how the roll starts again. Build makes a music object and a credits panel that is
 * off, fills in the manager's fields and then switches the panel on, so a test receives a manager
 * that already shows its first line. The tests then advance frames and read LinesShown and
 * CurrentLineIndex.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "missions/credits/credits_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/sound/background_music.h"

namespace bay {
namespace {

std::shared_ptr<AudioClip> Clip(const char* name) {
  return AudioClip::Create(AudioClipData{.name = name, .sampleRate = 8000, .channels = 1, .samples = {0.1f}});
}

class Credits : public RuntimeFixture {
 protected:
  CreditsManager& Build(bool withLoadedClip) {
    SceneObject& musicObject = SceneObject::Create("Music");
    AudioSource& source = musicObject.Add<AudioSource>();
    BackgroundMusic& music = musicObject.Add<BackgroundMusic>();
    // This clip and the first one of the list are separate objects that share the name "Harbour";
    // the credits must still name it once.
    if (withLoadedClip) source.clip = Clip("Harbour");
    music.Clips = {Clip("Harbour"), Clip("Night drive")};
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.Add<Canvas>();
    canvas.Add<RectTransform>();
    SceneObject& holder = SceneObject::Create("Credits", &canvas);
    // Off while the fields are filled, so that the manager comes to life at the final SetActive
    // with its lines, sample and positions in place.
    holder.SetActive(false);
    holder.Add<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {400, 400});
    auto place = [&](const char* name, Vec2 at) {
      SceneObject& o = SceneObject::Create(name, &holder);
      auto& r = o.Add<RectTransform>();
      r.Place({0, 0}, {0, 0}, at, {400, 20});
      return &r;
    };
    SceneObject& sample = SceneObject::CreateTemplate("Line");
    sample.Add<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {400, 20});
    sample.Add<Text>();
    CreditsManager& credits = holder.Add<CreditsManager>();
    credits.CreditsLines = {"Made by us", "Thanks"};
    credits.ScrollSpeed = 10;
    credits.TextSample = sample.Get<RectTransform>();
    credits.StartTextPosition = place("Start", {0, 0});
    credits.EndTextPosition = place("End", {0, 200});
    credits.CreditsPanel = holder;
    holder.SetActive(true);
    return credits;
  }
};

TEST_F(Credits, CreditsTheMusicOnceAndStartsOverAfterAPause) {
  CreditsManager& credits = Build(true);
  EXPECT_EQ(credits.CreditsLines, (std::vector<std::string>{"Made by us", "Thanks", " ", "Used music:", "Harbour",
                                                            "Night drive", " "}));
  EXPECT_EQ(credits.LinesShown(), 1u);
  // Lines come as space frees up; after the last, 3 s pass before the first again.
  int created = 1;
  // The index is that of the line due next: 1 once the first is up, back to 0 after the seventh.
  // The limit of 100 ends a roll that never wraps, and the assertion below then fails.
  while (credits.CurrentLineIndex() != 0 && created < 100) {
    Steps(1);
    ++created;
  }
  ASSERT_EQ(credits.CurrentLineIndex(), 0);
  size_t before = credits.LinesShown();
  double pauseStart = Time::Now();
  size_t lowest = before;
  // Stops 0.1 s short of the full wait, so that the frame which brings the first line back cannot
  // fall inside this loop.
  while (Time::Now() - pauseStart < CreditsManager::WaitTimeAfterFinishedLines - 0.1) {
    Steps(1);
    // Old lines may still scroll out, so the count may fall but not rise. Measured against the
    // lowest count so far, 4, 3, 4 fails at the last value.
    EXPECT_LE(credits.LinesShown(), lowest) << "nothing new during the pause";
    lowest = std::min(lowest, credits.LinesShown());
  }
  int frames = 0;
  while (credits.CurrentLineIndex() == 0 && frames++ < 30) Steps(1);
  EXPECT_EQ(credits.CurrentLineIndex(), 1) << "then the first line again";
  EXPECT_NEAR(Time::Now() - pauseStart, CreditsManager::WaitTimeAfterFinishedLines, 0.1);

  // Disabled and enabled: from the first line, with no old lines left.
  credits.Owner().SetActive(false);
  EXPECT_EQ(credits.LinesShown(), 0u);
  credits.Owner().SetActive(true);
  EXPECT_EQ(credits.LinesShown(), 1u);
  EXPECT_EQ(credits.CurrentLineIndex(), 1);
}

TEST_F(Credits, WithoutALoadedClipEveryListedClipIsCredited) {
  CreditsManager& credits = Build(false);
  // The last five entries are the part the manager appended: a blank, the heading, two clip names
  // and a blank.
  std::vector<std::string> tail(credits.CreditsLines.end() - 5, credits.CreditsLines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{" ", "Used music:", "Harbour", "Night drive", " "}));
}

}  // namespace
}  // namespace bay
