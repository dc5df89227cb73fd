// The tutorial hints of a fresh profile, played by input: the jobs hint points at the map and holds the game until a
// tap, the walking training passes by use of the keys, the punch hint waits for the end of the first ride and passes
// by a punch, the shop hint waits for a job to light the shop's ring, and none returns after a relaunch; the skip
// control turns them off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

#include "app/game_driver.h"
#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/missions/island_missions.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/training/training_manager.h"
#include "population/factions/factions_manager.h"
#include "platform/animation/skeleton.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

class PlayTrainings : public ::testing::Test {
 protected:
  void TearDown() override {
    driver.reset();
  }
  /// Starts the game on the test's profile, or on `otherProfile` for a second fresh start.
  void Boot(const ScratchFolder* otherProfile = nullptr, bool touch = false) {
    driver.reset();
    RegisterScenes();
    driver = std::make_unique<GameDriver>(DriverOptions{
        .profileDir = otherProfile ? std::string(*otherProfile) : std::string(profile), .scene = kGameScene,
        .trainings = true, .touch = touch});
    ASSERT_TRUE(driver->Boot());
    ASSERT_TRUE(driver->WaitUntil([] { return TrainingManager::Instance(); }, 5));
  }
  static std::string Current() {
    TrainingManager* m = TrainingManager::Instance();
    TrainingBase* t = m ? m->CurrentTraining() : nullptr;
    return t ? t->TrainingName : "";
  }
  /// The first hint, on the map, up and tapped away.
  void TapAwayTheJobsHint() {
    ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
    driver->Step();  // on screen before the finger goes down
    std::string why;
    ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
    driver->Step(2);
    ASSERT_EQ(Current(), "");
  }
  /// Past the opening hints: the jobs' hint tapped away and the walk hint walked off.
  void PassTheOpeningHints() {
    ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
    ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
    driver->SetKey(Key::W, true);
    driver->Wait(2.3f);
    driver->SetKey(Key::W, false);
    ASSERT_TRUE(driver->WaitUntil([] { return Current().empty(); }, 2));
  }
  /// Past the first two hints, to the first job's giver, whose lines are tapped through, and over the street to the
  /// job's pickup: he stops as the get-in button shows for it, and the car's hint is due.
  void PlayThroughTheFirstJobsLines() {
    ASSERT_NO_FATAL_FAILURE(PassTheOpeningHints());
    Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(*driver, hero->Owner(), 40)) << "his lines play";
    DialogManager& dialogs = DialogManager::Instance();
    for (int taps = 0; taps < 20 && dialogs.Playing(); ++taps) {
      driver->Tap("DialogPanel");
      driver->Step();
    }
    ASSERT_FALSE(dialogs.Playing());
    ASSERT_TRUE(WalkUpToThePickup(hero->Owner())) << "he stopped at " << hero->GetTransform().Position().x << ", "
                                                  << hero->GetTransform().Position().z;
  }
  /// From where the giver's lines end, on the spawn's sidewalk, over the street to the driver's door of the first
  /// job's pickup at the far kerb: true once the get-in button offers it.
  bool WalkUpToThePickup(SceneObject& hero) {
    SceneObject* pickup = nullptr;
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
    if (!pickup) return false;
    Transform& bed = pickup->transform;
    return play::WalkTo(
        *driver, hero, [&] { return bed.Position() - bed.Right() * 2.2f; },
        [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 20);
  }
  void PressKey(Key key) {
    driver->SetKey(key, true);
    driver->Step(2);
    driver->SetKey(key, false);
    driver->Step(2);
  }
  void Shot(const char* name) {
    play::ShotIfAsked(*driver, name);
  }
  ScratchFolder profile{"bayline-trainings"};  ///< The profile folder, of this test alone.
  std::unique_ptr<GameDriver> driver;
};

