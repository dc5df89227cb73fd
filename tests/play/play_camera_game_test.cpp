// The camera in the real game scene, driven by keys only: a camera volume in the street and the dead camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "camera_input/config/config.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/cursor_locking.h"
#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/debug_gui.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/character/human.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {
namespace {

class PlayCameraGame : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
    auto* interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    hero = &interactions->CurrentPlayer()->Owner();
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }
  SceneObject& Cam() { return rig->Camera(); }
  float Yaw() {
    Vec3 f = Cam().transform.Forward();
    return std::atan2(f.x, f.z);
  }
  /// Degrees above the horizon the view looks.
  float Elevation() {
    Vec3 f = Cam().transform.Forward();
    return std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg;
  }
  /// A finger dragged over the look pad in `steps` moves of `step` pixels each, then lifted.
  void DragLookPad(Vec2 step, int steps) {
    play::DragOnTheLookPad(driver, {1250, 650}, step * static_cast<float>(steps), steps);
  }
  float Flat(const Vec3& a, const Vec3& b) { return Length(Vec3(a.x - b.x, 0, a.z - b.z)); }
  /// The on-foot view's working "Distance".
  float ViewDistance() {
    Config* c = rig->GetCameraModeByType(Modes::Type::ThirdPerson).Configuration();
    return c ? c->GetFloat("Distance") : -1;
  }

  /// Walks him to the driver's side of `car` and gets him in with F; false when no get-in is offered or he is not
  /// seated within ten seconds.
  bool BoardAtTheDriversSide(SceneObject& car) {
    const Transform& c = car.transform;
    hero->transform.SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    if (!driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) return false;
    driver.SetKey(Key::F, true);
    driver.Step();
    driver.SetKey(Key::F, false);
    return driver.WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10);
  }

  GameDriver driver{{.scene = "Game", .width = 1920, .height = 1080}};
  CameraManager* rig = nullptr;
  SceneObject* hero = nullptr;
};

TEST_F(PlayCameraGame, WalkingIntoTheSquareVolumeEasesTheViewOutAndBackOnLeaving) {
  SceneObject* volume = SceneObject::Find("WideViewSquare");
  ASSERT_NE(volume, nullptr);
  const float base = ViewDistance();
  ASSERT_GT(base, 2);
  Vec3 v = volume->transform.Position();
  // The hero starts facing east along the street, the square's volume ahead on the same sidewalk.
  ASSERT_GT(v.x, hero->transform.Position().x);
  auto inside = [&] { return ViewDistance() > base + 0.1f; };
  // Walked there as a player steers by what he sees: W held alone drifts off the sidewalk's line over 25 m.
  ASSERT_TRUE(WalkTo(driver, *hero, [&] { return v; }, inside, 30))
      << "hero at " << hero->transform.Position().x << " " << hero->transform.Position().z << ", volume at " << v.x
      << " " << v.z;
  // The ease runs a second, along a smoothstep: half-way at its middle, landed at its end.
  driver.Wait(1.2f);
  EXPECT_NEAR(ViewDistance(), 6.5f, 0.05f);
  float camDist = Distance(rig->Camera().transform.Position(), hero->transform.Position() + Vec3(0, 1.5f, 0));
  EXPECT_GT(camDist, 5.0f) << "the view stands out at the volume's distance";
  play::ShotIfAsked(driver, "camera_volume_square");
  // Back the way he came: out of the volume, the view eases back in.
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ViewDistance() < 6.4f; }, 10));
  driver.SetKey(Key::S, false);
  driver.Wait(1.2f);
  EXPECT_NEAR(ViewDistance(), base, 0.05f);
}

TEST_F(PlayCameraGame, TheGarageLampLightsWhileTheHeroStandsBeforeItAndGoesOutWhenHeLeaves) {
  SceneObject* lamp = SceneObject::Find("GarageLamp");
  ASSERT_NE(lamp, nullptr);
  SceneObject* glow = lamp->FindDeep("Glow");
  SceneObject* volume = lamp->FindDeep("GarageLampVolume");
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(volume, nullptr);
  EXPECT_FALSE(glow->ActiveInHierarchy()) << "dark while nobody is near";
  // Down the pavement east of the bay, facing west towards it.
  const Vec3 v = volume->transform.Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(v.x + 14, CityPlan::kKerbHeight + 0.2f, v.z + 1.5f), QuatFromEuler(Vec3(0, -90, 0)));
  driver.Wait(2);
  EXPECT_FALSE(glow->ActiveInHierarchy());
  ASSERT_TRUE(WalkTo(
      driver, *hero, [&] { return v; }, [&] { return glow->ActiveInHierarchy(); }, 12))
      << "hero at " << hero->transform.Position().x << " " << hero->transform.Position().z << ", volume at " << v.x
      << " " << v.z;
  EXPECT_LT(std::abs(hero->transform.Position().x - v.x), 6.5f) << "lit as he walks in, not before";
  driver.Wait(0.5f);
  EXPECT_TRUE(glow->ActiveInHierarchy()) << "stays lit while he stands there";
  if (std::getenv("BAYLINE_SHOTS")) {
    play::TurnViewTowards(driver, lamp->transform.Position() - hero->transform.Position());
    play::ShotIfAsked(driver, "garage_lamp_lit");
  }
  // Back the way he came: out of the volume the lamp goes out again.
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !glow->ActiveInHierarchy(); }, 8));
  driver.SetKey(Key::S, false);
  EXPECT_GT(std::abs(hero->transform.Position().x - v.x), 3.5f) << "out only once he has stepped back out";
}

