/*
 * Checks how positions map onto a grid of ten by ten sectors and how the set of active ones
 * follows the camera. The fixture places the camera in the middle of sector 44 before it adds the
 * manager, and Drive then moves it along x in physics steps, so crossings come about through
 * ordinary frames. Listeners hear first of the sectors to activate, then of those to deactivate,
 * and the manager's own state changes only after both.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/sectors/sector_manager.h"
#include "runtime_fixture.h"
#include "support/log_guard.h"

namespace bay {
namespace {

// Lets lists be compared as sets: order and repeats drop out, which matters where two overlapping
// neighbourhoods are joined.
std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

class Sectors : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    // Tagged and placed before the manager is added, because the tests find its viewer sector at
    // 44 without running a frame.
    camera = &SceneObject::Create("Camera");
    camera->tag = "MainCamera";
    camera->transform.SetPosition({-50, 10, -50});  // the centre of sector 44
    sectors = &SceneObject::Create("Sectors").Add<SectorManager>();
  }
  /// Moves the camera along x at a speed for a time, one physics step per frame.
  void Drive(float speed, float seconds) {
    // The half rounds to the nearest step; a plain cast could lose one where the division comes
    // out just below a whole number.
    int steps = static_cast<int>(seconds / Time::FixedDelta() + 0.5f);
    for (int i = 0; i < steps; ++i) {
      camera->transform.Translate({speed * Time::FixedDelta(), 0, 0}, true);
      engine.Frame(Time::FixedDelta());
    }
  }
  SceneObject* camera = nullptr;
  SectorManager* sectors = nullptr;
};

TEST_F(Sectors, PositionsMapToSectorsOfTheGrid) {
  AllowLoggedErrors allow;  // positions outside the grid are reported
  struct Case {
    Vec3 position;
    int sector;
    bool logged;
  };
  // A sector is ten times its row along z plus its column along x, each 100 wide from -500. So x
  // -450 and z -350 give column 0 and row 1, sector 10, and the height plays no part. Exactly 500
  // yields -1 without a report, 501 yields -1 with one.
  const Case cases[] = {
      {{-500, 0, -500}, 0, false}, {{499, 0, 499}, 99, false}, {{-450, 30, -350}, 10, false},
      {{500, 0, 0}, -1, false},    {{501, 0, 0}, -1, true},    {{0, 0, -500.5f}, -1, true},
  };
  for (const Case& c : cases) {
    logged.clear();
    EXPECT_EQ(sectors->GetSector(c.position), c.sector);
    EXPECT_EQ(CountLogged(LogLevel::Error, "Out of sector net"), c.logged ? 1 : 0);
  }
  EXPECT_EQ(sectors->StartPoint(), Vec3(-500, 0, -500));
  EXPECT_EQ(sectors->GetSectorCenter(44), Vec3(-50, 0, -50));
  // Sector 34 lies 4 columns and 3 rows from sector 0, a straight distance of 5.
  EXPECT_FLOAT_EQ(sectors->DistanceInSectors(0, 34), 5);
  EXPECT_EQ(sectors->SectorCount(), 100);
}

TEST_F(Sectors, AroundSectorsListNeighboursColumnByColumnThenTheCellItself) {
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {10, 1, 11, 0}}, {5, {4, 14, 15, 6, 16, 5}}, {55, {44, 54, 64, 45, 65, 46, 56, 66, 55}}, {-1, {}}, {100, {}},
  };
  for (const auto& [sector, expected] : cases) EXPECT_EQ(sectors->GetAroundSectors(sector), expected) << sector;
}

TEST_F(Sectors, StartSetsTheViewerWithoutEventsAndListsItTwice) {
  EXPECT_EQ(sectors->ViewerSector(), 44);
  std::vector<int> all = sectors->GetAllActiveSectors();
  // The nine sectors of the three-by-three plus the viewer's own once more make the ten below.
  EXPECT_EQ(std::count(all.begin(), all.end(), 44), 2);
  EXPECT_EQ(all.size(), 10u);
  EXPECT_TRUE(sectors->IsInActiveSector({50, 0, 50}));    // sector 55
  EXPECT_FALSE(sectors->IsInActiveSector({150, 0, 50}));  // sector 56
}

TEST_F(Sectors, AFastCameraCrossingIntoASectorAlsoActivatesTheSectorsAhead) {
  std::vector<std::string> order;
  std::vector<int> activated, deactivated;
  bool sawNewState = false;
  sectors->AddOnActivateListener([&](const std::vector<int>& s) {
    order.push_back("activate");
    activated = s;
    // The state is updated only after both events.
    for (int sector : s) sawNewState |= sectors->IsInActiveSector(sectors->GetSectorCenter(sector));
  });
  sectors->AddOnDeactivateListener([&](const std::vector<int>& s) {
    order.push_back("deactivate");
    deactivated = s;
  });
  // 44 m from x -50 ends at -6, short of the border at 0; the next second takes the camera to 14,
  // in sector 45.
  Drive(20, 2.2f);  // still inside sector 44, however fast
  EXPECT_TRUE(order.empty());
  Drive(20, 1.0f);
  ASSERT_EQ(sectors->ViewerSector(), 45);
  EXPECT_EQ(order, (std::vector<std::string>{"activate", "deactivate"}));
  EXPECT_TRUE(sectors->IsExtraSectors());
  EXPECT_EQ(sectors->DynamicSectorSize(), 200);
  // At this speed the neighbourhood of 46 joins that of 45, which covers columns 4 to 7. Columns 3
  // to 5 were active before, so 6 and 7 switch on and 3 switches off.
  std::vector<int> expected = sectors->GetAroundSectors(45);
  for (int s : sectors->GetAroundSectors(46)) expected.push_back(s);
  EXPECT_EQ(Sorted(sectors->ActiveSectors()), Sorted(expected));
  EXPECT_EQ(Sorted(activated), (std::vector<int>{36, 37, 46, 47, 56, 57}));
  EXPECT_EQ(Sorted(deactivated), (std::vector<int>{33, 43, 53}));
  EXPECT_FALSE(sawNewState);
  // At a speed of 20 this is 2 / 5, an update every 0.4 s.
  EXPECT_NEAR(sectors->UpdatePeriod(), 2 / (1 + 20 * 0.2f), 0.01f);
}

TEST_F(Sectors, ASlowCrossingActivatesOnlyTheThreeByThree) {
  // Still in sector 44; 5 m/s for 4 s ends at x 15, in 45.
  camera->transform.SetPosition({-5, 0, -50});
  Drive(5, 4);
  ASSERT_EQ(sectors->ViewerSector(), 45);
  EXPECT_FALSE(sectors->IsExtraSectors());
  EXPECT_EQ(Sorted(sectors->ActiveSectors()), Sorted(sectors->GetAroundSectors(45)));
}

TEST_F(Sectors, TheAccessorThrowsWithoutAManagerAndALaterManagerDoesNothing) {
  auto& second = SceneObject::Create("Second").Add<SectorManager>();
  EXPECT_EQ(&SectorManager::Instance(), sectors);
  EXPECT_EQ(second.ViewerSector(), -1);
  // The second manager does not step in for the destroyed one, though it still exists.
  SceneObject::DestroyImmediate(sectors->Owner());
  EXPECT_EQ(SectorManager::TryInstance(), nullptr);
  try {
    SectorManager::Instance();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "SectorManager is not initialized");
  }
}

}  // namespace
}  // namespace bay