// Tab stands for a finger on the wheel's button under a hint's veil: a hint that a tap ends ends and the wheel opens
// over play; the walking hint, which waits for the stick, stays, and no wheel opens under its veil.
TEST_F(PlayTrainings, TabDuringAHintNeverOpensTheWheelUnderItsVeil) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  auto wheelOpen = [] {
    SceneObject* wheel = SceneObject::Find("WeaponWheel");
    return wheel && wheel->ActiveInHierarchy();
  };
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step();  // on screen before the key goes down
  PressKey(Key::Tab);
  EXPECT_EQ(Current(), "") << "the tapped hint is over";
  EXPECT_FALSE(play::Shows("SkipTrainingButton")) << "its veil is gone";
  EXPECT_TRUE(wheelOpen());
  EXPECT_TRUE(play::Shows("CloseWheel"));
  PressKey(Key::Escape);
  EXPECT_FALSE(wheelOpen());
  EXPECT_EQ(Time::Scale(), 1);
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  PressKey(Key::Tab);
  EXPECT_EQ(Current(), "MoveTraining");
  EXPECT_FALSE(wheelOpen()) << "no wheel under the veil";
  EXPECT_EQ(Time::Scale(), 1);
  driver->SetKey(Key::W, true);
  driver->Wait(2.3f);
  driver->SetKey(Key::W, false);
  EXPECT_TRUE(driver->WaitUntil([] { return Current().empty(); }, 2)) << "the walk still passes the hint";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayTrainings, TheJobsHintComesFirstTheWalkPassesByUseTheShopHintWaitsForItsRingAndNoneReturns) {
  Boot();
  // First, while the hero stands where he came in, where the money is: the pointer lies on the small map.
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "a static hint holds the game";
  const Rect map = SceneObject::Find("MiniMapFrame")->Get<RectTransform>()->ScreenRect();
  const Rect pointer = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(pointer.Contains(map.Center()) && pointer.width >= map.width) << "the hint lies over the map";
  // It rings the map round its middle, and whole: the map's corner leaves it room inside the screen.
  EXPECT_LT(glm::length(pointer.Center() - map.Center()), 1.5f) << "ringed round its middle";
  const IVec2 screen = Ui::Current()->ScreenSize();
  EXPECT_TRUE(pointer.x >= 0 && pointer.y >= 0 && pointer.x + pointer.width <= static_cast<float>(screen.x) &&
              pointer.y + pointer.height <= static_cast<float>(screen.y))
      << "the ring is cut by the screen's edge";
  EXPECT_NE(SceneObject::Find("TrainingMessage")->Get<Text>()->text.find("light"), std::string::npos);
  Shot("training_jobs");
  std::string why;
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  EXPECT_GT(Time::Scale(), 0) << "and lets it go at the tap";

  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8)) << "the walk after a pause";
  Shot("training_move");
  EXPECT_GT(Time::Scale(), 0) << "an input training lets the game run";
  Input& input = *driver->App().GetInput();
  EXPECT_TRUE(input.CursorCaptured()) << "and leaves the mouse looking round";
  driver->Tap("TrainingPanel");
  driver->Step(5);
  EXPECT_EQ(Current(), "MoveTraining") << "a tap does not pass an input training";
  // Two seconds of walking in two goes: the keys, then a finger on the stick under the veil.
  driver->SetKey(Key::W, true);
  driver->Wait(1.1f);
  driver->SetKey(Key::W, false);
  driver->Step(10);
  EXPECT_EQ(Current(), "MoveTraining") << "use time adds up; one second is not enough";
  const Vec2 stick{250, 200};
  driver->Touch(0, InputEvent::Kind::FingerDown, stick);
  driver->Step(2);
  for (int i = 1; i <= 6; ++i) {
    driver->Touch(0, InputEvent::Kind::FingerMove, stick + Vec2(0, 20.0f * i));
    driver->Step(1);
  }
  Shot("training_move_touch");
  driver->Wait(1.1f);
  driver->Touch(0, InputEvent::Kind::FingerUp, stick + Vec2(0, 120));
  driver->Step(10);
  EXPECT_EQ(Current(), "") << "the stick under the veil took the finger";
  EXPECT_TRUE(TrainingManager::IsCompleted("MoveTraining"));

  // Neither the punch's hint nor the shop's stops the walk up the street: one waits for the end of the first ride,
  // the other for a job to light the ring on the shop's button.
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 8)) << Current() << " came by itself";
  UIHighlightsManager* highlights = UIHighlightsManager::Instance();
  ASSERT_NE(highlights, nullptr);
  highlights->ActivateShopButtonsHighlights(true);
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "ShopTraining"; }, 8)) << "the ring brings it up";
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_FALSE(input.CursorCaptured()) << "a hint that holds the game lets the mouse go";
  const Rect shop = SceneObject::Find("ShopButton")->Get<RectTransform>()->ScreenRect();
  const Rect onShop = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(onShop.Contains(shop.Center())) << "the hint lies over the shop's button";
  Shot("training_shop");
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  highlights->ActivateShopButtonsHighlights(false);

  Boot();  // a relaunch: all four are done
  driver->Wait(10);
  UIHighlightsManager::Instance()->ActivateShopButtonsHighlights(true);
  driver->Wait(5);
  EXPECT_EQ(Current(), "");
  for (const char* done : {"JobsTraining", "MoveTraining", "ShopTraining"})
    EXPECT_TRUE(TrainingManager::IsCompleted(done)) << done;
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Thumbs that walk the walking hint off and rest on the look pad keep their controls: the hint's end lets go of
// nothing under them, and each thumb goes on working its own control until it lifts.
TEST_F(PlayTrainings, ThumbsHeldThroughTheWalkingHintsEndKeepTheirControls) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  driver->Step(2);
  const Vec2 stick{250, 200};
  const Vec2 screen(Ui::Current()->ScreenSize());
  const Vec2 look{screen.x * 0.7f, screen.y * 0.6f};
  driver->Touch(0, InputEvent::Kind::FingerDown, stick);
  driver->Touch(1, InputEvent::Kind::FingerDown, look);
  driver->Step(2);
  for (int i = 1; i <= 5; ++i) {
    driver->Touch(0, InputEvent::Kind::FingerMove, stick + Vec2(0, 20.0f * i));
    driver->Step(1);
  }
  ASSERT_TRUE(driver->WaitUntil([] { return Current().empty(); }, 4)) << "two seconds of walking pass it";
  driver->Wait(1);
  EXPECT_GT(VirtualInput::GetAxis("Vertical"), 0.5f) << "the stick is still pushed under the thumb";
  driver->Touch(0, InputEvent::Kind::FingerMove, stick + Vec2(60, 100));
  driver->Step(1);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal"), 0.3f) << "and still follows it";
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal_R"), 0);
  driver->Touch(1, InputEvent::Kind::FingerMove, look + Vec2(40, 0));
  driver->Step(1);
  EXPECT_GT(VirtualInput::GetAxis("Horizontal_R"), 0) << "the other thumb still looks round";
  driver->Touch(0, InputEvent::Kind::FingerUp, stick + Vec2(60, 100));
  driver->Touch(1, InputEvent::Kind::FingerUp, look + Vec2(40, 0));
  driver->Step(3);
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A new player may first try the stick sideways: a walk to the side, by D or by a finger dragged across the stick,
// passes the walking training as a walk up the street does.
TEST_F(PlayTrainings, AWalkToTheSidePassesTheWalkingTraining) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "by touch" : "by keys");
    ScratchFolder fresh{"bayline-trainings-side"};
    Boot(&fresh, touch);
    ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
    ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
    const Vec2 stick{250, 200};
    if (touch) {
      driver->Touch(0, InputEvent::Kind::FingerDown, stick);
      driver->Step(2);
      for (int i = 1; i <= 6; ++i) {
        driver->Touch(0, InputEvent::Kind::FingerMove, stick + Vec2(20.0f * i, 0));
        driver->Step(1);
      }
    } else {
      driver->SetKey(Key::D, true);
    }
    driver->Wait(2.4f);
    if (touch)
      driver->Touch(0, InputEvent::Kind::FingerUp, stick + Vec2(120, 0));
    else
      driver->SetKey(Key::D, false);
    driver->Step(10);
    EXPECT_EQ(Current(), "") << "two seconds of walking to the side";
    EXPECT_TRUE(TrainingManager::IsCompleted("MoveTraining"));
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
    driver.reset();  // before its profile folder goes
  }
}