TEST_F(PlayCameraGame, RunningSprintingAndLookingAroundOnFoot) {
  // Behind and above the hero at the on-foot field of view.
  Vec3 rel = Cam().transform.Position() - hero->transform.Position();
  EXPECT_LT(Dot(rel, hero->transform.Forward()), -1.5f);
  EXPECT_GT(rel.y, 1.0f);
  EXPECT_NEAR(ViewLens::Of(Cam()).fieldOfView, 60, 0.5f);

  // Sprinting sways the view; letting go of sprint with the stick still held stops it and he runs on.
  SprintShake* shake = rig->Owner().Get<SprintShake>();
  ASSERT_NE(shake, nullptr);
  driver.SetKey(Key::W, true);
  driver.Wait(0.5f);
  driver.SetKey(Key::LeftShift, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return shake->Playing(); }, 2)) << "the sprint shake starts";
  driver.Wait(1);
  driver.SetKey(Key::LeftShift, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !shake->Playing(); }, 1)) << "and stops with the sprint";
  Vec3 p0 = hero->transform.Position();
  driver.Wait(0.5f);
  EXPECT_GT(Flat(hero->transform.Position(), p0), 1.0f) << "the hero keeps running";
  driver.SetKey(Key::W, false);
  driver.Wait(2);

  // 240 pixels over the look pad on a 1920-wide window turn the view one radian; it swings back about 1.1 s
  // after the finger lifts.
  float start = Yaw();
  DragLookPad({10, 0}, 24);
  EXPECT_NEAR(std::remainder(Yaw() - start, 2 * kPi), 1, 0.05f);
  driver.Wait(0.8f);
  EXPECT_NEAR(std::remainder(Yaw() - start, 2 * kPi), 1, 0.1f) << "held until the swing-back delay";
  driver.Wait(2.5f);
  EXPECT_NEAR(std::remainder(Yaw() - start, 2 * kPi), 0, 0.15f) << "back behind the hero";

  // Pitch stops at 80 degrees each way, however far the finger goes.
  float lowest = 90, highest = -90;
  DragLookPad({0, 40}, 30);
  lowest = std::min(lowest, Elevation());
  highest = std::max(highest, Elevation());
  driver.Wait(0.1f);
  DragLookPad({0, -40}, 60);
  lowest = std::min(lowest, Elevation());
  highest = std::max(highest, Elevation());
  EXPECT_NEAR(highest, 80, 1.5f);
  EXPECT_NEAR(lowest, -80, 1.5f);
  EXPECT_TRUE(IsFinite(Cam().transform.Position()));
  play::ShotIfAsked(driver, "camera_game_look_down");
}

// The view's motion frame by frame at 60 frames a second, against physics steps of 50 a second: five frames in six
// have a step. Setting off into a sprint and turning while sprinting, the follow lags by more and more and the view
// turns after him; at no frame does the view stop short or rush on, as it does when what the steps move is drawn
// where the steps leave it rather than where the hero is drawn between them.
TEST_F(PlayCameraGame, SprintingOffAndTurningAtASprintTheViewGlidesFrameByFrame) {
  constexpr float kStepChange = 0.03f;  // m by which the eye's step may differ from the last frame's
  constexpr float kTurnChange = 0.008f;  // rad by which the view's turn in a frame may differ from the last frame's
  auto eye = [&] { return Cam().transform.Position() + ViewLens::Of(Cam()).drawOffset; };
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  Vec3 last = eye(), lastStep(0);
  float lastYaw = Yaw(), lastTurn = 0, worstStep = 0, worstTurn = 0;
  int worstFrame = -1;
  for (int frame = 0; frame < 240; ++frame) {
    driver.SetKey(Key::LeftShift, true);
    driver.SetKey(Key::D, frame >= 150);
    driver.Step();
    const Vec3 step = eye() - last;
    const float turn = Math::WrapPi(Yaw() - lastYaw);
    if (frame > 0) {
      if (const float d = Distance(step, lastStep); d > worstStep) worstStep = d, worstFrame = frame;
      worstTurn = std::max(worstTurn, std::fabs(turn - lastTurn));
    }
    last = eye(), lastStep = step, lastYaw = Yaw(), lastTurn = turn;
  }
  for (Key k : {Key::W, Key::LeftShift, Key::D}) driver.SetKey(k, false);
  EXPECT_LT(worstStep, kStepChange) << "the eye's step changed by " << worstStep << " m at frame " << worstFrame;
  EXPECT_LT(worstTurn, kTurnChange) << "the view's turn changed by " << worstTurn << " rad in a frame";
}

