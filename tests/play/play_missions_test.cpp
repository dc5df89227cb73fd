// The first mission met in the city by input alone: its light by the spawn, the walk into it, the dialog tapped
// through, the marked pickup, the missions panel and the arrow setting.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "content/missions/island_missions.h"
#include "content/scenes/scenes.h"
#include "hud/marks/ui_mark_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  return ui && ui->FindWidget(nameOrText).has_value();
}

std::string TextOf(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  return t ? t->text : "<none>";
}

QwestStart* StartOf(const Qwest* qwest) {
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == qwest && s->Owner().ActiveInHierarchy()) return s;
  return nullptr;
}

class PlayMissions : public ::testing::Test {
 protected:
  void Boot() {
    RegisterScenes();
    DriverOptions o;
    o.scene = "Game";
    driver = std::make_unique<GameDriver>(o);
    ASSERT_TRUE(driver->Boot());
    driver->Step(3);
    events = GameEventManager::TryInstance();
    ASSERT_NE(events, nullptr);
  }
  void Tap(std::string_view what) {
    std::string why;
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
  }
  std::unique_ptr<GameDriver> driver;
  GameEventManager* events = nullptr;
};

TEST_F(PlayMissions, WalkingIntoTheFirstLightStartsItsDialogAndTheMissionsPanelListsIt) {
  Boot();
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(events->AvailableQwests().size(), 2u) << "the first job and the coast job; the follow-up waits";
  QwestStart* start = StartOf(first);
  ASSERT_NE(start, nullptr) << "the start light stands by the spawn";
  EXPECT_LT(Length(start->GetTransform().Position() - missions::FirstWheelsStart()), 0.01f);
  EXPECT_NE(start->Owner().FindDeep("Column"), nullptr) << "seen from afar as a column of light";

  // Before any mission: the panel has only its placeholder.
  Tap("MissionsButton");
  EXPECT_TRUE(Shows("NoMissionRecord"));
  EXPECT_FALSE(Shows("QwestRecord1"));
  Tap("Back");

  // Forward walks east up the sidewalk, then forward and right steps down into the kerb lane, into the light.
  SceneObject* hero = SceneObject::Find("Hero");
  float stepDown = missions::FirstWheelsStart().x - 7;
  driver->SetKey(Key::W, true);
  driver->WaitUntil([&] { return hero->transform.Position().x > stepDown; }, 10);
  driver->SetKey(Key::D, true);
  bool started = driver->WaitUntil([&] { return DialogManager::Instance().Playing(); }, 6);
  driver->SetKey(Key::D, false);
  driver->SetKey(Key::W, false);
  ASSERT_TRUE(started) << "walking into the light starts the mission";
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{first});
  EXPECT_EQ(StartOf(first), nullptr) << "the light is spent";
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the world waits while people talk";
  EXPECT_TRUE(Shows("DialogPanel"));
  EXPECT_FALSE(Shows("PauseButton")) << "the dialog replaces the HUD";
  EXPECT_EQ(TextOf("ActorText"), "Marco");

  // The first tap completes the line being typed, the next moves on; three lines in all.
  Tap("DialogPanel");
  driver->Step();
  EXPECT_EQ(TextOf("DialogText"), "Hey, you! You look like someone who can drive.");
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  EXPECT_FALSE(DialogManager::Instance().Playing());
  driver->Step();
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_TRUE(Shows("PauseButton")) << "the HUD is back";

  // The first task marks the pickup waiting at the kerb.
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  ASSERT_NE(pickup, nullptr);
  driver->Wait(1.5f);
  bool marked = false;
  for (auto& mark : UIMarkManager::Instance()->DynamicMarks()) marked |= mark->target.Get() == pickup;
  EXPECT_TRUE(marked) << "the pickup carries the mission's mark";

  // The panel lists the mission with its task, marked; the arrow setting is kept.
  Tap("MissionsButton");
  EXPECT_FALSE(Shows("NoMissionRecord"));
  EXPECT_TRUE(Shows("First wheels: Take the marked pickup"));
  EXPECT_TRUE(QwestProfile::QwestArrow());
  Tap("QwestArrowToggle");
  EXPECT_FALSE(QwestProfile::QwestArrow());
  Tap("QwestArrowToggle");
  EXPECT_TRUE(QwestProfile::QwestArrow());

  // Giving up fails it; its light returns once the hero stands clear, so it can be tried again.
  Tap("Give up");
  EXPECT_TRUE(events->ActiveQwests.empty());
  EXPECT_TRUE(Shows("NoMissionRecord"));
  Tap("Back");
  EXPECT_EQ(StartOf(first), nullptr) << "not while the hero still stands in its reach";
  driver->SetKey(Key::S, true);
  driver->Wait(1.5f);
  driver->SetKey(Key::S, false);
  driver->Step(2);
  EXPECT_NE(StartOf(first), nullptr);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