// The jobs hint tells of the light up the sidewalk: its text and its skip control leave that light in sight from its
// ring up to the top of its column, and the next hint's text is back in its place at the top of the screen.
TEST_F(PlayTrainings, TheJobsHintLeavesTheLightItSpeaksOfInSight) {
  Boot();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step(2);
  const Camera* eye = Camera::Main();
  ASSERT_NE(eye, nullptr);
  const Vec3 ring = missions::FirstWheelsStart();
  int seen = 0;
  for (float up = 0; up <= 30; up += 1) {
    SCOPED_TRACE(up);
    const Vec3 p = eye->WorldToScreenPoint(ring + Vec3(0, up, 0));
    if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > eye->PixelWidth() || p.y > eye->PixelHeight()) continue;
    ++seen;
    for (const char* over : {"TrainingBox", "SkipTrainingButton"})
      EXPECT_FALSE(SceneObject::Find(over)->Get<RectTransform>()->ContainsScreenPoint(Vec2(p))) << over;
  }
  EXPECT_GT(seen, 10) << "the column stands in the view";
  Shot("training_jobs_light");
  ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  const Rect box = SceneObject::Find("TrainingBox")->Get<RectTransform>()->ScreenRect();
  EXPECT_GT(box.y, eye->PixelHeight() * 0.6f) << "the walking hint's text stands at the top";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The walking hint does not come up over the full map, which the player may open as soon as the first hint is
// gone: it waits in its place until the map is closed, then comes over the game.
TEST_F(PlayTrainings, TheWalkingHintWaitsWhileTheFullMapIsOpen) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
  std::string why;
  driver->SetKey(Key::M, true);
  driver->Step(2);
  driver->SetKey(Key::M, false);
  driver->Step(2);
  SceneObject* fullMap = SceneObject::Find("FullMapPanel");
  ASSERT_TRUE(fullMap && fullMap->ActiveInHierarchy()) << "M opens the full map";
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 8)) << Current() << " came over the map";
  Shot("training_waits_for_map");
  ASSERT_TRUE(driver->Tap("CloseMapButton", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8)) << "it comes once the map is shut";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The pause card holds the hints back as the map does, and P still shuts it: a hint that came over it would take
// its taps and keys, and leave the player paused under its veil. The walking hint, up when the pause button is tapped
// through its veil, steps aside for the card and comes back with play.
TEST_F(PlayTrainings, NoHintComesOverThePauseCardAndPStillShutsIt) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
  PressKey(Key::P);
  SceneObject* pause = SceneObject::Find("PausePanel");  // found while it shows
  ASSERT_TRUE(pause && pause->ActiveInHierarchy()) << "P opens the pause card";
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 8)) << Current() << " came over the pause card";
  PressKey(Key::P);
  EXPECT_FALSE(pause->ActiveInHierarchy()) << "P shuts the pause card";
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8)) << "it comes once play goes on";

  // Paused by a finger on the pause button through the walking hint's veil: the veil goes while the card shows, and
  // the hint is back after it.
  SceneObject* veil = SceneObject::Find("TrainingPanel");
  ASSERT_TRUE(veil && veil->ActiveInHierarchy());
  SceneObject* pauseButton = SceneObject::Find("PauseButton");
  ASSERT_NE(pauseButton, nullptr);
  play::TapOn(*driver, *pauseButton);
  ASSERT_TRUE(pause->ActiveInHierarchy()) << "the pause button opens the card under the walking hint";
  EXPECT_FALSE(veil->ActiveInHierarchy()) << "the hint's veil lies over the pause card";
  PressKey(Key::P);
  EXPECT_FALSE(pause->ActiveInHierarchy()) << "P shuts the pause card";
  EXPECT_EQ(Current(), "MoveTraining");
  EXPECT_TRUE(veil->ActiveInHierarchy()) << "the walking hint comes back";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The car's hint belongs to the first job: standing by a parked car before it brings nothing, and Marco's lines,