// At the wheel, pulling away down the street at 60 frames a second: the view does not step back and forth.
TEST_F(PlayCameraGame, PullingAwayAtTheWheelTheViewGlidesFrameByFrame) {
  constexpr float kStepChange = 0.005f;  // m of change in the eye's step along the street that counts as a swing
  constexpr int kMostSwings = 3;         // changes of the step's growth from more to less and back
  SceneObject* car = NearestCar(hero->transform.Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  ASSERT_TRUE(BoardAtTheDriversSide(*car));
  driver.Wait(1.5f);
  auto eye = [&] { return Cam().transform.Position() + ViewLens::Of(Cam()).drawOffset; };
  const Vec3 along = Normalize(Vec3(c.Forward().x, 0, c.Forward().z));
  driver.SetKey(Key::W, true);
  driver.Wait(1.5f);
  Vec3 last = eye();
  float lastStep = -1, lastChange = 0;
  int swings = 0;
  for (int frame = 0; frame < 90; ++frame) {
    driver.Step();
    const float step = Dot(eye() - last, along);
    last = eye();
    if (lastStep >= 0) {
      const float change = step - lastStep;
      if (std::fabs(change) > kStepChange && std::fabs(lastChange) > kStepChange && change * lastChange < 0) ++swings;
      lastChange = change;
    }
    lastStep = step;
  }
  driver.SetKey(Key::W, false);
  EXPECT_GT(BodySpeed(*car), 8) << "the car drove off";
  EXPECT_LE(swings, kMostSwings) << "the view stepped back and forth " << swings << " times in a second and a half";
}

// With his fists up the hero keeps the view he had: one that closed in and narrowed at each swing lost a struck man
// as soon as he bolted to one side. Fists raised from a sprint stop its sway.
TEST_F(PlayCameraGame, PunchesThrownStandingOrFromASprintKeepTheViewHeHad) {
  Player* player = hero->GetInChildren<Player>(true);
  ASSERT_NE(player, nullptr);
  SprintShake* shake = rig->Owner().Get<SprintShake>();
  ASSERT_NE(shake, nullptr);
  const float fov = ViewLens::Of(Cam()).fieldOfView, distance = ViewDistance();
  float narrowest = fov, nearest = distance;
  bool fistsUp = false;
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      narrowest = std::min(narrowest, ViewLens::Of(Cam()).fieldOfView);
      nearest = std::min(nearest, ViewDistance());
      fistsUp = fistsUp || player->CurrentMoveState() == Player::MoveState::Aim;
    }
  };
  driver.SetKey(Key::X, true);
  watch(75);
  driver.SetKey(Key::X, false);
  ASSERT_TRUE(fistsUp) << "holding the punch raises his fists";
  EXPECT_NEAR(narrowest, fov, 0.5f) << "the field of view stays";
  EXPECT_NEAR(nearest, distance, 0.05f) << "and so does the distance";

  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return shake->Playing(); }, 2)) << "the sprint sways the view";
  driver.SetKey(Key::X, true);
  driver.SetKey(Key::LeftShift, false);
  narrowest = ViewLens::Of(Cam()).fieldOfView;
  watch(60);
  driver.SetKey(Key::X, false);
  driver.SetKey(Key::W, false);
  EXPECT_FALSE(shake->Playing()) << "the fists up end the sway";
  EXPECT_GT(narrowest, fov - 0.5f) << "and the view stays as wide";
}

// The mouse turns the view and then rests: the view stays where he left it for the second a finger lifted from the
// look pad has too, and then swings back behind the hero. It held three seconds for the mouse, and a player who
// turned to look round waited that long for the view to come back behind the hero he steers.
TEST_F(PlayCameraGame, AViewTurnedByTheMouseHoldsASecondWhileTheMouseRestsAndThenSwingsBackBehindTheHero) {
  Input& in = *driver.App().GetInput();
  ASSERT_TRUE(in.CursorCaptured()) << "the mouse looks round on foot";
  const float behind = Yaw();
  for (int i = 0; i < 20; ++i) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.delta = Vec2(12, 0);
    in.Inject(move);
    driver.Step();
  }
  const float turned = Yaw();
  ASSERT_GT(std::fabs(Math::WrapPi(turned - behind)), 0.5f) << "the mouse turned the view";
  float drift = 0;
  for (int frame = 0; frame < static_cast<int>(0.9f * 60); ++frame) {
    driver.Step();
    drift = std::max(drift, std::fabs(Math::WrapPi(Yaw() - turned)));
  }
  EXPECT_LT(drift, 0.03f) << "the view holds its heading while the mouse rests";
  driver.Wait(1.3f);
  EXPECT_LT(std::fabs(Math::WrapPi(Yaw() - behind)), 0.15f) << "then it swings back behind him";
}

// One frame that takes seconds (the game held, a long load) counts as one long frame, not as the mouse resting all
// that while: a view the mouse just turned stays turned.
TEST_F(PlayCameraGame, AViewTurnedByTheMouseHoldsThroughAFrameThatTookSeconds) {
  Input& in = *driver.App().GetInput();
  ASSERT_TRUE(in.CursorCaptured());
  for (int i = 0; i < 20; ++i) {
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.delta = Vec2(12, 0);
    in.Inject(move);
    driver.Step();
  }
  const float turned = Yaw();
  driver.Step(6);
  driver.App().Frame(5);
  float drift = 0;
  for (int frame = 0; frame < 30; ++frame) {
    driver.Step();
    drift = std::max(drift, std::fabs(Math::WrapPi(Yaw() - turned)));
  }
  EXPECT_LT(drift, 0.03f) << "the view swung back after the long frame";
}

