// The gameplay hub's delivery-number panel behind the pause card, and the gangs' boss who comes out for the yard
// sweep, played by input in the real gameplay scene.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "population/npc/base_status_npc.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "platform/physics/rigidbody.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/scene_tools/scene_tools.h"
#include "services/offline/local_analytics.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

// Plays the real game through a GameDriver, by taps, keys and placing the hero, and checks what
// the screen and the game's own objects show. A test starts either with Boot, straight into the
// "Game" scene, or with LaunchIntoPlay, from the splash through the menu. The driver is null until
// then, so Tap and Shot may only follow one of them. Runs within one test share the profile
// folder, so a second Boot starts from what the first one stored. Each test ends by requiring that
// the driver counted no errors.
class PlayRuntimeHub : public ::testing::Test {
 protected:
  void TearDown() override {
    driver.reset();
  }
  void Boot() {
    // The old game has to be gone before the new one is built. Assigning alone would construct the
    // second driver while the first still runs in the same process and on the same profile.
    driver.reset();
    driver = std::make_unique<GameDriver>(play::At("Game", profile));
    ASSERT_TRUE(driver->Boot());
    driver->Wait(1);
  }
  /// Through the splash and the menu's play button, so the ads service stands behind the offers.
  void LaunchIntoPlay() {
    // A failed ASSERT returns only from this helper, not from the test, so the caller checks
    // HasFatalFailure before it goes on.
    driver = std::make_unique<GameDriver>(play::At("", profile));
    ASSERT_TRUE(driver->Boot());
    // Written before the wait for the menu, so the launch counts as a later one: with the
    // benchmark marked done the splash does not turn to the benchmark scene, and the accepted
    // policy is not asked about again.
    Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    ASSERT_TRUE(driver->WaitUntil([] { return play::ActiveScene() == "Menu"; }, 12));
    // The start-up video may or may not come, so its absence is no failure. If it shows within 1.5
    // seconds it is closed first, since it would cover the Play button.
    if (driver->WaitUntil([] { return play::Shows("FullScreenAd"); }, 1.5f)) Tap("Close");
    driver->Step(2);
    Tap("Play");
    ASSERT_TRUE(driver->WaitUntil([] { return play::ActiveScene() == "Game"; }, 10));
    driver->Wait(1);
    play::TapAwayWhatHoldsTheGame(*driver);
  }
  void Tap(std::string_view what) {
    play::TapOrFail(*driver, what);
    driver->Step(2);
  }
  void Shot(const char* name) {
    play::ShotIfAsked(*driver, name);
  }
  static Player* Hero() {
    PlayerInteractionsManager* p = PlayerInteractionsManager::Instance();
    return p ? p->CurrentPlayer() : nullptr;
  }
  ScratchFolder profile{"bayline-hub"};  ///< The profile folder, of this test alone.
  std::unique_ptr<GameDriver> driver;
};

/// The row of the code list that shows `name`, with its number beside it.
std::string CodeShownFor(const std::string& name) {
  // The search takes in inactive objects too. A missing list and a missing row return different
  // marker texts, so a failed comparison prints which of the two went wrong.
  SceneObject* list = SceneObject::Find("CheatCodes", true);
  if (!list) return "<no list>";
  for (int i = 0; i < list->ChildCount(); ++i) {
    SceneObject* row = list->Child(i);
    // Hidden rows and those with fewer than two children are passed over. In the rest, child 0
    // holds the name and child 1 the number, and both must carry a Text: for "Taxi" the row's
    // second child gives "5550110".
    if (!row->ActiveSelf() || row->ChildCount() < 2) continue;
    if (row->Child(0)->Get<Text>()->text == name) return row->Child(1)->Get<Text>()->text;
  }
  return "<no row>";
}

TEST_F(PlayRuntimeHub, TheDeliveryNumbersOpenFromThePauseAfterOneVideoAVisit) {
  LaunchIntoPlay();
  if (HasFatalFailure()) return;
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(hub, nullptr);
  Tap("PauseButton");
  SceneObject* mark = SceneObject::Find("PauseCheatsButton")->FindDeep("AdLabel");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->ActiveInHierarchy()) << "the button says a video comes first";
  Tap("PauseCheatsButton");
  Shot("cheat_pause");
  EXPECT_FALSE(play::Shows("CloseCheatCodes")) << "not before the video";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("FullScreenAd"); }, 5));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("CloseCheatCodes"); }, 15)) << "the watched video opens it";
  Shot("cheat_codes");
  EXPECT_TRUE(hub->isShownCheatAd);
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_EQ(CodeShownFor("Taxi"), "5550110");
  EXPECT_EQ(CodeShownFor("Tank"), "5550124");
  EXPECT_EQ(Time::Scale(), 0) << "still paused behind it";

  // The list is already open while the video may still be on screen, so its rows can be read at
  // once, but the tap on its close button has to wait until the video has gone.
  ASSERT_TRUE(driver->WaitUntil([] { return !play::Shows("FullScreenAd"); }, 10));
  Tap("CloseCheatCodes");
  // Closing may bring its interstitial; the pause card is there again behind it.
  play::TapAwayWhatHoldsTheGame(*driver);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("PauseCheatsButton"); }, 10));
  EXPECT_FALSE(play::Shows("CloseCheatCodes"));
  Shot("cheat_closed");
  Tap("PauseCheatsButton");
  EXPECT_TRUE(play::Shows("CloseCheatCodes")) << "the second time in the visit it opens at once";
  EXPECT_FALSE(play::Shows("FullScreenAd"));
  // The cast holds only while the registered Analytics service is a LocalAnalytics. At this point
  // the button was tapped twice and the list opened twice but closed once, hence 2, 2 and 1; the
  // pause card counts as closed only after the resume tap below.
  const auto& sink = static_cast<LocalAnalytics&>(*SdkRegistry::Get<Analytics>());
  EXPECT_EQ(sink.Count("Pause_Cheat_Btn"), 2);
  EXPECT_EQ(sink.Count("Pause_CheatPanel_Opened"), 2);
  EXPECT_EQ(sink.Count("Pause_CheatPanel_Closed"), 1);
  EXPECT_EQ(sink.Count("PausePanel_Closed"), 0) << "the list opens over the pause card";
  Tap("CloseCheatCodes");
  play::TapAwayWhatHoldsTheGame(*driver);
  Tap("ResumeButton");
  EXPECT_EQ(sink.Count("PausePanel_Closed"), 1);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayRuntimeHub, TheGangBossComesOutOnlyOnceTheYardSweepIsUnderWay) {
  Boot();
  // The first boot gives a running profile to write these two missions into as done. The second
  // starts the game from that profile, and the search below then expects the sweep to be on offer.
  QwestProfile::SetQwestStatus(
      {{std::string(missions::kFirstWheels), true}, {std::string(missions::kGangPhones), true}});
  Boot();
  SceneObject* postObject = SceneObject::Find("BossPost", true);
  ASSERT_NE(postObject, nullptr);
  auto* post = postObject->Get<ObjectBossRespawner>();
  ASSERT_NE(post, nullptr);
  Qwest* sweep =
      GameEventManager::TryInstance() ? GameEventManager::TryInstance()->FindQwest(missions::kYardSweep) : nullptr;
  ASSERT_NE(sweep, nullptr);
  QwestStart* start = nullptr;
  // Starts of the same mission that are switched off are skipped, so the position taken below
  // belongs to one the hero can really walk to.
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == sweep && s->Owner().ActiveInHierarchy()) start = s;
  ASSERT_NE(start, nullptr) << "the sweep is offered";
  const Vec3 at = start->GetTransform().Position();

  // In the yard before the sweep: the boss keeps out of sight.
  const Vec2 yard = SharedCityPlan().FindLandmark("GangYard")->position;
  // The plan is flat, so its y becomes the world's z: a yard at (10, 40) gives a point at x 10, z
  // 34, at kerb height.
  const Vec3 inTheYard(yard.x, CityPlan::kKerbHeight, yard.y - 6);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(inTheYard, kQuatIdentity);
  driver->Wait(3);
  // Three checks together: the post is awake, has nobody out and still has its check pending. So
  // the boss is missing because the task has not begun, not because the post is asleep.
  EXPECT_TRUE(postObject->ActiveInHierarchy());
  EXPECT_EQ(post->ControlledObject(), nullptr);
  EXPECT_TRUE(post->IsInvoking(ObjectBossRespawner::kCheckName)) << "he waits for the task";

  // The sweep's light stands across the street; back in the yard with the bat, the boss is out.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-5, 0, 0), kQuatIdentity);
  driver->Step(3);
  // He is set down 5 units to the side and walks the rest, so the mission begins by his reaching
  // the light. The walk stops as soon as its dialog plays.
  ASSERT_TRUE(WalkTo(
      *driver, Hero()->Owner(), [at] { return at; }, [] { return DialogManager::Instance().Playing(); }, 12));
  // Taps lead through the lines until the dialog ends; the limit of 20 keeps a dialog that never
  // ends from hanging the test.
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) Tap("DialogPanel");
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(inTheYard, kQuatIdentity);
  ASSERT_TRUE(driver->WaitUntil([&] { return post->ControlledObject() != nullptr; }, 3)) << "the sweep brings him";
  SceneObject* boss = post->ControlledObject();
  auto* status = boss->GetInChildren<HumanoidStatusNPC>();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->faction, Faction::Boss);
  EXPECT_GT(status->Health.Max, 100) << "tougher than his guards";
  EXPECT_TRUE(boss->ActiveInHierarchy());
  EXPECT_LT(Distance(boss->transform.Position(), postObject->transform.Position()), 3.0f);
  // With the boss out the repeated check has stopped, the reverse of what was seen before the
  // sweep.
  EXPECT_FALSE(post->IsInvoking(ObjectBossRespawner::kCheckName));
  if (std::getenv("BAYLINE_SHOTS")) {
    // A picture of him from a few steps before him, drawn over the play view.
    driver->Wait(0.5f);
    const Vec3 face = boss->transform.Position() + Vec3(0, 1.4f, 0);
    SceneObject& view = SceneObject::Create("BossShotCamera");
    // The camera stands 4 units before his face, 1.5 along the world's x and 0.4 up, and looks
    // back along the same line. If he faces +z the offset is (1.5, 0.4, 4) and the view direction
    // (-1.5, -0.4, -4).
    view.transform.SetPositionAndRotation(
        face + boss->transform.Forward() * 4.0f + Vec3(1.5f, 0.4f, 0),
        LookRotation(face - (face + boss->transform.Forward() * 4.0f + Vec3(1.5f, 0.4f, 0))));
    view.Add<Camera>().depth = 50;
    driver->Step(2);
    Shot("gang_boss");
    // Removed at once, so that this extra camera does not go on drawing over the play view.
    SceneObject::DestroyImmediate(view);
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayRuntimeHub, TheMetroEntranceMarksHideWhileTheHeroDrives) {
  Boot();
  std::vector<SceneObject*> marks;
  for (HideMe* station : SceneObject::FindAllOfType<HideMe>(true))
    for (const Ref<SceneObject>& m : station->Models)
      if (m && m->name == "EntranceMark") marks.push_back(m.Get());
  // Without this an empty list would let the loops below pass without checking a single mark.
  ASSERT_GE(marks.size(), 2u) << "one before each station's stairs";
  for (SceneObject* m : marks) EXPECT_TRUE(m->ActiveSelf());

  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  // This is beside the driver's door. For a car at the origin facing +z with its right along +x,
  // the hero lands at (-2.6, -0.3, 1.5).
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  Press(*driver, Key::F);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  driver->Step(2);
  for (SceneObject* m : marks) EXPECT_FALSE(m->ActiveSelf()) << "a driver has no use for them";

  // The same key gets him in and out, so it is pressed again only once getting out is offered.
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 8));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([&] { return !interactions->sitInVehicle; }, 10));
  driver->Step(2);
  for (SceneObject* m : marks) EXPECT_TRUE(m->ActiveSelf()) << "back on foot, they are there again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A car left at the kerb beside a station's stairs: the way down that he was offered on foot goes as he gets in,
// since a driver cannot walk down, and it comes back when he is on foot there again.
TEST_F(PlayRuntimeHub, TheWayDownIsOfferedToAWalkerNotToADriver) {
  Boot();
  ASSERT_TRUE(MetroManager::InstanceExists());
  MetroManager& metro = MetroManager::Instance();
  ASSERT_FALSE(metro.Metros.empty());
  const Transform& s = metro.Metros[0]->Owner().transform;
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  const Vec3 kerb = s.Position() + s.Right() * 4.0f + s.Forward() * 2.8f + Vec3(0, 0.6f, 0);
  // The physics body is moved along with the transform, so that the two agree on where the car is;
  // a car without a body is moved by its transform alone.
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(kerb, s.Rotation(), true);
  car->transform.SetPositionAndRotation(kerb, s.Rotation());
  // The car was set 0.6 above the station's level. The second lets it settle, and the hero is then
  // placed from where it came to rest.
  driver->Wait(1);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f);
  // Both buttons must show at the same time first; otherwise the metro button's absence later
  // would prove nothing.
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton") && play::Shows("GetInVehicle"); }, 3))
      << "on foot by the stairs, beside the car";

  Press(*driver, Key::F);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The two flags are waited for in turn, so the button is checked as soon as he counts as in the
  // car and again once he sits.
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->inVehicle; }, 10));
  driver->Step(2);
  EXPECT_FALSE(play::Shows("MetroButton")) << "seated in the car";
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  EXPECT_FALSE(play::Shows("MetroButton"));

  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 8));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([&] { return !interactions->inVehicle; }, 10));
  // Getting out may leave him beyond the reach of the stairs, so he is set at the entrance itself.
  hero->GetTransform().SetPosition(metro.Metros[0]->EnterPoint->transform.Position() + Vec3(0, 0.3f, 0));
  EXPECT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 3)) << "on foot again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// On a desktop the mouse looks round in play: the way down is taken by its key, as every play control is.
TEST_F(PlayRuntimeHub, AtAStationsStairsItsKeyTakesTheWayDown) {
  Boot();
  MetroManager& metro = MetroManager::Instance();
  ASSERT_FALSE(metro.Metros.empty());
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  hero->GetTransform().SetPosition(metro.Metros[0]->EnterPoint->transform.Position() + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 3));
  Press(*driver, Key::Enter);
  EXPECT_TRUE(driver->WaitUntil([] { return play::Shows("MetroMap"); }, 12)) << "down the stairs to the map";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Coming up at any station, the hero walks out onto the pavement to the point the walk makes for, whatever is
// built round that station.
TEST_F(PlayRuntimeHub, ComingUpAtEveryStationTheHeroWalksOutOntoThePavement) {
  Boot();
  MetroManager& metro = MetroManager::Instance();
  ASSERT_EQ(metro.Metros.size(), 3u);
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  for (const Ref<Metro>& to : metro.Metros) {
    const std::string name = to->Owner().Name();
    const SceneObject* pavement = to->Owner().FindDeep("PavementPoint");
    ASSERT_NE(pavement, nullptr) << name;
    // Down at the station he was last at, the map open on the one to ride to.
    if (!metro.CurrentMetro) metro.CurrentMetro = metro.Metros.front();
    // The state of being down in the metro is set by hand instead of walking there. If no station
    // was recorded yet, the first ride leads from the first station to itself; InMetro turning
    // false again marks the end of the walk out.
    metro.InMetro = true;
    metro.SetTerminus(to.Get());
    metro.TakeTheSubway();
    ASSERT_TRUE(driver->WaitUntil([&] { return !metro.InMetro; }, 12)) << name << ": the walk out never ended";
    Vec3 off = hero->GetTransform().Position() - pavement->transform.Position();
    // Only the distance along the ground counts: an offset of (0.6, 0.9, 0.6) becomes (0.6, 0,
    // 0.6), about 0.85 long, and passes.
    off.y = 0;
    EXPECT_LT(Length(off), 1.0f) << name << ": he came up " << Length(off) << " m from the pavement's point";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