// which hide the controls, hold it back; once they are tapped through it comes over the button by his pickup, across
// the street.
TEST_F(PlayTrainings, TheCarHintComesByTheFirstJobsCarOnceItsGiversLinesAreOver) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(PassTheOpeningHints());
  std::string why;

  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  const Vec3 spawn = hero->GetTransform().Position();
  SceneObject* parked = NearestCar(spawn);
  ASSERT_NE(parked, nullptr);
  Transform& c = parked->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "by a car the button shows";
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 6)) << Current() << " came by a parked car";

  hero->GetTransform().SetPosition(spawn);
  driver->Step(5);
  ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(*driver, hero->Owner(), 40)) << "his lines play";
  DialogManager& dialogs = DialogManager::Instance();
  driver->Wait(4);
  EXPECT_EQ(Current(), "") << "not under the lines";
  for (int taps = 0; taps < 20 && dialogs.Playing(); ++taps) {
    driver->Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(dialogs.Playing());
  ASSERT_TRUE(WalkUpToThePickup(hero->Owner())) << "over the street to the pickup";
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "GetInTraining"; }, 5)) << "by the pickup, soon";
  driver->Step(2);
  Shot("training_get_in");
  ASSERT_TRUE(play::OnScreen("GetInVehicle")) << "drawn under the veil";
  const Rect button = SceneObject::Find("GetInVehicle")->Get<RectTransform>()->ScreenRect();
  const Rect pointer = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(pointer.Contains(button.Center())) << "the hint lies over the button";
  SceneObject* offered = OfferedVehicle();
  ASSERT_NE(offered, nullptr);
  EXPECT_LT(Distance(offered->transform.Position(), missions::FirstWheelsCarSpot()), 4) << "by the job's pickup";
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A new player walks up to the first job as the opening hints say, with no punch on the way: once the giver's lines
// are over the car's hint comes by the pickup, not a punch hint over the job. The punch hint comes when the punch
// button is back after that first ride, over the button, with the game running; a tap does not pass it, a punch does.
TEST_F(PlayTrainings, ThePunchHintWaitsForTheEndOfTheFirstRideNotOverTheFirstJob) {
  Boot();
  PlayThroughTheFirstJobsLines();
  ASSERT_TRUE(driver->WaitUntil([] { return !Current().empty(); }, 5));
  ASSERT_EQ(Current(), "GetInTraining") << "over the first job's pickup";
  PressKey(Key::F);
  PlayerInteractionsManager& hero = *PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([&hero] { return hero.inVehicle; }, 5)) << "F ends the hint and gets him in";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  EXPECT_EQ(Current(), "") << "nothing at the wheel";
  PressKey(Key::F);
  ASSERT_TRUE(driver->WaitUntil([&hero] { return !hero.inVehicle; }, 10));

  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "FightTraining"; }, 8)) << "out of the ride, the punch";
  driver->Step(2);
  EXPECT_GT(Time::Scale(), 0);
  Input& input = *driver->App().GetInput();
  EXPECT_TRUE(input.CursorCaptured()) << "a player who walks on under it still turns the view with the mouse";
  SceneObject* onFoot = SceneObject::Find("MoveStick")->Parent();
  const Rect fire = onFoot->Parent()->transform.Find("Fire")->Owner().Get<RectTransform>()->ScreenRect();
  const Rect onFire = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(onFire.Contains(fire.Center())) << "the hint lies over the punch button";
  EXPECT_NE(SceneObject::Find("TrainingMessage")->Get<Text>()->text.find("money"), std::string::npos);
  Shot("training_fight");
  driver->Tap("TrainingPanel");
  driver->Step(5);
  EXPECT_EQ(Current(), "FightTraining") << "a tap does not pass it";
  PressKey(Key::X);
  EXPECT_EQ(Current(), "") << "X punches it away";
  EXPECT_TRUE(TrainingManager::IsCompleted("FightTraining"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Out of his first ride the punch hint comes with the game running, and a player who ignores it and turns back to
// the car gets in: the hint does not stand over the wheel, where the punch button is not shown, and is back once he
// is out and on foot again.
TEST_F(PlayTrainings, ThePunchHintStepsAsideWhileTheHeroIsBackInTheCar) {
  Boot();
  PlayThroughTheFirstJobsLines();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "GetInTraining"; }, 5));
  PressKey(Key::F);
  PlayerInteractionsManager& hero = *PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  PressKey(Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "FightTraining"; }, 8)) << "out of the ride, the punch";
  TrainingManager& hints = *TrainingManager::Instance();
  ASSERT_FALSE(hints.SteppedAside());
  PressKey(Key::F);
  ASSERT_TRUE(driver->WaitUntil([&hero] { return hero.sitInVehicle; }, 10)) << "back in";
  driver->Step(2);
  EXPECT_EQ(Current(), "FightTraining") << "kept for later";
  EXPECT_TRUE(hints.SteppedAside()) << "shown over the wheel";
  EXPECT_FALSE(hints.TrainingPanel->ActiveSelf()) << "its veil and text are hidden";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  PressKey(Key::F);
  ASSERT_TRUE(driver->WaitUntil([&hero, &hints] { return !hero.inVehicle && !hints.SteppedAside(); }, 10))
      << "on foot again, the punch";
  EXPECT_EQ(Current(), "FightTraining");
  PressKey(Key::X);
  EXPECT_EQ(Current(), "") << "X punches it away";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Out of his first ride he steps off and walks back to the car just as the punch hint is due: it does not come up
