// The level list: level 1 opens on the first start, stars show up to the tile's star count and only on open
// levels, closed levels cannot be pressed, and a press remembers the level and opens the loading panel.

#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "hud/menus/menu_panel_manager.h"
#include "missions/levels/level_select.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/flow/m_application.h"

namespace bay {
namespace {

// Each test seeds stored level data first and then calls Build, because the tiles show the data as
// it stands when the list opens.
class LevelSelect : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    // Stored preferences outlive a single test. A key left by an earlier test would make the
    // first-start checks pass without level 1 being written.
    Preferences::DeleteAll();
  }
  LevelSelectManager& Build(int count) {
    SceneObject& menu = SceneObject::Create("Menu");
    panels = &menu.Add<MenuPanelManager>();
    loading = &SceneObject::Create("Loading", &menu);
    loading->SetActive(false);
    SceneObject& tile = SceneObject::CreateTemplate("Tile");
    tile.Add<RectTransform>();
    LevelButtonController& c = tile.Add<LevelButtonController>();
    c.Button = tile.Add<Button>();
    c.LevelText = SceneObject::Create("Number", &tile).Add<Text>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& star = SceneObject::Create("Star", &tile);
      star.SetActive(false);
      c.Stars.emplace_back(&star);
    }
    SceneObject& list = SceneObject::Create("List");
    // The list stays inactive until its manager has the prefab, the panels and the count.
    // Activating it creates the tiles, so values set after that would come too late.
    list.SetActive(false);
    LevelSelectManager& m = list.Add<LevelSelectManager>();
    m.MenuPanelManager = *panels;
    m.LoadingPanel = *loading;
    m.LevelButtonPrefab = tile;
    m.LevelsCount = count;
    list.SetActive(true);
    return m;
  }
  // Takes the tiles in child order, so index i stands for level i + 1. A child without the
  // controller would show up as a null entry.
  static std::vector<LevelButtonController*> Tiles(LevelSelectManager& m) {
    std::vector<LevelButtonController*> out;
    for (int i = 0; i < m.Owner().ChildCount(); ++i) out.push_back(m.Owner().Child(i)->Get<LevelButtonController>());
    return out;
  }
  static int StarsShown(LevelButtonController& c) {
    int n = 0;
    for (auto& s : c.Stars) n += s->ActiveSelf();
    return n;
  }
  MenuPanelManager* panels = nullptr;
  SceneObject* loading = nullptr;
};

TEST_F(LevelSelect, TheFirstStartOpensLevelOneAndStarsShowOnlyOnOpenLevels) {
  // Level 2 has more stars than the three on a tile, and level 3 has stars but is closed. They
  // must show 3 and 0.
  LevelsProfile::SetLevelInfo(2, {._starsCount = 5, ._isAvailable = true});
  LevelsProfile::SetLevelInfo(3, {._starsCount = 2, ._isAvailable = false});
  LevelSelectManager& m = Build(4);
  EXPECT_TRUE(Preferences::HasKey("LevelInfo_1_LevelInfo.isAvaiable"));
  EXPECT_TRUE(Preferences::HasKey("LevelInfo_1_LevelInfo.StarsCount"));
  EXPECT_TRUE(LevelsProfile::GetLevelInfo(1).IsAvailable());
  std::vector<LevelButtonController*> tiles = Tiles(m);
  ASSERT_EQ(tiles.size(), 4u);
  struct Row {
    int stars;
    bool pressable;
  };
  // Level 1 is open without stars, level 2 is capped at three, level 3 hides its two stored stars,
  // and level 4 has nothing stored and stays closed.
  const Row rows[] = {{0, true}, {3, true}, {0, false}, {0, false}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(tiles[i]->LevelText->text, std::to_string(i + 1));
    EXPECT_EQ(StarsShown(*tiles[i]), rows[i].stars);
    EXPECT_EQ(tiles[i]->Button->interactable, rows[i].pressable);
  }
}

TEST_F(LevelSelect, APressRemembersTheLevelAndOpensTheLoadingPanel) {
  LevelsProfile::SetLevelInfo(4, {._starsCount = 0, ._isAvailable = true});
  LevelSelectManager& m = Build(4);
  // Index 3 is level 4, opened above so that the press is accepted.
  Tiles(m)[3]->SelectLevel();
  EXPECT_EQ(MApplication::CurrentLevel(), 4);
  EXPECT_TRUE(MApplication::TakeLevelRun()) << "the game is asked to play it as a level run, once";
  // The first call used up the request, so a second one finds none.
  EXPECT_FALSE(MApplication::TakeLevelRun());
  EXPECT_EQ(panels->CurrentPanel(), loading);
  EXPECT_TRUE(loading->ActiveSelf());
}

}  // namespace
}  // namespace bay