using play::Shows;

TEST_F(PlayCameraGame, TheCarViewWidensFollowsTheTravelAndStandsFartherBackAtSpeed) {
  auto* interactions = PlayerInteractionsManager::Instance();
  SceneObject* car = NearestCar(hero->transform.Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  ASSERT_TRUE(BoardAtTheDriversSide(*car));
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Car);
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPersonVehicle);
  driver.Wait(1);
  EXPECT_NEAR(ViewLens::Of(Cam()).fieldOfView, 65, 0.5f) << "blended to the car's field of view within a second";
  Config* sets = rig->GetCameraModeByType(Modes::Type::ThirdPersonVehicle).Configuration();
  ASSERT_NE(sets, nullptr);
  const float base = sets->GetFloat("Distance"), rollback = sets->GetFloat("SpeedRollback");
  ASSERT_GT(base, 3);
  float atRest = Flat(Cam().transform.Position(), c.Position());

  // Pulling away along the street, the view turns in behind the travel and stands back with the speed.
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*car) > 12; }, 6)) << "above 40 km/h";
  driver.Wait(1.5f);
  float speed = BodySpeed(*car);
  Vec3 travel = Normalize(Vec3(c.Forward().x, 0, c.Forward().z));
  Vec3 look = Normalize(Vec3(Cam().transform.Forward().x, 0, Cam().transform.Forward().z));
  EXPECT_GT(Dot(look, travel), 0.95f) << "looking along the travel";
  float back = Flat(Cam().transform.Position(), c.Position());
  float expected = base * (1 + std::clamp(rollback * speed, 0.0f, 1.0f));
  EXPECT_GT(back, atRest + 1) << "farther back at speed";
  EXPECT_NEAR(back, expected, 0.2f * base) << "speed " << speed;
  EXPECT_NEAR(rollback * 120 / 3.6f, 1, 0.05f) << "twice the distance at 120 km/h";
  play::ShotIfAsked(driver, "camera_game_car_speed");
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*car) < 1; }, 4);
  driver.SetKey(Key::S, false);

  // Out again: the on-foot view, field of view and panel come back.
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::F, true);
  driver.Step();
  driver.SetKey(Key::F, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4));
  driver.Wait(1.2f);
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Character);
  EXPECT_NEAR(ViewLens::Of(Cam()).fieldOfView, 60, 0.5f);
}

// Backed up fast, the view turns to look down the reverse; pulling away again at a crawl, well under the speed at
// which it follows the travel, it swings back behind the car rather than staying before the bonnet.
TEST_F(PlayCameraGame, AfterAFastReverseTheCarViewSwingsBackBehindOnceTheCarRollsForwards) {
  SceneObject* car = NearestCar(hero->transform.Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  // Out on the open street east of the avenue, with room to back up.
  const Vec3 start = missions::FirstWheelsCarSpot() + Vec3(100, 0.3f, 0);
  const Quat east = LookRotation(Vec3(1, 0, 0));
  c.SetPositionAndRotation(start, east);
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(start, east, true);
  driver.Wait(1);
  ASSERT_TRUE(BoardAtTheDriversSide(*car));
  driver.Wait(1);
  auto along = [&] {
    Vec3 look = Normalize(Vec3(Cam().transform.Forward().x, 0, Cam().transform.Forward().z));
    return Dot(look, Normalize(Vec3(c.Forward().x, 0, c.Forward().z)));
  };
  ASSERT_GT(along(), 0.9f) << "behind the car on entry";

  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return along() < -0.9f; }, 8)) << "the view turns to look down the reverse";
  driver.SetKey(Key::S, false);
  play::ShotIfAsked(driver, "camera_game_reversing");

  // The brake, then a crawl forwards on a feathered throttle.
  constexpr float kCrawlKmh = 10;
  float fastest = 0;
  const bool behind = driver.WaitUntil(
      [&] {
        const float kmh = ForwardSpeed(*car) * 3.6f;
        driver.SetKey(Key::W, kmh < kCrawlKmh);
        if (kmh > 0) fastest = std::max(fastest, kmh);
        return kmh > 2 && along() > 0.9f;
      },
      8);
  driver.SetKey(Key::W, false);
  play::ShotIfAsked(driver, "camera_game_forwards_again");
  EXPECT_TRUE(behind) << "the view swings back behind the car rolling forwards";
  EXPECT_LT(fastest, 18) << "at a crawl, under the speed at which the view follows the travel";
}

TEST_F(PlayCameraGame, DecliningTheReviveCirclesTheDeadViewLookingDownAndTheRespawnStandsBehindTheHero) {
  // The debug kill key ends the hero where he stands; the revive offer stops the game.
  driver.SetKey(Key::KeypadMinus, true);
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("NoReviveButton"); }, 3));
  std::string why;
  ASSERT_TRUE(driver.Tap("NoReviveButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::Dead; }, 3));
  driver.Wait(1.2f);  // past the switch's blend
  EXPECT_NEAR(-Elevation(), 50, 1.5f) << "looking down 50 degrees";
  float y0 = Yaw();
  driver.Wait(1);
  EXPECT_NEAR(std::remainder(Yaw() - y0, 2 * kPi), 0.5f, 0.05f) << "circling at 0.5 radians a second";
  play::ShotIfAsked(driver, "camera_game_dead");

  // After the respawn the view is behind him again, over the on-foot controls.
  ASSERT_TRUE(driver.WaitUntil([&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::ThirdPerson; }, 20));
  driver.Wait(2);
  hero = &PlayerInteractionsManager::Instance()->CurrentPlayer()->Owner();
  Vec3 rel = Cam().transform.Position() - hero->transform.Position();
  EXPECT_LT(Dot(rel, hero->transform.Forward()), -1.0f) << "behind the hero";
  EXPECT_GT(rel.y, 0.5f);
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Character);
  EXPECT_TRUE(Shows("MoveStick")) << "the on-foot sub-panel";
}

// A glider steers by the view, and for its first second the fly view sits behind him: stepping off high up with a
// side key held, the view and his heading chased each other a whole turn round him in that second.
TEST_F(PlayCameraGame, SteppingOffHighUpWithASideKeyHeldTheGlideViewNeverSpinsRoundHim) {
  driver.Wait(1);
  hero->transform.SetPosition(hero->transform.Position() + Vec3(0, 40, 0));
  driver.SetKey(Key::D, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::Fly; }, 3));
  float turned = 0, last = Yaw();
  for (int frame = 0; frame < 60; ++frame) {
    driver.Step();
    turned += std::fabs(Math::WrapPi(Yaw() - last));
    last = Yaw();
  }
  driver.SetKey(Key::D, false);
  EXPECT_LT(turned, kPi) << "the view turned " << turned * kRad2Deg << " degrees in the glide's first second";
}

TEST_F(PlayCameraGame, FallingFromHighUpGlidesUnderTheFlyViewAndTheLandingDipHoldsWhilePaused) {
  driver.Wait(4);  // the landing dip plays only once the scene has run a while
  // High over the street, as if he had stepped off a tall roof.
  hero->transform.SetPosition(hero->transform.Position() + Vec3(0, 30, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::Fly; }, 3))
      << "falling past 10 units a second hands the view to the fly camera";
  driver.Wait(0.5f);
  EXPECT_LT(Elevation(), -10) << "tilted down the path";
  play::ShotIfAsked(driver, "camera_game_glide");
  Fall* dip = rig->Owner().Get<Fall>();
  ASSERT_NE(dip, nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return rig->GetCurrentCameraMode()->Type() == Modes::Type::ThirdPerson; }, 8))
      << "the on-foot view returns on landing";
  ASSERT_TRUE(driver.WaitUntil([&] { return dip->Playing(); }, 0.5f)) << "the landing dips the view";
  std::string why;
  ASSERT_TRUE(driver.Tap("PauseButton", &why)) << why;
  driver.Step(2);
  ASSERT_EQ(Time::Scale(), 0);
  Vec3 held = Cam().transform.Position();
  Vec3 heldLook = Cam().transform.Forward();
  driver.Step(30);
  EXPECT_LT(Distance(Cam().transform.Position(), held), 1e-4f) << "paused, the dip does not drift the view";
  EXPECT_LT(Distance(Cam().transform.Forward(), heldLook), 1e-4f);
  EXPECT_TRUE(IsFinite(held));
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

using PlayCameraDemo = play::CameraDemoScene;

TEST_F(PlayCameraDemo, MenuButtonsSwitchModesAndTheDeadViewCirclesLookingDown) {
  auto kind = [&] { return rig->GetCurrentCameraMode()->Type(); };
  EXPECT_EQ(kind(), Modes::Type::ThirdPerson);
  struct Case {
    const char* button;
    Modes::Type mode;
  } cases[] = {{"ModeRTS", Modes::Type::RTS},   {"ModeRPG", Modes::Type::RPG}, {"ModeOrbit", Modes::Type::Orbit},
               {"ModeFPS", Modes::Type::FPS},   {"ModeDebug", Modes::Type::Debug},
               {"ModeThirdPerson", Modes::Type::ThirdPerson}, {"ModeDead", Modes::Type::Dead}};
  for (const Case& c : cases) {
    std::string why;
    ASSERT_TRUE(driver.Tap(c.button, &why)) << why;
    driver.Wait(0.6f);
    EXPECT_EQ(kind(), c.mode) << c.button;
    Vec3 p = rig->Camera().transform.Position();
    EXPECT_TRUE(IsFinite(p)) << c.button;
    if (c.mode == Modes::Type::FPS) {
      // The eye stands at head height from the mode's parameter file, not at the hero's feet.
      driver.Wait(1);  // past the switch's blend
      EXPECT_NEAR(rig->Camera().transform.Position().y - hero->transform.Position().y, 1.6f, 0.05f);
      play::ShotIfAsked(driver, "camera_demo_fps");
    }
  }
  driver.Wait(1.5f);  // past the switch's blend
  auto yaw = [&] {
    Vec3 f = rig->Camera().transform.Forward();
    return std::atan2(f.x, f.z);
  };
  Vec3 f = rig->Camera().transform.Forward();
  EXPECT_NEAR(-std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg, 50, 1.5f);
  float y0 = yaw();
  driver.Wait(1);
  EXPECT_NEAR(std::remainder(yaw() - y0, 2 * kPi), 0.5f, 0.05f) << "0.5 radians a second";
  play::ShotIfAsked(driver, "camera_demo_dead");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayCameraDemo, PlayersAreSwitchedSpawnedAndRemovedTheAimLockHoldsAndTheCustomPresetFeedsTheStrategyView) {
  Human* first = hero->Get<Human>();
  Human* second = other->Get<Human>();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(rig->CameraTarget.Get(), hero);
  EXPECT_FALSE(first->Remote);
  EXPECT_TRUE(second->Remote) << "only the chosen one takes the player's input";
  auto tap = [&](const char* what) {
    std::string why;
    EXPECT_TRUE(driver.Tap(what, &why)) << why;
    driver.Wait(1.2f);
    EXPECT_TRUE(IsFinite(rig->Camera().transform.Position())) << what;
  };

  tap("SelectPlayer1");
  EXPECT_EQ(rig->CameraTarget.Get(), other);
  EXPECT_TRUE(first->Remote);
  EXPECT_FALSE(second->Remote);
  EXPECT_LT(Distance(rig->Camera().transform.Position(), other->transform.Position()), 8) << "the view went over";
  tap("SelectNone");
  EXPECT_TRUE(first->Remote && second->Remote);
  EXPECT_EQ(rig->CameraTarget.Get(), other) << "the view stays where it was";
  tap("SelectPlayer0");
  EXPECT_EQ(rig->CameraTarget.Get(), hero);

  tap("Spawn");
  SceneObject* spawned = rig->CameraTarget.Get();
  ASSERT_NE(spawned, nullptr);
  EXPECT_NE(spawned, hero);
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson);
  Ref<SceneObject> spawnedRef(spawned);
  tap("Despawn");
  EXPECT_FALSE(spawnedRef) << "removed";
  EXPECT_EQ(rig->CameraTarget.Get(), hero);

  // The aim lock holds the aim input until it is tapped again.
  auto aiming = [] { return InputManager::Instance().GetInput<bool>(InputType::Aim, false); };
  tap("AlwaysAim");
  EXPECT_TRUE(aiming()) << "aimed without a finger on the screen";
  tap("AlwaysAim");
  EXPECT_FALSE(aiming());

  // The Custom preset: the strategy view, fed only by what outside code pushes.
  tap("ModeCustom");
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::RTS);
  EXPECT_EQ(InputManager::Instance().GetInputPresetCurrent()->PresetType(), InputPreset::Custom);
  play::ShotIfAsked(driver, "camera_demo_custom");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// The debug windows of the demo carry the tuning window of the view in use: it follows the mode buttons, and only
// the current view's parameters are offered.
TEST_F(PlayCameraDemo, TheDebugWindowsShowTheTuningWindowOfTheViewInUse) {
  DebugGui* windows = Engine::Current().FindModule<DebugGui>();
  ASSERT_NE(windows, nullptr);
  Press(driver, Key::F1);
  ASSERT_TRUE(windows->Visible()) << "F1 shows the debug windows";
  auto offered = [&](Modes::Type kind) {
    Config* c = rig->GetCameraModeByType(kind).Configuration();
    return c && c->enableLiveGUI && c->Owner().ActiveInHierarchy();
  };
  EXPECT_TRUE(offered(Modes::Type::ThirdPerson));
  std::string why;
  ASSERT_TRUE(driver.Tap("ModeRTS", &why)) << why;
  driver.Wait(0.5f);
  EXPECT_TRUE(offered(Modes::Type::RTS));
  EXPECT_FALSE(offered(Modes::Type::ThirdPerson)) << "a view not in use offers no window";
  ASSERT_TRUE(driver.Tap("ModeThirdPerson", &why)) << why;
  driver.Wait(0.5f);
  // It opens clear of every button, the swipe inset's among them, and the help box gives it its place.
  Config* tuning = rig->GetCameraModeByType(Modes::Type::ThirdPerson).Configuration();
  ASSERT_TRUE(tuning);
  // The window is placed from the top of the screen, the widgets from the bottom.
  const float screenHeight = static_cast<float>(Ui::Current()->ScreenSize().y);
  const Rect window{tuning->WindowPos.x, screenHeight - tuning->WindowPos.y - tuning->WindowSize.y,
                    tuning->WindowSize.x, tuning->WindowSize.y};
  for (Button* b : SceneObject::FindAllOfType<Button>()) {
    auto w = Ui::Current()->FindWidget(b->Owner().name);
    if (w && b->Owner().ActiveInHierarchy()) {
      EXPECT_TRUE(window.Intersect(w->screenRect).Empty()) << b->Owner().name << " is under the tuning window";
    }
  }
  EXPECT_FALSE(play::OnScreen("HelpText")) << "the help box gives the window its place";
  int drawn = windows->FramesDrawn();
  std::string path = ::testing::TempDir() + "/camera_demo_tuning.png";
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) path = std::string(dir) + "/camera_demo_tuning.png";
  ASSERT_TRUE(driver.Shot(path));
  EXPECT_GT(windows->FramesDrawn(), drawn) << "the windows were drawn with the picture";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Tab holds the cursor for mouse-look and Escape frees it, as the demo's help box says; choosing a strategy view