// over the walk to the door or the way in, and comes once he is out and on foot again.
TEST_F(PlayTrainings, ThePunchHintWaitsWhileTheHeroWalksBackIntoTheCar) {
  Boot();
  PlayThroughTheFirstJobsLines();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "GetInTraining"; }, 5));
  PressKey(Key::F);
  PlayerInteractionsManager& hero = *PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  PressKey(Key::F);
  const double out = Time::RealNow();
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 10));
  Player* walker = hero.CurrentPlayer();
  ASSERT_NE(walker, nullptr);
  Transform& car = hero.LastDrivableVehicle->GetTransform();
  Transform& body = walker->GetTransform();
  body.SetPosition(body.Position() - car.Right() * 3.5f);
  // The hint is due about 3.7 s after he pressed to get out; he presses just before, a walk from the door.
  ASSERT_TRUE(driver->WaitUntil([out] { return Time::RealNow() - out > 3.2; }, 5));
  ASSERT_EQ(Current(), "");
  ASSERT_TRUE(play::Shows("GetInVehicle"));
  PressKey(Key::F);
  ASSERT_TRUE(walker->MoveToCar || hero.inVehicle) << "on his way in";
  for (int frame = 0; frame < 200 && !hero.sitInVehicle; ++frame) {
    driver->Step();
    ASSERT_TRUE(Current().empty() || TrainingManager::Instance()->SteppedAside())
        << "came over the way in, " << Time::RealNow() - out << " s after getting out";
  }
  ASSERT_TRUE(hero.sitInVehicle);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  PressKey(Key::F);
  auto shown = [] { return Current() == "FightTraining" && !TrainingManager::Instance()->SteppedAside(); };
  EXPECT_TRUE(driver->WaitUntil(shown, 10)) << "on foot again, the punch";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player tapping through the giver's lines taps on as the car hint comes up: a tap taken in the frame after it
// came up was made before it was drawn, and leaves it up to be read; a tap once it shows ends it.
TEST_F(PlayTrainings, ATapMadeBeforeTheCarHintWasDrawnLeavesItUp) {
  Boot();
  PlayThroughTheFirstJobsLines();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "GetInTraining"; }, 5));
  std::string why;
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "GetInTraining") << "ended by a tap made before it showed";
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The car hint's button, pressed while the hint holds the game, by its key F or by a finger on it under the veil,
// ends the hint as a tap would and takes the wheel.
TEST_F(PlayTrainings, TheCarHintsButtonEndsTheHintAndTakesTheWheel) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "by its key" : "by a finger");
    ScratchFolder fresh{"bayline-trainings-again"};
    Boot(byKey ? nullptr : &fresh);
    PlayThroughTheFirstJobsLines();
    ASSERT_TRUE(driver->WaitUntil([] { return Current() == "GetInTraining"; }, 5));
    driver->Step(2);
    ASSERT_EQ(Time::Scale(), 0);
    if (byKey) {
      PressKey(Key::F);
    } else {
      const Vec2 button = SceneObject::Find("GetInVehicle")->Get<RectTransform>()->ScreenRect().Center();
      driver->Touch(0, InputEvent::Kind::FingerDown, button);
      driver->Step(2);
      driver->Touch(0, InputEvent::Kind::FingerUp, button);
      driver->Step(2);
    }
    EXPECT_EQ(Current(), "") << "the press ends the hint";
    EXPECT_GT(Time::Scale(), 0);
    EXPECT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->inVehicle; }, 5))
        << "and gets him in";
    EXPECT_TRUE(TrainingManager::IsCompleted("GetInTraining"));
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

