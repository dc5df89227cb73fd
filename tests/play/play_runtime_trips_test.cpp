#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "play/play_support.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

using play::Shows;

/// What a city holds the moment its HUD shows, and what stays across the loads.
struct Holdings {
  size_t objects = 0;
  int pooled = 0;
  size_t templates = 0;
  size_t kept = 0;  ///< Root objects that outlive scene changes.
  std::string Text() const {
    return fmt::format("{} objects, {} pooled, {} templates, {} kept", objects, pooled, templates, kept);
  }
};

Holdings Count() {
  Holdings h;
  h.objects = ObjectRegistry::LiveCount();
  if (const PoolManager* pools = PoolManager::TryInstance()) h.pooled = pools->InstanceCount();
  h.templates = Engine::Current().TemplateScene().Roots().size();
  h.kept = Engine::Current().PersistentScene().Roots().size();
  return h;
}

bool InTheCity() { return SceneManager::Active()->Name() == "Game" && Shows("PauseButton"); }

// The first trip may still make what a first visit makes (a cache, a pool that a saved value asks for); from the
// second on, each trip must end where the one before did, or a long session piles up a city's worth per visit.
TEST(PlayRuntimeTrips, TenTripsToTheMenuAndBackLeaveTheCityAsTheSecondLeftIt) {
  GameDriver driver(DriverOptions{.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);  // accepted on an earlier launch, so the menu asks nothing
  ASSERT_TRUE(driver.WaitUntil(InTheCity, 20));
  Holdings second;
  for (int trip = 1; trip <= 10; ++trip) {
    SCOPED_TRACE(fmt::format("trip {}", trip));
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("HomeButton"));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("PlayButton"); }, 20)) << "back in the menu";
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("PlayButton"));
    ASSERT_TRUE(driver.WaitUntil(InTheCity, 20)) << "back in the city";
    const Holdings now = Count();
    if (trip == 2) second = now;
    if (trip <= 2) continue;
    EXPECT_EQ(now.templates, second.templates) << now.Text();
    EXPECT_EQ(now.kept, second.kept) << now.Text();
    EXPECT_EQ(now.pooled, second.pooled) << now.Text();
    EXPECT_EQ(now.objects, second.objects) << now.Text();
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