// frees it and the third-person view holds it again.
TEST_F(PlayCameraDemo, TabLocksTheCursorForMouseLookAndEscapeFreesIt) {
  driver.Wait(0.3f);  // settled a little longer than the others
  Input& in = *Input::Current();
  auto yaw = [&] {
    Vec3 f = rig->Camera().transform.Forward();
    return std::atan2(f.x, f.z);
  };
  auto press = [&](Key k) {
    driver.SetKey(k, true);
    driver.Step();
    driver.SetKey(k, false);
    driver.Step();
  };
  /// The mouse moved sideways over a few frames; how far the view turned.
  auto mouseTurn = [&] {
    float before = yaw();
    for (int i = 0; i < 10; ++i) {
      InputEvent e;
      e.kind = InputEvent::Kind::MouseMove;
      e.position = in.MousePosition();
      e.delta = {20, 0};
      in.Inject(e);
      driver.Step();
    }
    return std::fabs(std::remainder(yaw() - before, 2 * kPi));
  };
  EXPECT_TRUE(in.CursorCaptured()) << "the third-person view starts with the cursor held";
  press(Key::Escape);
  EXPECT_FALSE(in.CursorCaptured());
  EXPECT_FALSE(CursorLocking::IsLocked);
  EXPECT_LT(mouseTurn(), 1e-3f) << "a free cursor does not turn the view";
  press(Key::Tab);
  EXPECT_TRUE(in.CursorCaptured());
  EXPECT_TRUE(CursorLocking::IsLocked);
  EXPECT_GT(mouseTurn(), 0.05f) << "a held cursor looks around";
  std::string why;
  ASSERT_TRUE(driver.Tap("ModeRTS", &why)) << why;
  driver.Step(2);
  EXPECT_FALSE(in.CursorCaptured()) << "the strategy view needs the pointer";
  ASSERT_TRUE(driver.Tap("ModeThirdPerson", &why)) << why;
  driver.Step(2);
  EXPECT_TRUE(in.CursorCaptured());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The demo's "Marks" button shows the views' debug aids: a marker on the point looked at and, once a dead zone is
// set (as in the tuning window), its ring over the follow point. Pressed again, both go.
TEST_F(PlayCameraDemo, TheMarksButtonShowsTheLookAtMarkerAndTheDeadZoneRing) {
  auto& view = static_cast<ThirdPersonCameraMode&>(rig->GetCameraModeByType(Modes::Type::ThirdPerson));
  std::string why;
  ASSERT_TRUE(driver.Tap("DebugMarks", &why)) << why;
  driver.Step(2);
  SceneObject* marker = view.TargetDummy();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->ActiveInHierarchy());
  EXPECT_LT(Distance(marker->transform.Position(), view.CameraTargetPoint()), 0.05f);
  EXPECT_EQ(view.DebugRing() ? view.DebugRing()->ActiveInHierarchy() : false, false) << "no dead zone, no ring";
  view.Configuration()->SetVector2("Default", "DeadZone", Vec2(1.5f, 1));
  driver.Wait(0.5f);
  ASSERT_NE(view.DebugRing(), nullptr);
  EXPECT_TRUE(view.DebugRing()->ActiveInHierarchy());
  EXPECT_LT(Distance(view.DebugRing()->transform.Position(), view.FollowPoint() + Vec3(0, 2, 0)), 0.1f);
  play::ShotIfAsked(driver, "camera_demo_marks");
  ASSERT_TRUE(driver.Tap("DebugMarks", &why)) << why;
  driver.Step(2);
  EXPECT_FALSE(marker->ActiveSelf());
  EXPECT_FALSE(view.DebugRing()->ActiveSelf());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// On a touch screen the demo presets read the touch layer: a finger dragged over the orbit view pans it. Where the
// mouse looks round they read the keys and the mouse, and the same finger leaves the orbit view where it was.
TEST(PlayCameraDemoTouch, AFingerDraggedOverTheOrbitViewPansItOnlyWhereTheMouseIsAFinger) {
  for (bool touch : {true, false}) {
    RegisterScenes();
    GameDriver driver{{.scene = "CameraDemo", .touch = touch}};
    CameraManager* rig = play::BootTheCameraDemo(driver);
    ASSERT_NE(rig, nullptr);
    std::string why;
    ASSERT_TRUE(driver.Tap("ModeOrbit", &why)) << why;
    driver.Wait(1.5f);  // past the switch's blend
    const Vec3 before = rig->Camera().transform.Position();
    Vec2 p{640, 250};
    driver.Touch(3, InputEvent::Kind::FingerDown, p);
    driver.Step();
    for (int i = 0; i < 20; ++i) {
      p.x += 12;
      driver.Touch(3, InputEvent::Kind::FingerMove, p);
      driver.Step();
    }
    driver.Touch(3, InputEvent::Kind::FingerUp, p);
    driver.Wait(0.5f);
    const float moved = Distance(rig->Camera().transform.Position(), before);
    if (touch)
      EXPECT_GT(moved, 0.5f) << "the drag pans the view";
    else
      EXPECT_LT(moved, 0.05f) << "a finger is not the mouse's pan";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

// Where the mouse is a finger on the touch layer, the keys still walk him: W held while the mouse drags the look
// panel moves and turns at once in the first-person view. The mouse's button is the finger's, and fires nothing.
TEST(PlayCameraDemoTouch, WHeldWhileTheMouseDragsTheLookPanelWalksAndTurnsAtOnce) {
  RegisterScenes();
  GameDriver driver{{.scene = "CameraDemo", .touch = true}};
  CameraManager* rig = play::BootTheCameraDemo(driver);
  ASSERT_NE(rig, nullptr);
  std::string why;
  ASSERT_TRUE(driver.Tap("ModeFPS", &why)) << why;
  driver.Wait(1.5f);
  InputManager& slots = InputManager::Instance();
  Input& in = *Input::Current();
  driver.SetKey(Key::W, true);
  Vec2 p{900, 300};
  in.InjectMouse(InputEvent::Kind::MouseDown, p);
  driver.Step();
  bool walked = true, turned = false, fired = false;
  for (int i = 0; i < 20; ++i) {
    p.x += 10;
    in.InjectMouse(InputEvent::Kind::MouseMove, p);
    driver.Step();
    walked = walked && slots.GetInput<Vec2>(InputType::Move, Vec2(0)).y > 0.5f;
    turned = turned || slots.GetInput<Vec2>(InputType::Rotate, Vec2(0)).x > 0;
    fired = fired || slots.GetInput<bool>(InputType::Fire, false);
  }
  in.InjectMouse(InputEvent::Kind::MouseUp, p);
  driver.SetKey(Key::W, false);
  driver.Step(2);
  EXPECT_TRUE(walked) << "W walks him all the while";
  EXPECT_TRUE(turned) << "while the mouse drags the look panel";
  EXPECT_FALSE(fired) << "the mouse's button is the finger's";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// S turns him round to walk at the view, which stays put, also once the player has turned it: the swing back behind
// him waits while he walks that way (else the two chase each other round and he spins on the spot), then comes.
TEST_F(PlayCameraGame, HoldingSWalksHimAtTheViewWithoutSpinningAndTheViewSwingsBehindHimWhenHeStops) {
  DragLookPad({4, 0}, 10);
  driver.Wait(0.2f);
  const float yaw = Yaw();
  const Vec3 from = hero->transform.Position();
  float drift = 0;
  driver.SetKey(Key::S, true);
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step();
    drift = std::max(drift, std::fabs(Math::WrapPi(Yaw() - yaw)));
  }
  driver.SetKey(Key::S, false);
  Vec3 walked = hero->transform.Position() - from, view = Cam().transform.Forward();
  walked.y = view.y = 0;
  EXPECT_GT(Length(walked), 5.0f) << "he walks on, not round on the spot";
  EXPECT_LT(Dot(Normalize(walked), Normalize(view)), -0.9f) << "towards the view";
  EXPECT_LT(drift, 0.1f) << "which holds its heading while he does";
  Vec3 facing = hero->transform.Forward();
  EXPECT_LT(std::fabs(Math::WrapPi(std::atan2(facing.x, facing.z) - yaw - kPi)), 0.35f) << "he faces it";
  driver.Wait(3);
  facing = hero->transform.Forward();
  EXPECT_LT(std::fabs(Math::WrapPi(Yaw() - std::atan2(facing.x, facing.z))), 0.15f)
      << "standing, the view has swung round behind him";
}

// The view turned on the look pad, he walks off across it or aslant before it swings back: the keys steer him by the
// view, so a swing round behind him would turn his heading with it, and the two chased each other round, the view
// spinning about him at a turn every second. The view only follows his sideways walk at its own pace; once he lets
// go of the keys it swings back behind him.
TEST_F(PlayCameraGame, WalkingOffAcrossATurnedViewNeverSpinsItRoundHimAndItSwingsBackOnceHeStops) {
  constexpr float kMostPerFrame = 5 * kDeg2Rad;  // the follow of a sideways run turns it about a degree a frame
  constexpr float kMostTurned = 2 * kPi;         // in the three seconds held
  struct Case {
    const char* how;
    std::vector<Key> keys;
  };
  const Case cases[] = {{"left", {Key::A}}, {"right", {Key::D}}, {"ahead and right", {Key::W, Key::D}}};
  for (const Case& c : cases) {
    DragLookPad({10, 0}, 24);
    for (Key k : c.keys) driver.SetKey(k, true);
    float most = 0, turned = 0, last = Yaw();
    for (int frame = 0; frame < 3 * 60; ++frame) {
      driver.Step();
      const float step = std::fabs(Math::WrapPi(Yaw() - last));
      most = std::max(most, step);
      turned += step;
      last = Yaw();
    }
    for (Key k : c.keys) driver.SetKey(k, false);
    EXPECT_LT(most, kMostPerFrame) << c.how << ": the view turned " << most * kRad2Deg << " degrees in a frame";
    EXPECT_LT(turned, kMostTurned) << c.how << ": the view turned " << turned * kRad2Deg << " degrees in all";
    driver.Wait(2.5f);
    const Vec3 f = hero->transform.Forward();
    EXPECT_LT(std::fabs(Math::WrapPi(Yaw() - std::atan2(f.x, f.z))), 0.15f) << c.how << ": back behind him";
  }
}

}  // namespace
}  // namespace bay