// The hint comes a few seconds after its button shows. F pressed in that wait starts the way in, and the hint does not
// come up over it, nor later by the same button once he is out again: he has found the key.
TEST_F(PlayTrainings, TheCarHintDoesNotComeOnceItsKeyWasPressed) {
  Boot();
  PlayThroughTheFirstJobsLines();
  ASSERT_TRUE(play::Shows("GetInVehicle"));
  ASSERT_EQ(Current(), "");
  driver->Wait(2.3f);  // the hint is due at 3 s; the walk to the door outlasts what is left
  ASSERT_EQ(Current(), "");
  PressKey(Key::F);
  PlayerInteractionsManager& hero = *PlayerInteractionsManager::Instance();
  EXPECT_TRUE(driver->WaitUntil([&hero] { return hero.inVehicle || !Current().empty(); }, 5));
  EXPECT_TRUE(hero.inVehicle);
  EXPECT_EQ(Current(), "") << "the hint came over the way in";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 10));
  PressKey(Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 10)) << "out, the button comes back";
  // Out of his first ride the punch hint comes, and a punch passes it.
  ASSERT_TRUE(driver->WaitUntil([] { return !Current().empty(); }, 6));
  ASSERT_EQ(Current(), "FightTraining");
  PressKey(Key::X);
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 6)) << Current() << " came by the button again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A bought pistol goes into a slot of the wheel, and the hero still holds his fists. Once out of the shop a hint
// points at the wheel's button; its key ends the hint and opens the wheel, which keeps the game held, and the pistol
// is taken in hand from there.
TEST_F(PlayTrainings, OutOfTheShopWithAGunInASlotAHintShowsTheWheelThatTakesItInHand) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(PassTheOpeningHints());
  std::string why;

  PlayerInfoManager::SetMoney(5000);
  PressKey(Key::B);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("CloseShopButton"); }, 3));
  for (const char* tap : {"Weapons", "Pistol", "BuyButton", "Slot2"}) {
    ASSERT_TRUE(driver->Tap(tap, &why)) << tap << ": " << why;
    driver->Step(2);
  }
  EXPECT_EQ(Current(), "") << "no hint over the shop";
  ASSERT_TRUE(driver->Tap("CloseShopButton", &why)) << why;
  WeaponController& weapons = *PlayerManager::Instance()->DefaultWeaponController;
  Weapon* pistol = weapons.WeaponSet.Slots[2].WeaponInstance.Get();
  ASSERT_NE(pistol, nullptr) << "the pistol went into slot 2";
  EXPECT_NE(weapons.CurrentWeapon(), pistol);

  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "WeaponWheelTraining"; }, 5)) << "out of the shop, a hint";
  driver->Step(2);
  Shot("training_weapon_wheel");
  const Rect button = SceneObject::Find("WeaponButton")->Get<RectTransform>()->ScreenRect();
  const Rect pointer = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(pointer.Contains(button.Center())) << "over the wheel's button";
  PressKey(Key::Tab);
  EXPECT_EQ(Current(), "") << "the key ends the hint";
  ASSERT_TRUE(play::Shows("WeaponSlot2")) << "and opens the wheel";
  EXPECT_EQ(Time::Scale(), 0) << "which holds the game while it shows";
  ASSERT_TRUE(driver->Tap("WeaponSlot2", &why)) << why;
  EXPECT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1)) << "the pistol in hand";
  EXPECT_GT(Time::Scale(), 0);
  driver->Wait(6);
  EXPECT_EQ(Current(), "");
  EXPECT_TRUE(TrainingManager::IsCompleted("WeaponWheelTraining"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The first crime lights the wanted stars, and a hint over them says what they bring and how they go, holding the
// game until a tap. Once the stars have faded, the next crime brings it up no more.
TEST_F(PlayTrainings, TheWantedStarsHintComesTheFirstTimeTheyShowAndNotAgain) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(PassTheOpeningHints());
  FactionsManager& factions = FactionsManager::Instance();
  factions.CommitedACrime();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "WantedTraining"; }, 5)) << "no hint over the stars";
  driver->Step(2);
  Shot("training_wanted");
  EXPECT_EQ(Time::Scale(), 0) << "it holds the game";
  const Rect stars = SceneObject::Find("WantedStars")->Get<RectTransform>()->ScreenRect();
  const Rect pointer = SceneObject::Find("TrainingPointer")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(pointer.Contains(stars.Center())) << "over the stars";
  std::string why;
  ASSERT_TRUE(driver->Tap("TrainingPanel", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  EXPECT_TRUE(TrainingManager::IsCompleted("WantedTraining"));
  ASSERT_TRUE(driver->WaitUntil([&] { return factions.GetPlayerRelationsValue(Faction::Police) >= 0; }, 30));
  driver->Step(2);
  factions.CommitedACrime();
  driver->Wait(5);
  EXPECT_EQ(Current(), "") << "the hint came again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player who buys the pistol and puts the slot question away owns it in no slot. The hint still comes out of the
// shop, and the wheel offers the pistol in the empty slot of its kind: a tap there puts it in that slot and in his
// hand. The wheel used to show that slot empty and shut, the hint never came, and only the shop's Equip reached it.
TEST_F(PlayTrainings, APistolWhoseSlotQuestionWasPutAwayIsOfferedByTheWheelAndItsHint) {
  Boot();
  ASSERT_NO_FATAL_FAILURE(PassTheOpeningHints());
  std::string why;
  PlayerInfoManager::SetMoney(5000);
  PressKey(Key::B);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("CloseShopButton"); }, 3));
  for (const char* tap : {"Weapons", "Pistol", "BuyButton", "CloseDialog", "CloseShopButton"}) {
    ASSERT_TRUE(driver->Tap(tap, &why)) << tap << ": " << why;
    driver->Step(2);
  }
  ASSERT_TRUE(ShopManager::BoughtAlredy(content::item_ids::kPistol));
  WeaponController& weapons = *PlayerManager::Instance()->DefaultWeaponController;
  ASSERT_EQ(weapons.WeaponSet.Slots[2].WeaponInstance.Get(), nullptr) << "put away, the question left it in no slot";

  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "WeaponWheelTraining"; }, 5)) << "out of the shop, a hint";
  PressKey(Key::Tab);
  ASSERT_TRUE(play::Shows("WeaponSlot2"));
  ASSERT_TRUE(driver->Tap("WeaponSlot2", &why)) << "the pistol's slot offers it: " << why;
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.WeaponSet.Slots[2].WeaponInstance.Get() != nullptr; }, 1));
  Weapon* pistol = weapons.WeaponSet.Slots[2].WeaponInstance.Get();
  EXPECT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1)) << "the pistol in hand";
  const int* saved = PlayerStoreProfile::CurrentLoadout().Weapons.Find(Loadout::KeyFromWeaponSlot(2));
  EXPECT_TRUE(saved && *saved == content::item_ids::kPistol) << "and kept in that slot";
  EXPECT_FALSE(play::Shows("WeaponWheel"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// With the mouse: a hint that holds the game lets the cursor go, so a click on the skip control is not taken by the
// veil below it, which only ends that one hint.
TEST_F(PlayTrainings, TheMouseReachesTheSkipControlOverAHintThatHoldsTheGame) {
  Boot();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step(2);
  Input& input = *driver->App().GetInput();
  EXPECT_FALSE(input.CursorCaptured()) << "the hint frees the cursor";
  const Vec2 skip = SceneObject::Find("SkipTrainingButton")->Get<RectTransform>()->ScreenRect().Center();
  input.InjectMouse(InputEvent::Kind::MouseMove, skip);
  driver->Step();
  input.InjectMouse(InputEvent::Kind::MouseDown, skip);
  driver->Step();
  input.InjectMouse(InputEvent::Kind::MouseUp, skip);
  driver->Step(2);
  EXPECT_TRUE(BaseProfile::SkipTraining()) << "the click reached the skip control";
  driver->Wait(8);
  EXPECT_EQ(Current(), "") << "no further hint comes";
  EXPECT_TRUE(input.CursorCaptured()) << "and the mouse looks round again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayTrainings, TheSkipControlEndsTheHintAndTurnsTheRestOff) {
  Boot();
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  std::string why;
  ASSERT_TRUE(driver->Tap("SkipTrainingButton", &why)) << why;
  driver->Step(2);
  EXPECT_EQ(Current(), "");
  EXPECT_TRUE(BaseProfile::SkipTraining());
  driver->Wait(8);
  EXPECT_EQ(Current(), "") << "nothing more starts";
  EXPECT_GT(Time::Scale(), 0);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The walking hint keeps the mouse looking round, so a click lands in the middle of the screen and never on the skip
// control: its key skips the tips.
TEST_F(PlayTrainings, UnderTheWalkingHintTheSkipControlsKeySkipsTheTips) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step();
  ASSERT_TRUE(driver->Tap("TrainingPanel"));
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  driver->Step(2);
  EXPECT_TRUE(driver->App().GetInput()->CursorCaptured()) << "the mouse still looks round";
  ASSERT_TRUE(play::Shows("SkipTrainingButton"));
  PressKey(Key::K);
  EXPECT_TRUE(BaseProfile::SkipTraining());
  EXPECT_EQ(Current(), "");
  driver->Wait(5);
  EXPECT_EQ(Current(), "") << "nothing more starts";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Skipped with its key and the game killed straight after, before any later save: the next start shows no tip.
TEST_F(PlayTrainings, TipsSkippedByTheKeyStayOffAfterTheGameIsKilledAndStartedAgain) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step(2);
  PressKey(Key::K);
  ASSERT_EQ(Current(), "");
  Preferences::CutOffDiskAfter(0);  // killed here: nothing more reaches the disk
  ASSERT_NO_FATAL_FAILURE(Boot());
  Preferences::CutOffDiskAfter(-1);
  EXPECT_TRUE(BaseProfile::SkipTraining());
  EXPECT_FALSE(driver->WaitUntil([] { return !Current().empty(); }, 12)) << Current() << " came back";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A giver's lines that start while the walking hint shows (the hero walked into a job) have the screen: the hint's
// veil and skip control leave it and come back, with the hint still waiting for its walk, when the lines are over.
TEST_F(PlayTrainings, AHintStepsAsideWhileLinesPlayOverItAndComesBackAfter) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step();
  ASSERT_TRUE(driver->Tap("TrainingPanel"));
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  DialogManager& dialogs = DialogManager::Instance();
  dialogs.StartDialog(R"({"DialogName":"Walkup","Replics":[{"Actor":"Marco","Replica":"Over here."}]})");
  driver->Step(3);
  ASSERT_TRUE(dialogs.Playing());
  EXPECT_EQ(Current(), "MoveTraining") << "kept";
  EXPECT_FALSE(play::Shows("SkipTrainingButton")) << "out of the lines' way";
  SceneObject* veil = TrainingManager::Instance()->TrainingPanel.Get();
  ASSERT_NE(veil, nullptr);
  EXPECT_FALSE(veil->ActiveInHierarchy());
  for (int taps = 0; taps < 10 && dialogs.Playing(); ++taps) {
    driver->Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(dialogs.Playing());
  driver->Step(2);
  EXPECT_EQ(Current(), "MoveTraining");
  EXPECT_TRUE(play::Shows("SkipTrainingButton")) << "back once the lines are over";
  driver->SetKey(Key::W, true);
  driver->Wait(2.3f);
  driver->SetKey(Key::W, false);
  EXPECT_TRUE(driver->WaitUntil([] { return Current().empty(); }, 2)) << "the walk still passes it";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// At a keyboard a hint that a tap ends says that Space ends it too, and Space does; the walking hint after it, which
// waits for the keys, stays up through a press of Space.
TEST_F(PlayTrainings, AtAKeyboardSpaceEndsAHintThatATapEnds) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step(2);
  EXPECT_EQ(play::TextOf("TrainingContinue"), "Click or press Space to continue.");
  PressKey(Key::Space);
  EXPECT_EQ(Current(), "") << "the hint is over";
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  driver->Step(2);
  PressKey(Key::Space);
  EXPECT_EQ(Current(), "MoveTraining") << "a jump is not a walk";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Played by touch, the screen names no key: no key cap shows beside the controls and the walking hint speaks of the
// stick alone. A key pressed brings the caps and the keys' wording back at once, under the same hint, and a finger on
// the screen takes them away again.
TEST_F(PlayTrainings, PlayedByTouchTheScreenNamesNoKeyUntilAKeyIsPressed) {
  Boot(nullptr, true);
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "JobsTraining"; }, 8));
  driver->Step();
  ASSERT_TRUE(driver->Tap("TrainingPanel"));
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  driver->Step(2);
  Ui& ui = *Ui::Current();
  SceneObject* message = SceneObject::Find("TrainingMessage");
  ASSERT_NE(message, nullptr);
  const std::string& said = message->Get<Text>()->text;
  // The caps of the controls on show: the move stick's, the HUD's buttons' and the skip control's among them.
  auto capsShown = [&] {
    ui.UpdateLayout();
    std::vector<std::string> shown;
    for (Text* t : SceneObject::FindAllOfType<Text>()) {
      SceneObject* cap = &t->Owner();
      if (cap->Name() != "KeyCap") cap = cap->Parent();
      if (cap && cap->Name() == "KeyCap" && ui.IsVisible(*cap)) shown.push_back(t->text);
    }
    return shown;
  };
  auto shows = [](const std::vector<std::string>& caps, const std::string& cap) {
    return std::find(caps.begin(), caps.end(), cap) != caps.end();
  };
  Shot("by_touch_no_keys");
  EXPECT_EQ(capsShown(), std::vector<std::string>{}) << "no key cap shows to a player by touch";
  EXPECT_EQ(said, "Drag the stick to walk the streets.");

  driver->SetKey(Key::LeftShift, true);
  driver->Step(2);
  driver->SetKey(Key::LeftShift, false);
  driver->Step(2);
  Shot("by_keys_the_keys");
  const std::vector<std::string> byKeys = capsShown();
  for (const char* cap : {"WASD", "K", "P", "M"}) EXPECT_TRUE(shows(byKeys, cap)) << cap << " shows once a key is used";
  EXPECT_NE(said.find("WASD"), std::string::npos) << said;
  // The keys it names stand together on one line, as on their cap: a list wrapped after its third key read as
  // "W A S" over "D".
  Text& words = *message->Get<Text>();
  const TextLayout laid = words.Layout(message->Get<RectTransform>()->Size().x, words.DrawnSize());
  const std::u32string keys = U"WASD";
  bool together = false;
  for (size_t i = 0; i + keys.size() <= laid.glyphs.size() && !together; ++i) {
    bool named = true, oneLine = true;
    for (size_t k = 0; k < keys.size(); ++k) {
      named = named && laid.glyphs[i + k].codepoint == keys[k];
      oneLine = oneLine && laid.glyphs[i + k].line == laid.glyphs[i].line;
    }
    together = named && oneLine;
  }
  EXPECT_TRUE(together) << said;

  const Vec2 pad = SceneObject::Find("LookPad")->Get<RectTransform>()->ScreenRect().Center();
  driver->Touch(3, InputEvent::Kind::FingerDown, pad);
  driver->Step(2);
  driver->Touch(3, InputEvent::Kind::FingerUp, pad);
  driver->Step(2);
  EXPECT_EQ(capsShown(), std::vector<std::string>{}) << "a finger takes the caps away again";
  EXPECT_EQ(said, "Drag the stick to walk the streets.");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The walking hint's text and its skip control stand clear of the health and stamina bars at the top, and of the
// hero's head in the middle of the view, at every screen shape the game lays out.
class TrainingBoxPlace : public PlayTrainings, public testing::WithParamInterface<IVec2> {};

TEST_P(TrainingBoxPlace, CoversNeitherTheBarsNorTheHero) {
  const IVec2 size = GetParam();
  RegisterScenes();
  driver = std::make_unique<GameDriver>(DriverOptions{.profileDir = std::string(profile), .scene = kGameScene,
                                                      .width = size.x, .height = size.y, .trainings = true});
  ASSERT_TRUE(driver->Boot());
  ASSERT_NO_FATAL_FAILURE(TapAwayTheJobsHint());
  ASSERT_TRUE(driver->WaitUntil([] { return Current() == "MoveTraining"; }, 8));
  driver->Step(2);
  Ui::Current()->UpdateLayout();
  auto rect = [](const char* name) { return SceneObject::Find(name)->Get<RectTransform>()->ScreenRect(); };
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  const Camera* eye = Camera::Main();
  ASSERT_NE(eye, nullptr);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  // The top of his head: the bone's middle and a hand's breadth over it.
  const Vec3 crown = eye->WorldToScreenPoint(head->Position() + Vec3(0, 0.25f, 0));
  ASSERT_GT(crown.z, 0);
  for (const char* over : {"TrainingBox", "SkipTrainingButton"}) {
    for (const char* bar : {"HealthBar", "StaminaBar"}) EXPECT_FALSE(overlap(rect(over), rect(bar))) << over << " on " << bar;
    EXPECT_GT(rect(over).y, crown.y) << over << " comes down to his head";
  }
  Shot(fmt::format("training_place_{}x{}", size.x, size.y).c_str());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

INSTANTIATE_TEST_SUITE_P(Screens, TrainingBoxPlace,
                         testing::Values(IVec2{1280, 720}, IVec2{1920, 1080}, IVec2{2400, 1080}, IVec2{1024, 768},
                                         IVec2{720, 1280}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.x, info.param.y); });

}  // namespace
}  // namespace bay
