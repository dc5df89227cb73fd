#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/rig/camera_manager.h"
#include "content/scenes/scenes.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/character/player.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

/// Where the on-foot view stands once the game has settled: its distance and the eye's height over the hero's feet.
struct View {
  float distance = 0, eyeHeight = 0;
};

View SettledView(GameDriver& driver) {
  driver.Step(120);
  View v;
  if (auto* sets = SceneObject::FindOfType<ThirdPersonConfig>(true)) v.distance = sets->GetFloat("Default", "Distance");
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  CameraManager* rig = CameraManager::Instance();
  if (hero && rig) v.eyeHeight = rig->Camera().transform.Position().y - hero->GetTransform().Position().y;
  return v;
}

// Started from another working folder the game still finds the data folder beside its program; with none at all
// it says so and plays with the sets built into it. Either way the view is the one the shipped files give.
TEST(DataFolderBoot, AGameStartedElsewhereKeepsTheShippedView) {
  RegisterScenes();
  const fs::path repo = fs::current_path();
  View shipped;
  {
    GameDriver driver({.scene = "Game", .width = 160, .height = 90});
    ASSERT_TRUE(driver.Boot());
    shipped = SettledView(driver);
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  ASSERT_GT(shipped.eyeHeight, 1.0f) << "the shipped view looks from above the hero's head";

  const fs::path elsewhere = fs::temp_directory_path() / ("bay-elsewhere-" + std::to_string(::getpid()));
  fs::create_directories(elsewhere);
  fs::current_path(elsewhere);
  std::vector<std::string> warnings;
  int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning && m.find("data folder") != std::string_view::npos) warnings.emplace_back(m);
  });
  // However the test ends, the log stops feeding its list and the tests after it run in the repository again.
  struct Back {
    fs::path repo, elsewhere;
    int listener;
    ~Back() {
      Log::RemoveListener(listener);
      std::error_code ec;
      fs::current_path(repo, ec);
      fs::remove_all(elsewhere, ec);
    }
  } back{repo, elsewhere, listener};
  struct Case {
    const char* dataDir;
    bool found;
  } cases[] = {{"data", true}, {"no-such-data-folder", false}};
  for (const Case& c : cases) {
    warnings.clear();
    GameDriver driver({.scene = "Game", .dataDir = c.dataDir, .width = 160, .height = 90});
    ASSERT_TRUE(driver.Boot()) << c.dataDir;
    View v = SettledView(driver);
    EXPECT_FLOAT_EQ(v.distance, shipped.distance) << c.dataDir;
    EXPECT_NEAR(v.eyeHeight, shipped.eyeHeight, 0.05f) << c.dataDir;
    EXPECT_EQ(warnings.size(), c.found ? 0u : 1u) << c.dataDir;
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay
