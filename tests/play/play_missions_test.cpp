// The first mission met in the city by input alone: its light by the spawn, the walk into it, the dialog tapped
// through, the marked pickup, the missions panel and the arrow setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/game_driver.h"
#include "platform/input/input.h"
#include "play/drive_support.h"
#include "play/play_support.h"
#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "hud/marks/screen_mark_while_active.h"
#include "hud/marks/ui_mark_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "content/population/city_traffic.h"
#include "missions/events/game_event_manager.h"
#include "hud/marks/mark_for_mini_map.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/panel/direction_arrow.h"
#include "missions/tasks/qwest_point.h"
#include "missions/tasks/steal_a_vehicle_task.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "content/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/animation/animator.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "play/vehicle_probe.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/pools/pool_manager.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

// Here a text counts as shown once it is laid out, whether or not it takes a finger.
constexpr auto& Shows = play::OnScreen;
using play::TextOf;

QwestStart* StartOf(const Qwest* qwest) {
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == qwest && s->Owner().ActiveInHierarchy()) return s;
  return nullptr;
}

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
using play::DriveAlong;

class PlayMissions : public ::testing::Test {
 protected:
  void Boot(std::string profile = {}) {
    driver.reset();
    driver = std::make_unique<GameDriver>(play::At("Game", std::move(profile)));
    ASSERT_TRUE(driver->Boot());
    driver->Step(3);
    events = GameEventManager::TryInstance();
    ASSERT_NE(events, nullptr);
  }
  void Tap(std::string_view what) {
    play::TapOrFail(*driver, what);
  }
  /// A fresh game with the hero walked into the first job's light and what came up answered: the job's pickup, or
  /// none when the job did not start.
  SceneObject* StartTheFirstJob() {
    Boot();
    SceneObject* hero = SceneObject::Find("Hero");
    if (HasFatalFailure() || !hero || !play::WalkIntoTheFirstJobsLight(*driver, *hero, 40)) return nullptr;
    play::TapAwayWhatHoldsTheGame(*driver);
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) return spot->Vehicle();
    return nullptr;
  }
  /// The mission point placed for the current task, if any.
  static QwestVehiclePoint* ActivePoint() {
    for (QwestVehiclePoint* p : SceneObject::FindAllOfType<QwestVehiclePoint>())
      if (p->Task && p->Owner().ActiveInHierarchy()) return p;
    return nullptr;
  }
  /// The pickup brought onto a light's ring, heading north as up the avenue, and left a moment to meet it.
  void RoundTheCorner(SceneObject& pickup, Vec3 at) {
    const Vec3 on = at + Vec3(0, 0.8f, 0);
    pickup.transform.SetPositionAndRotation(on, kQuatIdentity);
    pickup.Get<Rigidbody>()->Teleport(on, kQuatIdentity, true);
    driver->Wait(1);
  }
  std::unique_ptr<GameDriver> driver;
  GameEventManager* events = nullptr;
};

TEST_F(PlayMissions, WalkingIntoTheFirstLightStartsItsDialogAndTheMissionsPanelListsIt) {
  Boot();
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  auto offered = [&](std::string_view name) {
    const auto& available = events->AvailableQwests();
    return std::any_of(available.begin(), available.end(), [&](const Qwest* q) { return q->Name == name; });
  };
  EXPECT_TRUE(offered(missions::kFirstWheels));
  EXPECT_TRUE(offered(missions::kCoastCruise));
  EXPECT_FALSE(offered(missions::kParkParcel)) << "the follow-up waits for the first job";
  QwestStart* start = StartOf(first);
  ASSERT_NE(start, nullptr) << "the start light stands by the spawn";
  EXPECT_LT(Length(start->GetTransform().Position() - missions::FirstWheelsStart()), 0.01f);
  EXPECT_NE(start->Owner().FindDeep("Column"), nullptr) << "seen from afar as a column of light";

  // Before any mission: the panel has only its placeholder.
  Tap("MissionsButton");
  EXPECT_TRUE(Shows("NoMissionRecord"));
  EXPECT_FALSE(Shows("QwestRecord1"));
  Tap("Back");

  // The player walks to the light he sees up the street.
  SceneObject* hero = SceneObject::Find("Hero");
  bool started = play::WalkIntoTheFirstJobsLight(*driver, *hero, 40);
  ASSERT_TRUE(started) << "walking into the light starts the mission";
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{first});
  EXPECT_EQ(StartOf(first), nullptr) << "the light is spent";
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the world waits while people talk";
  EXPECT_TRUE(Shows("DialogPanel"));
  EXPECT_FALSE(Shows("PauseButton")) << "the dialog replaces the HUD";
  auto controlsShow = [] {
    SceneObject* fire = SceneObject::Find("Fire");
    return fire && Ui::Current()->IsVisible(*fire);
  };
  EXPECT_FALSE(controlsShow()) << "and the on-screen controls, which would stand over its box";
  EXPECT_EQ(TextOf("ActorText"), "Marco");

  // Once he has seen it, the first tap completes the line being typed, the next moves on; three lines in all.
  driver->Step(static_cast<int>(DialogManager::kTapSettleFrames));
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
  EXPECT_TRUE(controlsShow());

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

