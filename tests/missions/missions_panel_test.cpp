/*
 * Runs the mission list, the direction arrow and the achievements panel in a small test scene.
 * Missions are offered to and started through the shared `events` manager, and the panels and the
 * arrow are then checked against what it holds. The two panels take their data when their object
 * is switched on, so a test sets up the data first and opens the panel afterwards. The arrow
 * follows the marked mission over time, so its test advances the scene with `Steps` before each
 * look.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "mission_fixture.h"
#include "missions/achievements/achievement_kinds.h"
#include "missions/achievements/achievment_panel.h"
#include "missions/panel/direction_arrow.h"
#include "missions/panel/qwest_panel_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

class MissionsPanel : public MissionFixture {
 protected:
  // The panel's object is switched off before the component goes on, so sprites and rows are in
  // place by the time a test opens it. The order of `Records` matters: index 0 is the placeholder,
  // and missions fill the rows from index 1.
  void BuildScene() override {
    MissionFixture::BuildScene();
    SceneObject& panelObject = SceneObject::Create("QwestPanel");
    panelObject.SetActive(false);
    panel = &panelObject.Add<QwestPanelManager>();
    panel->markSprite = std::make_shared<Sprite>();
    panel->defaultSprite = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i) {  // the placeholder and two missions
      SceneObject& row = SceneObject::Create(fmt::format("Record{}", i), &panelObject);
      row.Add<Image>();
      SceneObject::Create("Status", &row).Add<Text>();
      panel->Records.push_back(row.Add<QwestUIRecord>());
    }
  }
  // Builds a mission with a single "Wait" task and hands it over through `AdoptOne`. It is not
  // started here: the caller passes the returned reference to `StartQwest`.
  Qwest& Offer(const char* name, float timer = 0) {
    std::vector<std::unique_ptr<BaseTask>> tasks;
    tasks.push_back(std::make_unique<BaseTask>());
    tasks[0]->TaskText = "Wait";
    auto q = std::make_unique<Qwest>(std::move(tasks));
    q->Name = name;
    q->QwestTitle = name;
    q->TimerValue = timer;
    q->StartPosition = Vec3(200, 0, 0);
    return AdoptOne(std::move(q));
  }
  std::string Status(int record) const { return panel->Records[size_t(record)]->GetInChildren<Text>()->text; }
  // Reads the row's own active flag, which does not depend on whether the panel around it is open.
  bool Shown(int record) const { return panel->Records[size_t(record)]->Owner().ActiveSelf(); }
  QwestPanelManager* panel = nullptr;
};

TEST_F(MissionsPanel, ListsActiveMissionsMarksOneAndGivesOneUp) {
  panel->Owner().SetActive(true);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  panel->Owner().SetActive(false);

  Qwest& a = Offer("Alpha");
  Qwest& b = Offer("Bravo", 60);
  Qwest& c = Offer("Charlie");
  // Start order decides the rows: Alpha takes record 1 and Charlie record 2, which leaves none for
  // Bravo.
  events->StartQwest(&a);
  events->StartQwest(&c);
  events->StartQwest(&b);  // the timed one starts last and becomes the marked one
  ASSERT_EQ(events->ActiveQwests.size(), 3u);
  panel->Owner().SetActive(true);
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(Status(1), "Alpha: Wait");
  EXPECT_EQ(Status(2), "Charlie: Wait");  // one record short: the third mission is not listed
  EXPECT_EQ(events->MarkedQwest, &b);

  QwestUIRecord& first = *panel->Records[1];
  events->MassacreTaskActive = true;
  first.RecordClick();
  EXPECT_EQ(events->MarkedQwest, &b) << "no choosing during a massacre";
  events->MassacreTaskActive = false;
  first.RecordClick();
  // The click moves the mark; the row sprites are compared after this refresh. The two sprites are
  // separate objects, so comparing pointers tells them apart.
  panel->ReviewRecords();
  EXPECT_EQ(events->MarkedQwest, &a);
  EXPECT_EQ(first.Get<Image>()->sprite, panel->markSprite);
  EXPECT_EQ(panel->Records[2]->Get<Image>()->sprite, panel->defaultSprite);

  // Giving up the timed mission ends its countdown and fails it with its sound.
  events->MarkedQwest = &b;
  // Bravo has no row in the panel, so a loose record is pointed at it by hand to give it up.
  QwestUIRecord giveUp;
  giveUp.Qwest = &b;
  ASSERT_TRUE(timer->Counting());
  giveUp.CancelQwest();
  EXPECT_FALSE(timer->Counting());
  EXPECT_TRUE(Logged(MessageType::QuestFailed, "Bravo"));
  EXPECT_EQ(events->MarkedQwest, &a);
  giveUp.CancelQwest();  // gone already: nothing twice
  EXPECT_EQ(events->ActiveQwests.size(), 2u);
}

TEST_F(MissionsPanel, TheArrowPointsAtTheMarkedTargetBobsAndHidesWhenSwitchedOff) {
  SceneObject& arrowObject = SceneObject::Create("Arrow");
  DirectionArrow& arrow = arrowObject.Add<DirectionArrow>();
  // The keeper has an object of its own, so hiding the arrow's object does not switch the keeper
  // off too.
  SceneObject::Create("Keeper").Add<DirectionArrowKeeper>().Arrow = arrowObject;
  SceneObject& target = SceneObject::Create("Target");
  target.transform.SetPosition(Vec3(0, 0, 50));
  Qwest& q = Offer("Alpha");
  events->StartQwest(&q);
  Steps(1);
  EXPECT_FALSE(arrowObject.ActiveSelf()) << "nothing to point at";
  struct PointAt : BaseTask {
    SceneObject* at = nullptr;
    SceneObject* TaskTarget() override { return at; }
  };
  auto pointing = std::make_unique<PointAt>();
  pointing->at = &target;
  // The list takes ownership here and leaves `pointing` null, so the next line fetches the task
  // back from the list.
  q.TasksList.push_back(std::move(pointing));
  q.MoveToTask(q.TasksList.back().get());
  Steps(2);
  ASSERT_TRUE(arrowObject.ActiveSelf());
  EXPECT_GT(Dot(arrow.GetTransform().Forward(), Vec3(0, 0, 1)), 0.99f);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    // The arrow faces almost straight along z, so z alone shows the bobbing. With 0.3 each way,
    // the highest and lowest samples lie about 0.6 apart.
    float z = arrow.GetTransform().Position().z;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
    EXPECT_LE(arrow.Phase(), std::numbers::pi_v<float>);
  }
  EXPECT_NEAR(highest - lowest, 2 * DirectionArrow::AmpValue, 0.05f) << "bobs 0.3 each way along its forward axis";
  QwestProfile::SetQwestArrow(false);
  Steps(1);
  EXPECT_FALSE(arrowObject.ActiveSelf());
  QwestProfile::SetQwestArrow(true);
  Steps(2);
  EXPECT_TRUE(arrowObject.ActiveSelf()) << "it comes back when switched on again";
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(MissionsPanel, AchievementRowsShowProgressOnlyWithATargetAndComeOncePerOpening) {
  SceneObject& rowTemplate = SceneObject::CreateTemplate("Row");
  AchievementPanelItem& item = rowTemplate.Add<AchievementPanelItem>();
  item.AchievName = SceneObject::CreateTemplate("Name", &rowTemplate).Add<Text>();
  SceneObject& bar = SceneObject::CreateTemplate("Bar", &rowTemplate);
  item.StatusSlider = bar.Add<Slider>();
  item.StatusText = SceneObject::CreateTemplate("Status", &rowTemplate).Add<Text>();
  item.DoneContrainer = &SceneObject::CreateTemplate("Done", &rowTemplate);
  item.NotDoneContainer = &SceneObject::CreateTemplate("NotDone", &rowTemplate);
  // Set on the template, so a row that still reads "kept" has had its copied text left alone.
  item.StatusText->text = "kept";
  SceneObject& panelObject = SceneObject::Create("AchievementsPanel");
  panelObject.SetActive(false);
  AchievmentPanel& achievements = panelObject.Add<AchievmentPanel>();
  achievements.achievHolder = &SceneObject::Create("Holder", &panelObject);
  achievements.AchievPanelItem = rowTemplate;
  SceneObject& list = SceneObject::Create("Achievements");
  auto& kills = list.Add<KillAchievement>();
  // Not done, 12 out of 50: the row shows a bar at 12 with maximum 50 and the text "12 / 50". The
  // tank's target of 0 gives no bar.
  kills.achiveParams = {false, 12, 50};
  auto& tank = list.Add<DrownTankAchievement>();
  tank.achiveParams = {true, 0, 0};
  events->allAchievements = {&kills, &tank};

  // The second opening must again give two rows under the holder, not four, so rows from the first
  // may not pile up.
  for (int opening = 0; opening < 2; ++opening) {
    panelObject.SetActive(true);
    ASSERT_EQ(achievements.achievItems.size(), 2u);
    EXPECT_EQ(achievements.achievHolder->ChildCount(), 2);
    AchievementPanelItem& k = *achievements.achievItems[0];
    EXPECT_TRUE(k.StatusSlider->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(k.StatusSlider->Value(), 12);
    EXPECT_FLOAT_EQ(k.StatusSlider->MaxValue(), 50);
    EXPECT_EQ(k.StatusText->text, "12 / 50");
    EXPECT_TRUE(k.NotDoneContainer->ActiveSelf());
    AchievementPanelItem& t = *achievements.achievItems[1];
    EXPECT_FALSE(t.StatusSlider->Owner().ActiveSelf()) << "no target: no bar";
    if (opening == 0) {
      EXPECT_EQ(t.StatusText->text, "kept") << "the text stays as it was";
    }
    EXPECT_TRUE(t.DoneContrainer->ActiveSelf());
    panelObject.SetActive(false);
    EXPECT_TRUE(achievements.achievItems.empty());
  }
}

}  // namespace
}  // namespace bay