// A dialog that comes up while a thumb is turning the view: neither the lift of that thumb nor its next touch on
// the look pad, made before the player can have seen the dialog, is a tap on it. A tap once it is up completes the
// line, the next one closes it.
TEST_F(PlayMissions, LookPadTouchesCaughtByANewDialogNeitherCompleteNorSkipItsLine) {
  Boot();
  const IVec2 screen = Camera::ScreenSize();
  const Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
  // A slow short drag, as a thumb nudging the view makes, `frames` long.
  auto nudge = [&](int frames) {
    driver->Touch(7, InputEvent::Kind::FingerDown, at);
    driver->Step(1);
    for (int i = 1; i <= frames; ++i) {
      driver->Touch(7, InputEvent::Kind::FingerMove, at + Vec2(0.4f * static_cast<float>(i), 0));
      driver->Step(1);
    }
    driver->Touch(7, InputEvent::Kind::FingerUp, at + Vec2(0.4f * static_cast<float>(frames), 0));
    driver->Step(1);
  };
  const std::string line = "Hold on, I have something for you.";
  driver->Touch(7, InputEvent::Kind::FingerDown, at);
  driver->Step(1);
  for (int i = 1; i <= 6; ++i) {
    driver->Touch(7, InputEvent::Kind::FingerMove, at + Vec2(10.0f * static_cast<float>(i), 0));
    driver->Step(1);
  }
  DialogManager::Instance().StartDialog(
      R"({"DialogName":"Aside","Replics":[{"Actor":"Marco","Replica":")" + line + R"("}]})");
  driver->Step(2);
  driver->Touch(7, InputEvent::Kind::FingerUp, at + Vec2(60, 0));
  driver->Step(2);
  nudge(5);
  ASSERT_TRUE(DialogManager::Instance().Playing());
  EXPECT_LT(TextOf("DialogText").size(), line.size()) << "the look pad's touches completed the line";
  play::ShotIfAsked(*driver, "dialog_after_look_pad");
  driver->Step(10);
  Tap("DialogPanel");
  driver->Step(2);
  EXPECT_EQ(TextOf("DialogText"), line);
  ASSERT_TRUE(DialogManager::Instance().Playing());
  Tap("DialogPanel");
  driver->Step(2);
  EXPECT_FALSE(DialogManager::Instance().Playing());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissions, AtAKeyboardSpaceTakesADialogOnAndItsHintSaysSo) {
  Boot();
  Press(*driver, Key::W);  // a player at the keys
  const std::string first = "Hold on, I have something for you.", second = "Take it to the docks.";
  DialogManager::Instance().StartDialog(R"({"DialogName":"Aside","Replics":[{"Actor":"Marco","Replica":")" + first +
                                        R"("},{"Actor":"Marco","Replica":")" + second + R"("}]})");
  driver->Step(static_cast<int>(DialogManager::kTapSettleFrames) + 2);
  EXPECT_EQ(TextOf("DialogHint"), "Click or press Space to continue");
  Press(*driver, Key::Space);
  driver->Step(2);
  EXPECT_EQ(TextOf("DialogText"), first) << "the first press completes the line being typed";
  Press(*driver, Key::Space);
  driver->Step(2);
  ASSERT_TRUE(DialogManager::Instance().Playing());
  EXPECT_TRUE(second.starts_with(TextOf("DialogText"))) << "the next goes on to the second line";
  Press(*driver, Key::Space);
  driver->Step(2);
  Press(*driver, Key::Space);
  driver->Step(2);
  EXPECT_FALSE(DialogManager::Instance().Playing());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// When Marco's lines end the hero crosses the street from his light to the pickup, and a car that pulled up behind the
// pickup stands on his way: its nose comes as near him as the pickup's middle, and by the marked pickup F takes it, not
// the other car.
TEST_F(PlayMissions, WhenMarcosLinesEndFTakesTheMarkedPickupNotACarStoodJustBehindIt) {
  Boot();
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  ASSERT_NE(pickup, nullptr);
  // A saloon in the kerb lane a metre off the pickup's tail: as near to it as a car that pulls up behind it comes.
  SceneObject* saloonTemplate = nullptr;
  for (SceneObject* t : population::CityCarTemplates())
    if (t->name == "Saloon") saloonTemplate = t;
  ASSERT_NE(saloonTemplate, nullptr);
  constexpr float kBehindTheTail = 1, kKerbLaneFromKerb = 1.5f, kPickupHalfLength = 2.45f, kSaloonHalfLength = 2.2f;
  const Transform& bed = pickup->transform;
  const float towardsTheRoad = kKerbLaneFromKerb - 1.3f;  // the pickup stands 1.3 m out from its kerb
  const Vec3 behind = bed.Position() - bed.Forward() * (kPickupHalfLength + kBehindTheTail + kSaloonHalfLength) -
                      bed.Right() * towardsTheRoad;
  SceneObject& saloon = Instantiate(*saloonTemplate, behind, bed.Rotation());
  driver->Wait(1);

  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(*driver, *hero, 40)) << "walking into the light starts the mission";
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(DialogManager::Instance().Playing());
  // He crosses to the marked pickup's door and presses F once the button offers it.
  const Vec3 door = bed.Position() - bed.Right() * 2.2f;
  ASSERT_TRUE(WalkTo(*driver, *hero, [&] { return door; },
                     [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 15))
      << "the pickup is offered by it";
  play::Press(*driver, Key::F);
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "he gets in";
  EXPECT_EQ(OfferedVehicle(), pickup) << "in the marked pickup";
  EXPECT_NE(OfferedVehicle(), &saloon);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetCurrentTask(), nullptr);
  EXPECT_EQ(first->GetCurrentTask()->TaskText, "Drive to the hospital");
}

// Another pickup nearer to him than the job's own (one of the traffic, with its driver at the wheel, waiting at the
// light by him) takes neither the job's mark nor its task: marked, a new player pulled its driver out, and the job
// began with a crime.
TEST_F(PlayMissions, TheFirstJobMarksAndTakesOnlyItsOwnPickupNotANearerOneOfTheTraffic) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr);
  SceneObject* hero = SceneObject::Find("Hero");
  ASSERT_NE(hero, nullptr);
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* pickupTemplate = pools ? pools->PrefabOf(pickup) : nullptr;
  ASSERT_NE(pickupTemplate, nullptr);
  const Vec3 by = hero->transform.Position() + hero->transform.Right() * 5.0f + Vec3(0, 0.5f, 0);
  SceneObject* stranger = pools->GetFromPool(*pickupTemplate, by, hero->transform.Rotation());
  ASSERT_TRUE(stranger && stranger != pickup);
  ASSERT_LT(Distance(stranger->transform.Position(), hero->transform.Position()),
            Distance(pickup->transform.Position(), hero->transform.Position()));
  driver->Wait(1);
  bool ownMarked = false, strangerMarked = false;
  for (auto& mark : UIMarkManager::Instance()->DynamicMarks()) {
    ownMarked |= mark->target.Get() == pickup;
    strangerMarked |= mark->target.Get() == stranger;
  }
  EXPECT_TRUE(ownMarked) << "the job's own pickup keeps the mark";
  EXPECT_FALSE(strangerMarked);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_TRUE(first && first->GetCurrentTask());
  const auto* take = dynamic_cast<const StealAVehicleTask*>(first->GetCurrentTask());
  ASSERT_NE(take, nullptr);
  EXPECT_FALSE(take->CheckCondition(stranger->Get<DrivableVehicle>())) << "getting into another pickup does not do";
  EXPECT_TRUE(take->CheckCondition(pickup->Get<DrivableVehicle>()));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player makes for the first job's light as he sees it, turning the view onto it as he goes: from the spawn, from
// across the street past the avenue, from the middle of the road and along the light's own sidewalk. Each time he
// steps into its ring without touching the pickup on the way, and when Marco's lines end he crosses to the pickup,
// which F takes. With the light abreast of the pickup's cab, the pickup stood between it and the road, and a walker
// coming across the street ran into it.
TEST_F(PlayMissions, WalkedStraightAtFromTheStreetTheFirstLightIsMetBeforeItsPickupWhichFThenTakes) {
  const Vec3 light = missions::FirstWheelsStart();
  const Vec2 spawn = SharedCityPlan().FindLandmark("PlayerSpawn")->position;
  struct Approach {
    const char* from;
    Vec3 start;  // none: where the game puts him
    bool fromTheSpawn;
  };
  const Approach approaches[] = {
      {"the spawn", Vec3(0), true},
      {"the spawn's sidewalk past the avenue", Vec3(light.x - 15, light.y, spawn.y), false},
      {"the middle of the road past the avenue", Vec3(light.x - 12, 0, light.z + 7), false},
      {"the light's own sidewalk", Vec3(light.x - 12, light.y, light.z), false},
  };
  for (const Approach& a : approaches) {
    SCOPED_TRACE(a.from);
    Boot();
    SceneObject* hero = SceneObject::Find("Hero");
    ASSERT_NE(hero, nullptr);
    if (!a.fromTheSpawn) {
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(a.start, kQuatIdentity);
      driver->Step(3);
    }
    SceneObject* pickup = nullptr;
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
    ASSERT_NE(pickup, nullptr);
    const Vec3 parked = pickup->transform.Position();
    // How far his body keeps off the pickup's: its box is 4.9 m by 1.86 m, his body 0.3 m round his middle.
    float clearance = 1e9f;
    auto keepOff = [&] {
      const Vec3 p = pickup->transform.InverseTransformPoint(hero->transform.Position());
      clearance = std::min(clearance, std::max(std::fabs(p.x) - 0.93f, std::fabs(p.z) - 2.45f) - 0.3f);
    };
    int frame = 0;
    const bool started = WalkTo(
        *driver, *hero, [&] { return light; }, [] { return DialogManager::Instance().Playing(); }, 60, 0.15f,
        [&] {
          keepOff();
          // Every half second he brings the light back to the middle of the view.
          if (frame++ % 30 == 0) play::TurnViewTowards(*driver, light - hero->transform.Position());
          keepOff();
          return true;
        });
    const Vec3 at = hero->transform.Position();
    ASSERT_TRUE(started) << "the ring takes him; he stopped at " << at.x << ", " << at.z;
    EXPECT_GT(clearance, 0.0f) << "he never touches the pickup on his way into the ring";
    // (It settles a few centimetres on its springs after it is put out.)
    EXPECT_LT(Distance(pickup->transform.Position() * Vec3(1, 0, 1), parked * Vec3(1, 0, 1)), 0.05f)
        << "nor knocks it";
    for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
      Tap("DialogPanel");
      driver->Step();
    }
    ASSERT_FALSE(DialogManager::Instance().Playing());
    const Transform& bed = pickup->transform;
    ASSERT_TRUE(WalkTo(*driver, *hero, [&] { return bed.Position() - bed.Right() * 2.2f; },
                       [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 15))
        << "over the street the pickup is offered";
    play::Press(*driver, Key::F);
    ASSERT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
    EXPECT_EQ(OfferedVehicle(), pickup) << "he gets into the pickup";
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

// Standing at the pickup's door, the arrow over the hero's head still points along the street at the pickup, not
// steeply down past his head at a target just below it.
TEST_F(PlayMissions, AtThePickupsDoorTheArrowPointsAcrossNotDown) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr) << "the job started by walking into its light, its pickup waiting";
  SceneObject* hero = SceneObject::Find("Hero");
  const Transform& bed = pickup->transform;
  ASSERT_TRUE(WalkTo(*driver, *hero, [&] { return bed.Position() - bed.Right() * 2.2f; },
                     [&] { return play::Shows("GetInVehicle"); }, 15));
  driver->Step(20);
  auto* arrow = SceneObject::FindOfType<DirectionArrow>();
  ASSERT_TRUE(arrow && arrow->Owner().ActiveInHierarchy());
  float steepest = 0;
  for (int step = 0; step < 30; ++step) {
    driver->Step();
    steepest = std::max(steepest, std::abs(arrow->GetTransform().Forward().y));
  }
  EXPECT_LE(steepest, std::sin(glm::radians(DirectionArrow::kSteepestPitch)) + 0.01f);
  const Vec3 toPickup = bed.Position() - arrow->GetTransform().Position();
  EXPECT_GT(Dot(Normalize(arrow->GetTransform().Forward() * Vec3(1, 0, 1)), Normalize(toPickup * Vec3(1, 0, 1))), 0.9f)
      << "it still turns towards the pickup";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Getting out of the job's pickup while the view looks back at it from its front: the view swings round over the cab to
// behind the hero, and the arrow over his head is either kept out of the picture while the eye passes it or covers
// no more of the view than it does from behind him. It used to fill the view as the eye went by it.
TEST_F(PlayMissions, GettingOutOfTheJobsPickupTheArrowNeverFillsTheView) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr) << "the job started by walking into its light, its pickup waiting";
  SceneObject* hero = SceneObject::Find("Hero");
  if (!driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 1)) {
    const Transform& bed = pickup->transform;
    auto flat = [&](const Vec3& p) { return Distance(hero->transform.Position() * Vec3(1, 0, 1), p * Vec3(1, 0, 1)); };
    auto tail = [&] { return bed.Position() - bed.Forward() * 5.0f - bed.Right() * 2.2f; };
    auto door = [&] { return bed.Position() - bed.Right() * 2.2f; };
    WalkTo(*driver, *hero, tail, [&] { return flat(tail()) < 1.5f; }, 15);
    ASSERT_TRUE(WalkTo(*driver, *hero, door, [&] { return flat(door()) < 1.2f && play::Shows("GetInVehicle"); }, 25));
  }
  play::Press(*driver, Key::F);
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "he gets in";
  driver->Wait(1);
  // Round the first corner, and stopped.
  std::vector<Vec3> way = missions::FirstWheelsRoute();
  way.resize(2);
  DriveAlong(*driver, *pickup, way, 40);
  driver->Wait(1);
  play::TurnViewTowards(*driver, -pickup->transform.Forward());
  driver->Step(5);
  auto* arrow = SceneObject::FindOfType<DirectionArrow>();
  ASSERT_TRUE(arrow && arrow->Owner().ActiveInHierarchy()) << "the arrow shows the way to the hospital";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  play::Press(*driver, Key::F);
  // The share of the view taken by what the eye sees of the arrow's box: points along its edges in front of the eye,
  // each held to the view's frame.
  auto cover = [&] {
    const Camera* view = Camera::Main();
    const Vec3 eye = view->Owner().transform.Position(), ahead = view->Owner().transform.Forward();
    float lo[2] = {1, 1}, hi[2] = {0, 0};
    const Vec3 low(-0.42f, -0.42f, -0.7f), high(0.42f, 0.42f, 0.95f);
    for (int edge = 0; edge < 12; ++edge) {
      const int along = edge / 4, a = (along + 1) % 3, b = (along + 2) % 3;
      Vec3 from = low, to = low;
      from[a] = to[a] = edge & 1 ? high[a] : low[a];
      from[b] = to[b] = edge & 2 ? high[b] : low[b];
      to[along] = high[along];
      for (int k = 0; k <= 16; ++k) {
        const Vec3 p = arrow->GetTransform().TransformPoint(from + (to - from) * (k / 16.0f));
        if (Dot(p - eye, ahead) < 0.05f) continue;
        const Vec3 q = view->WorldToViewportPoint(p);
        for (int i = 0; i < 2; ++i) {
          lo[i] = std::min(lo[i], std::clamp(q[i], 0.0f, 1.0f));
          hi[i] = std::max(hi[i], std::clamp(q[i], 0.0f, 1.0f));
        }
      }
    }
    return hi[0] > lo[0] && hi[1] > lo[1] ? (hi[0] - lo[0]) * (hi[1] - lo[1]) : 0.0f;
  };
  // How near the eye comes to the arrow's drawn box.
  auto reach = [&] {
    std::vector<MeshRenderer*> models;
    arrow->Owner().GetAllInChildren<MeshRenderer>(models, true);
    Aabb box;
    for (const MeshRenderer* model : models) box.Encapsulate(model->WorldBounds());
    const Vec3 eye = Camera::Main()->Owner().transform.Position();
    return box.IsEmpty() ? 1e9f : Length(glm::clamp(eye, box.min, box.max) - eye);
  };
  float most = 0, nearest = 1e9f;
  int hidden = 0;
  for (int frame = 0; frame < 90; ++frame) {
    driver->Step();
    if (!arrow->Owner().ActiveInHierarchy()) continue;
    nearest = std::min(nearest, reach());
    if (!arrow->Drawn()) {
      ++hidden;
      continue;
    }
    most = std::max(most, cover());
  }
  EXPECT_FALSE(interactions->inVehicle) << "he got out";
  EXPECT_LT(most, 0.25f) << "the arrow took that share of the view";
  // The view swings round the hero at its distance from him, so the eye may keep clear of the arrow over his head.
  EXPECT_TRUE(hidden > 0 || nearest >= DirectionArrow::kClearOfTheEye)
      << "the eye came " << nearest << " m from the arrow, which stayed drawn";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Out of the first corner the light round the next one stands up the avenue ahead on the left, and a driver who
// misses that turn has it behind him on the left. Either way its mark stands on the screen on the side to turn to, the
// arrow points at it and the map marks it. Getting out before it, the mark goes with the goal.
TEST_F(PlayMissions, TheFirstJobsGoalIsMarkedOnTheScreenOutOfTheFirstCornerAndPastAMissedTurn) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr) << "the job started by walking into its light, its pickup waiting";
  SceneObject* hero = SceneObject::Find("Hero");
  const Transform& bed = pickup->transform;
  auto door = [&] { return bed.Position() - bed.Right() * 2.2f; };
  ASSERT_TRUE(WalkTo(*driver, *hero, door, [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 25));
  play::Press(*driver, Key::F);
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "he gets in";
  const Vec3 firstCorner = missions::FirstWheelsCorners().front();
  RoundTheCorner(*pickup, firstCorner);

  QwestVehiclePoint* goal = ActivePoint();
  ASSERT_NE(goal, nullptr) << "the drive's goal is placed";
  ASSERT_GT(Distance(goal->Owner().transform.Position() * Vec3(1, 0, 1), firstCorner), 20) << "the next light";
  const ScreenMarkWhileActive* held = goal->Owner().Get<ScreenMarkWhileActive>();
  ASSERT_TRUE(held && held->Mark() && held->Mark()->mark.Get()) << "the goal holds a screen mark";
  const UIMarkViewBase& view = *held->Mark()->mark;
  const Vec3 at = goal->Owner().transform.Position();
  const std::vector<Vec3> route = missions::FirstWheelsRoute();
  const Vec3 north = Normalize(route[2] - route[1]);
  struct Case {
    const char* where;
    Vec3 from;
  };
  const Case cases[] = {{"out of the first corner", Lerp(route[1], route[2], 0.2f)},
                        {"past the missed turn", route[2] + north * 40.0f}};
  for (const Case& c : cases) {
    const Quat heading = LookRotation(north);
    pickup->transform.SetPositionAndRotation(c.from + Vec3(0, 0.8f, 0), heading);
    pickup->Get<Rigidbody>()->Teleport(c.from + Vec3(0, 0.8f, 0), heading, true);
    driver->Wait(2);
    play::ShotIfAsked(*driver, c.where);
    EXPECT_FALSE(view.Hidden()) << c.where;
    const float x = view.Owner().transform.Position().x / float(Ui::Current()->ScreenSize().x);
    EXPECT_LT(x, 0.45f) << c.where << ": the mark stands on the left, where the goal lies";
    auto* arrow = SceneObject::FindOfType<DirectionArrow>();
    ASSERT_TRUE(arrow && arrow->Owner().ActiveInHierarchy()) << c.where;
    const Vec3 toGoal = (at - arrow->GetTransform().Position()) * Vec3(1, 0, 1);
    EXPECT_GT(Dot(Normalize(arrow->GetTransform().Forward() * Vec3(1, 0, 1)), Normalize(toGoal)), 0.95f)
        << c.where << ": the arrow points at the goal";
    const SceneObject* map = goal->Owner().FindDeep("MapMark");
    EXPECT_TRUE(map && map->Get<MarkForMiniMap>()->Drawing()) << c.where << ": the map marks the goal";
  }

  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  play::Press(*driver, Key::F);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_TRUE(driver->WaitUntil([&] {
    return first->GetCurrentTask() && first->GetCurrentTask()->TaskText == "Take the marked pickup";
  }, 6)) << "out before the goal, the job steps back";
  EXPECT_EQ(held->Mark(), nullptr);
  for (const auto& m : UIMarkManager::Instance()->DynamicMarks())
    EXPECT_FALSE(m && m->target.Get() == &goal->Owner()) << "no mark is left on the goal";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The first job's drive is lit a corner at a time. Each light stands down the road from where the last was met, with
// no block between, so what the arrow, the screen mark and the map point at is the road to take; with the door as the
// one goal it lay behind the blocks from the pickup on, and new drivers missed the turn to it. Getting out on the way
// and back in carries on with the light he was making for.
TEST_F(PlayMissions, TheFirstJobsDriveIsLitACornerAtATimeEachLightInSightOfTheLast) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr);
  SceneObject* hero = SceneObject::Find("Hero");
  const Transform& bed = pickup->transform;
  auto door = [&] { return bed.Position() - bed.Right() * 2.2f; };
  auto* interactions = PlayerInteractionsManager::Instance();
  auto getIn = [&] {
    return WalkTo(*driver, *hero, door, [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 25) &&
           (play::Press(*driver, Key::F), driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  };
  ASSERT_TRUE(getIn()) << "he gets in";
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  const Vec3 eye(0, 1.5f, 0);
  Vec3 from = bed.Position() * Vec3(1, 0, 1);
  std::vector<Vec3> lights;
  for (int leg = 0; leg < 4 && first->GetCurrentTask()->TaskText == "Drive to the hospital"; ++leg) {
    SCOPED_TRACE(leg);
    QwestVehiclePoint* point = ActivePoint();
    ASSERT_NE(point, nullptr);
    const Vec3 at = point->Owner().transform.Position() * Vec3(1, 0, 1);
    EXPECT_FALSE(Physics::Linecast(from + eye, at + eye, nullptr, 1 << layers::kSimpleStaticObject))
        << "from " << from.x << ", " << from.z << " a block hides the light at " << at.x << ", " << at.z;
    lights.push_back(at);
    if (leg == 1) {
      // Out on the avenue and back in: the light up it is still the one to make for.
      ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
      play::Press(*driver, Key::F);
      ASSERT_TRUE(driver->WaitUntil([&] { return first->GetCurrentTask()->TaskText == "Take the marked pickup"; }, 6));
      ASSERT_TRUE(getIn()) << "he gets back in";
      driver->Step(3);
      ASSERT_NE(ActivePoint(), nullptr);
      EXPECT_LT(Distance(ActivePoint()->Owner().transform.Position() * Vec3(1, 0, 1), at), 0.5f) << "the same light";
    }
    RoundTheCorner(*pickup, at);
    from = at;
  }
  EXPECT_EQ(lights.size(), 3u) << "a light round each of the two corners, then the door; now " << first->GetCurrentTask()->TaskText;
  EXPECT_LT(Distance(lights.back(), missions::FirstWheelsGoal() * Vec3(1, 0, 1)), 0.5f);
  EXPECT_EQ(first->GetCurrentTask()->TaskText, "Get out by the hospital");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The first job's pickup, sent back to its pool while the hero is away (out of his sectors, as a parked car is), waits
// at its kerb again once he is gone, even when the traffic takes the same pooled car out again and drives it off
// elsewhere: the spot took that traffic car for its own, parked none, and the job's mark drove round the city on it.
TEST_F(PlayMissions, TheFirstJobsPickupSentBackToItsPoolIsParkedAgainThoughTheTrafficDrivesTheSameCarOff) {
  constexpr float kOffItsSpot = 3, kFarOff = 100;  // m
  Boot();
  QwestVehicleSpot* spot = nullptr;
  for (QwestVehicleSpot* s : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (s->QwestName == missions::kFirstWheels) spot = s;
  ASSERT_NE(spot, nullptr);
  SceneObject* parked = spot->Vehicle();
  ASSERT_NE(parked, nullptr);
  PoolManager* pools = PoolManager::TryInstance();
  ASSERT_NE(pools, nullptr);
  SceneObject* pickupTemplate = pools->PrefabOf(parked);
  ASSERT_NE(pickupTemplate, nullptr);
  const Vec3 kerb = spot->GetTransform().Position();
  parked->Get<DrivableVehicle>()->DestroyVehicle();
  const Vec3 elsewhere = kerb + Vec3(kFarOff, 0, 0);
  SceneObject* traffic = pools->GetFromPool(*pickupTemplate, elsewhere, Quat(1, 0, 0, 0));
  ASSERT_EQ(traffic, parked) << "the pool hands the same car out again";
  driver->Wait(2 * QwestVehicleSpot::kCheckInterval + 0.5f);
  SceneObject* waiting = spot->Vehicle();
  ASSERT_NE(waiting, nullptr) << "a pickup waits";
  EXPECT_NE(waiting, traffic) << "not the one the traffic drives";
  EXPECT_LT(Distance(waiting->transform.Position() * Vec3(1, 0, 1), kerb * Vec3(1, 0, 1)), kOffItsSpot);
}

// A car standing at the kerb where the first job's pickup waits (one of the traffic, queued in the kerb lane) keeps
// the spot taken: the pickup is put out only once it has gone. Put out on top of it, the pickup threw it over.
TEST_F(PlayMissions, TheFirstJobsPickupIsNotPutOutOnACarStandingInItsPlace) {
  Boot();
  QwestVehicleSpot* spot = nullptr;
  for (QwestVehicleSpot* s : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (s->QwestName == missions::kFirstWheels) spot = s;
  ASSERT_NE(spot, nullptr);
  SceneObject* parked = spot->Vehicle();
  ASSERT_NE(parked, nullptr);
  SceneObject* saloonTemplate = nullptr;
  for (SceneObject* t : population::CityCarTemplates())
    if (t->name == "Saloon") saloonTemplate = t;
  ASSERT_NE(saloonTemplate, nullptr);
  const Transform& kerb = spot->GetTransform();
  parked->Get<DrivableVehicle>()->DestroyVehicle();
  // Half a car length along the kerb from the spot, in the same lane.
  SceneObject& saloon = Instantiate(*saloonTemplate, kerb.Position() + kerb.Forward() * 1.5f + Vec3(0, 0.3f, 0),
                                    kerb.Rotation());
  driver->Wait(3 * QwestVehicleSpot::kCheckInterval + 0.5f);
  EXPECT_EQ(spot->Vehicle(), nullptr) << "no pickup put out on the saloon";
  EXPECT_GT(saloon.transform.Up().y, 0.95f) << "the saloon stands on its wheels";
  saloon.SetActive(false);
  driver->Wait(2 * QwestVehicleSpot::kCheckInterval + 0.5f);
  SceneObject* waiting = spot->Vehicle();
  ASSERT_NE(waiting, nullptr) << "once it has gone the pickup waits there again";
  EXPECT_LT(Distance(waiting->transform.Position() * Vec3(1, 0, 1), kerb.Position() * Vec3(1, 0, 1)), 1);
}

TEST_F(PlayMissions, FirstWheelsIsDrivenRoundTwoCornersByKeysPaidAndStaysDoneAfterARelaunch) {
  ScratchFolder profile("play_first_wheels");
  Boot(profile);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  int money = PlayerInfoManager::Money();
  SceneObject* hero = SceneObject::Find("Hero");
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(hero && interactions);
  play::ShotIfAsked(*driver, "first_wheels_start");
  // On the map before the job: its own mark shows by its light, and the pickup waiting there, whose mark would
  // cover it, is not marked yet.
  driver->Step(3);
  bool pickupWaits = false;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    pickupWaits |= spot->QwestName == missions::kFirstWheels && spot->Vehicle();
  ASSERT_TRUE(pickupWaits);
  auto* carMark = SceneObject::Find("FirstWheelsPickupSpot")->FindDeep("MapMark");
  ASSERT_NE(carMark, nullptr);
  EXPECT_FALSE(carMark->ActiveInHierarchy());
  ASSERT_NE(first->MarkForMiniMap.Get(), nullptr);
  EXPECT_TRUE(first->MarkForMiniMap->Owner().ActiveInHierarchy() && first->MarkForMiniMap->Drawing());

  ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(*driver, *hero, 40));
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(DialogManager::Instance().Playing());
  driver->Step(2);

  // To the pickup's driver door, then in with F.
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  ASSERT_NE(pickup, nullptr);
  play::ShotIfAsked(*driver, "first_wheels_pickup_marked");
  Transform& car = pickup->transform;
  // On the map: the waiting pickup is marked, and the spent light is not.
  EXPECT_TRUE(carMark->ActiveInHierarchy());
  EXPECT_LT(Distance(carMark->transform.Position(), car.Position()), 0.5f);
  ASSERT_NE(first->MarkForMiniMap.Get(), nullptr);
  EXPECT_FALSE(first->MarkForMiniMap->Owner().ActiveInHierarchy());
  auto getIn = [&] {
    ASSERT_TRUE(play::WalkTo(*driver, *hero, [&] { return car.Position() - car.Right() * 2.2f; }, [&] {
      return play::Shows("GetInVehicle") && OfferedVehicle() == pickup;
    }, 10)) << "the get-in button offers the pickup";
    play::Press(*driver, Key::F);
    ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and got in";
    ASSERT_NE(first->GetCurrentTask(), nullptr);
    EXPECT_EQ(first->GetCurrentTask()->TaskText, "Drive to the hospital");
  };
  getIn();
  // Out again before the goal: the job steps back to taking the pickup, which is marked again.
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  play::Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([&] { return !interactions->inVehicle; }, 5));
  ASSERT_TRUE(driver->WaitUntil([&] { return first->GetCurrentTask() &&
                                             first->GetCurrentTask()->TaskText == "Take the marked pickup"; }, 2));
  driver->Wait(1.5f);
  EXPECT_TRUE(carMark->ActiveInHierarchy()) << "the waiting pickup is marked on the map again";
  getIn();
  play::ShotIfAsked(*driver, "first_wheels_goal_marked");
  driver->Step(2);
  EXPECT_FALSE(carMark->ActiveInHierarchy()) << "the hero's own arrow marks the car he drives";
  // The arrow over the car shows the way; over Marco's lines at the end, which rest the view close behind the hero,
  // it is not drawn between him and the player.
  auto* arrow = SceneObject::FindOfType<DirectionArrow>(true);
  ASSERT_NE(arrow, nullptr);
  auto arrowShows = [&] { return arrow->Owner().ActiveInHierarchy() && arrow->Drawn(); };
  EXPECT_TRUE(arrowShows()) << "the arrow shows the way to the hospital";
  bool goalOnMap = false;
  for (QwestVehiclePoint* p : SceneObject::FindAllOfType<QwestVehiclePoint>())
    if (SceneObject* m = p->Task ? p->Owner().FindDeep("MapMark") : nullptr)
      goalOnMap |= m->ActiveInHierarchy() && m->Get<MarkForMiniMap>()->Drawing();
  EXPECT_TRUE(goalOnMap) << "the goal shows on the map";

  bool reached = DriveAlong(*driver, *pickup, play::FirstWheelsRoute(), 60);
  play::ShotIfAsked(*driver, "first_wheels_at_goal");
  ASSERT_TRUE(reached) << "stopped at " << car.Position().x << ", " << car.Position().z;
  ASSERT_TRUE(driver->WaitUntil([&] { return first->GetCurrentTask() &&
                                             first->GetCurrentTask()->TaskText == "Get out by the hospital"; }, 2))
      << "driving into the goal moves the job on";

  // The rate card and the timed ad break come up about a minute into play, over whatever shows then, and hold the
  // game until they are tapped away: the drive ends about then. The rate card waits while he drives.
  auto putOffTheBreaks = [&] { play::TapAwayWhatHoldsTheGame(*driver, false); };

  // A player drives on through the ring and brakes once past its edge, so the pickup stops some metres beyond it:
  // getting out there still counts. The brakes at his hands stop it within about 5 m from 50 km/h.
  Vec3 goal(0);
  for (QwestVehiclePoint* p : SceneObject::FindAllOfType<QwestVehiclePoint>())
    if (p->Task) goal = p->Owner().transform.Position();
  auto fromGoal = [&] { return Distance(Vec3(car.Position().x, 0, car.Position().z), Vec3(goal.x, 0, goal.z)); };
  const float atRing = fromGoal();
  driver->SetKey(Key::W, true);
  driver->WaitUntil([&] { return putOffTheBreaks(), fromGoal() > missions::kVehiclePointRadius + 1; }, 6);
  const float pressed = fromGoal();
  driver->SetKey(Key::W, false);
  driver->SetKey(Key::S, true);
  // Braking to a stop, and off before it backs up.
  for (int i = 0; i < 60; ++i) {
    const Vec3 before = car.Position();
    const float away = fromGoal();
    driver->WaitUntil([&] { return putOffTheBreaks(), false; }, 0.1f);
    if (Distance(before, car.Position()) < 0.03f || fromGoal() < away) break;
  }
  driver->SetKey(Key::S, false);
  EXPECT_GT(fromGoal(), missions::kVehiclePointRadius + 2)
      << "stopped well past the ring (" << atRing << " m from its middle when reached, " << pressed
      << " m when braking began)";
  ASSERT_TRUE(driver->WaitUntil([&] { return putOffTheBreaks(), play::Shows("GetOutVehicle"); }, 6));
  play::Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([&] { return putOffTheBreaks(), !interactions->inVehicle; }, 5));
  ASSERT_TRUE(driver->WaitUntil([&] { return putOffTheBreaks(), DialogManager::Instance().Playing(); }, 3))
      << "Marco thanks him (got out " << fromGoal() << " m from the goal; task "
      << (first->GetCurrentTask() ? first->GetCurrentTask()->TaskText : std::string("none")) << ")";
  driver->Step(2);
  EXPECT_FALSE(arrowShows()) << "the arrow stood over Marco's closing lines";
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    putOffTheBreaks();
    Tap("DialogPanel");
    driver->Step();
  }
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
  EXPECT_TRUE(Shows("MissionCompletePanel"));
  EXPECT_FALSE(pickup->ActiveInHierarchy()) << "the delivered pickup is taken away";
  EXPECT_FALSE(Input::Current()->CursorCaptured()) << "the mouse that looks round is free for its button";
  play::ShotIfAsked(*driver, "first_wheels_paid");
  Tap("CompleteOkButton");
  driver->Step(2);
  // A timed break that came due during the job waited for its end and for the pay: it comes now, between jobs.
  EXPECT_TRUE(driver->WaitUntil([&] { return putOffTheBreaks(), Time::Scale() == 1; }, 8));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  // Quit and start again: the pay and the finished job are kept.
  Boot(profile);
  EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kFirstWheels)));
  EXPECT_EQ(StartOf(events->FindQwest(missions::kFirstWheels)), nullptr) << "no light for a finished job";
  // Its follow-up is offered now, with a light and a map mark of its own; the finished job has neither.
  Qwest* next = events->FindQwest(missions::kParkParcel);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(StartOf(next), nullptr);
  ASSERT_NE(next->MarkForMiniMap.Get(), nullptr);
  EXPECT_TRUE(next->MarkForMiniMap->Owner().ActiveInHierarchy());
  Qwest* done = events->FindQwest(missions::kFirstWheels);
  EXPECT_TRUE(!done->MarkForMiniMap.Get() || !done->MarkForMiniMap->Owner().ActiveInHierarchy());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  driver.reset();
}

// Out of the pickup by the hospital he stands on the road: the get-out leaves his feet at the seat's sill, and a
// drop from there played the fall, arms flung out. Marco's closing lines stop the game a moment later, and when
// they came during that drop they held him in it for as long as they lasted.
TEST_F(PlayMissions, GettingOutByTheHospitalHeStandsThroughMarcosClosingLines) {
  SceneObject* pickup = StartTheFirstJob();
  ASSERT_NE(pickup, nullptr);
  SceneObject* hero = SceneObject::Find("Hero");
  auto* interactions = PlayerInteractionsManager::Instance();
  Player* player = hero ? hero->Get<Player>() : nullptr;
  Animator* body = player && player->animController ? player->animController->MainAnimator.Get() : nullptr;
  ASSERT_TRUE(interactions && body);
  Transform& car = pickup->transform;
  ASSERT_TRUE(play::WalkTo(*driver, *hero, [&] { return car.Position() - car.Right() * 2.2f; }, [&] {
    return play::Shows("GetInVehicle") && OfferedVehicle() == pickup;
  }, 10));
  play::Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10));
  ASSERT_TRUE(DriveAlong(*driver, *pickup, play::FirstWheelsRoute(), 60));
  play::TapAwayWhatHoldsTheGame(*driver, true);
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  play::Press(*driver, Key::F);

  auto falling = [&] {
    return body->GetCurrentStateInfo(0).IsName("Airborne") ||
           (body->IsInTransition(0) && body->GetNextStateInfo(0).IsName("Airborne"));
  };
  int fallFrames = 0;
  ASSERT_TRUE(driver->WaitUntil([&] {
    fallFrames += falling() ? 1 : 0;
    return DialogManager::Instance().Playing();
  }, 5)) << "Marco thanks him";
  EXPECT_EQ(fallFrames, 0) << "stepping out onto the road played the fall";
  driver->Step(10);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_TRUE(body->GetCurrentStateInfo(0).IsName("Grounded") && !body->IsInTransition(0))
      << "stands over the closing lines, in " << body->GetCurrentStateInfo(0).name;
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A driver stops by what he sees: his car on the goal's ring, whether its middle is in the ring or not. There Marco
// says to get out, and the first get-out pays. Short of the ring nothing is said, and getting out counts for nothing.
TEST_F(PlayMissions, TheFirstJobPaysAtTheFirstGetOutWhereverThePickupStandsOnItsRing) {
  constexpr float kPickupHalfLength = 2.45f;
  const Vec3 goal = missions::FirstWheelsGoal();
  struct Case {
    const char* where;
    /// The last point of the drive, from the goal's middle. The driver counts as there within 3 m of it and then
    /// brakes, so the pickup stands up to 3 m short of it.
    Vec3 stop;
    bool onTheRing;
  } cases[] = {
      {"beside the ring in the far lane", {0, 0, -6}, true},
      // The drive comes in from the east and ends once within 3 m of its last point, so the pickup's middle stops
      // some 7.5 m out and its nose a metre inside the ring. A last point 5.5 m out left the nose on the ring's very
      // edge, in or out by millimetres as the last frame of the drive fell.
      {"with only the nose on the ring", {4.5f, 0, 0}, true},
      {"short of the ring", {8, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Boot();
    Qwest* first = events->FindQwest(missions::kFirstWheels);
    SceneObject* hero = SceneObject::Find("Hero");
    auto* interactions = PlayerInteractionsManager::Instance();
    ASSERT_TRUE(first && hero && interactions);
    const int money = PlayerInfoManager::Money();
    ASSERT_TRUE(play::WalkIntoTheFirstJobsLight(*driver, *hero, 40));
    for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
      Tap("DialogPanel");
      driver->Step();
    }
    SceneObject* pickup = nullptr;
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
    ASSERT_NE(pickup, nullptr);
    Transform& car = pickup->transform;
    ASSERT_TRUE(play::WalkTo(*driver, *hero, [&] { return car.Position() - car.Right() * 2.2f; }, [&] {
      return play::Shows("GetInVehicle") && OfferedVehicle() == pickup;
    }, 10));
    play::Press(*driver, Key::F);
    ASSERT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10));

    std::vector<Vec3> route = play::FirstWheelsRoute();
    route.back() = goal + c.stop;
    ASSERT_TRUE(DriveAlong(*driver, *pickup, route, 60));
    const float middle = Distance(car.Position() * Vec3(1, 0, 1), goal * Vec3(1, 0, 1));
    EXPECT_GT(middle, missions::kVehiclePointRadius) << "the pickup's middle stands outside the ring";
    EXPECT_EQ(middle - kPickupHalfLength < missions::kVehiclePointRadius, c.onTheRing) << middle << " m from its middle";
    const bool told = DialogManager::Instance().CurrentDialog().DialogName == "FirstWheelsAtDoor";
    EXPECT_EQ(told, c.onTheRing) << "Marco says to stop and get out there";
    play::TapAwayWhatHoldsTheGame(*driver, true);

    ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
    play::Press(*driver, Key::F);
    ASSERT_TRUE(driver->WaitUntil([&] { return !interactions->inVehicle; }, 5));
    driver->WaitUntil([] { return DialogManager::Instance().Playing(); }, 3);
    if (c.onTheRing) {
      EXPECT_EQ(DialogManager::Instance().CurrentDialog().DialogName, "FirstWheelsEnd") << "Marco thanks him";
      play::TapAwayWhatHoldsTheGame(*driver, true);
      EXPECT_EQ(PlayerInfoManager::Money(), money + 500) << "paid at the first get-out";
      EXPECT_TRUE(events->ActiveQwests.empty());
    } else {
      ASSERT_NE(first->GetCurrentTask(), nullptr);
      EXPECT_EQ(first->GetCurrentTask()->TaskText, "Take the marked pickup");
      EXPECT_EQ(PlayerInfoManager::Money(), money);
    }
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

}  // namespace
}  // namespace bay
