// The hero's basic moves on the city's pavement, from the keys alone: a run, a crouch that lowers his capsule, a
// sprint that spends stamina by the second, and a jump that costs stamina and no health and sets him down with his
// feet on the ground; a body that a knock left spinning neither turns him by itself nor holds him to one facing; and
// a held key that takes him where it points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"
#include "play/city_spots.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/sensors/surface_sensor.h"
#include "player/character/player.h"

namespace bay {
namespace {

using AnimState = AnimationController::AnimState;
using PlayPlayerMoves = play::HeroInTheCity;

TEST_F(PlayPlayerMoves, RunsCrouchesSprintsAndJumpsOnTheCityPavement) {
  AnimationController& motor = *hero->animController;
  Transform& body = hero->GetTransform();
  play::TapAwayWhatHoldsTheGame(driver);

  const Vec3 from = body.Position();
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Distance(body.Position(), from), 2.0f) << "the stick runs him along the pavement";
  driver.Wait(0.5f);

  driver.SetKey(Key::C, true);
  driver.Wait(1);
  EXPECT_EQ(motor.CurAnimState(), AnimState::Crouch);
  EXPECT_NEAR(motor.Capsule()->Height(), 1.2f, 0.01f) << "crouching lowers the capsule";
  driver.SetKey(Key::C, false);
  driver.Wait(1);
  EXPECT_NEAR(motor.Capsule()->Height(), 2.0f, 0.01f) << "and standing gives it back";

  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1);
  const float before = hero->Stamina.Current;
  driver.Wait(2);
  EXPECT_EQ(hero->CurrentMoveState(), Player::MoveState::Sprint);
  EXPECT_NEAR(before - hero->Stamina.Current, 2 * hero->StaminaPerSprint, 0.05f) << "a sprint costs by the second";
  driver.SetKey(Key::LeftShift, false);
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);

  const float health = hero->Health.Current, stamina = hero->Stamina.Current;
  const int knocks = hero->KnockDowns();
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !motor.AnimOnGround; }, 1)) << "the jump leaves the ground";
  driver.SetKey(Key::Space, false);
  EXPECT_EQ(motor.CurAnimState(), AnimState::Jump);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround; }, 3)) << "and lands";
  EXPECT_NEAR(hero->Stamina.Current, stamina - hero->StaminaPerJump, 0.05f) << "for the jump's stamina";
  EXPECT_FLOAT_EQ(hero->Health.Current, health) << "and no health on the flat";
  EXPECT_EQ(hero->KnockDowns(), knocks);
}

// A jump on the run lands on the run: the stick still held, he keeps going from the touch-down on rather than
// standing through a landing clip first.
TEST_F(PlayPlayerMoves, ARunningJumpLandsRunning) {
  AnimationController& motor = *hero->animController;
  Transform& body = hero->GetTransform();
  play::TapAwayWhatHoldsTheGame(driver);
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !motor.AnimOnGround; }, 1)) << "the jump leaves the ground";
  driver.SetKey(Key::Space, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround; }, 3)) << "and lands";
  const Vec3 landed = body.Position();
  driver.Wait(0.3f);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Distance(body.Position(), landed), 1.0f) << "running on from the touch-down";
}

// A standing jump comes down onto the pavement: the sensor meets the ground a little before the feet do, and the
// body goes on down to it at once rather than hovering there and sinking at a crawl, with the feet where they stood.
// Facing a wall, which holds him at his height for the step-up, he comes down all the same.
TEST_F(PlayPlayerMoves, AStandingJumpSetsHimDownOnThePavementInTheOpenAndFacingAWall) {
  AnimationController& motor = *hero->animController;
  const Rigidbody& body = *motor.Body();
  const SurfaceSensor& sensor = *hero->Sensor();
  SceneObject* feet[] = {hero->Owner().FindDeep("foot.L"), hero->Owner().FindDeep("foot.R")};
  ASSERT_TRUE(feet[0] && feet[1]);
  auto lowerFoot = [&] { return std::min(feet[0]->transform.Position().y, feet[1]->transform.Position().y); };
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(1);
  const float stood = lowerFoot() - sensor.CurrGroundSurfaceHeight();
  Vec3 facade, normal;
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(body.Position(), &facade, &normal, &roof));

  for (const bool facingTheWall : {false, true}) {
    SCOPED_TRACE(facingTheWall ? "facing a wall" : "in the open");
    if (facingTheWall) {
      // As the game's teleport puts him: a little over the ground, half a metre from the wall.
      interactions->TeleportPlayerToPosition(Vec3(facade.x, body.Position().y + 0.3f, facade.z) + normal * 0.6f,
                                             LookRotation(-normal, kVec3Up));
      driver.Wait(1.5f);
    }
    ASSERT_NEAR(body.Position().y, sensor.CurrGroundSurfaceHeight(), 0.005f) << "he stands on the ground";
    driver.SetKey(Key::Space, true);
    ASSERT_TRUE(driver.WaitUntil([&] { return !motor.AnimOnGround; }, 1)) << "the jump leaves the ground";
    driver.SetKey(Key::Space, false);
    ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround; }, 3)) << "and lands";
    driver.Wait(0.2f);
    EXPECT_NEAR(body.Position().y, sensor.CurrGroundSurfaceHeight(), 0.01f) << "the body is down on the ground";
    EXPECT_NEAR(lowerFoot() - sensor.CurrGroundSurfaceHeight(), stood, 0.015f) << "and so are his feet";
    driver.Wait(0.5f);
  }
}

/// Degrees between two directions on the ground.
float YawBetween(Vec3 a, Vec3 b) {
  a.y = b.y = 0;
  return std::acos(std::clamp(Dot(Normalize(a), Normalize(b)), -1.0f, 1.0f)) * kRad2Deg;
}

// Standing still, forward or back, he answers at once: the physics step that reads the key (the one that gives the
// motor its forward amount) already moves him, at the pace the walk opens with, rather than waiting for the root
// motion of the evaluation after it. Let go, he stands in the next step.
TEST_F(PlayPlayerMoves, ForwardOrBackMovesHimInTheStepThatReadsTheKey) {
  Transform& body = hero->GetTransform();
  const AnimationController& motor = *hero->animController;
  play::TapAwayWhatHoldsTheGame(driver);
  auto moved = [&](Vec3 from) { return Length(Vec3(body.Position().x - from.x, 0, body.Position().z - from.z)); };
  // S last: it turns him to face the view, after which W would point to one side of him as much as ahead.
  for (Key key : {Key::W, Key::W, Key::S}) {
    SCOPED_TRACE(static_cast<int>(key));
    driver.Wait(1.01f);  // a different phase of the steps against the frames each time
    const Vec3 from = body.Position();
    driver.SetKey(key, true);
    int frames = 0;
    while (frames < 10 && std::fabs(motor.GetForwardAmount()) < 0.01f) {
      driver.Step();
      ++frames;
    }
    ASSERT_GT(std::fabs(motor.GetForwardAmount()), 0.01f) << "the key reaches the motor";
    EXPECT_GT(moved(from), 0.01f) << "in the step that read it";
    driver.Wait(0.3f);
    driver.SetKey(key, false);
    driver.Step(2);
    const Vec3 let = body.Position();
    driver.Wait(0.2f);
    EXPECT_LT(moved(let), 0.01f) << "let go, he stands at once";
  }
}

/// A key pressed from a stand or a run, and where it points in the view: degrees to its right.
struct TurnCase {
  const char* name;
  std::vector<Key> running;  ///< Held for a second first; released as the key goes down.
  std::vector<Key> keys;
  float bearing;
};

// A key to his side or behind him turns him and runs him on at once: within a quarter of a second he goes the way it
// points near his full running pace, from a stand and from a run, straight back too. (Turning on the spot at the
// general rate, he made a fifth of his pace and went 40 to 70 degrees off in that time.)
TEST_F(PlayPlayerMoves, AKeyToHisSideOrBackTurnsAndRunsHimWithinAQuarterSecond) {
  constexpr float kSettle = 0.15f, kWindow = 0.1f;  // seconds after the key: the pace is measured over the window
  Transform& body = hero->GetTransform();
  SceneObject* view = SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(view, nullptr);
  play::TapAwayWhatHoldsTheGame(driver);
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };

  driver.SetKey(Key::W, true);
  driver.Wait(1);
  const Vec3 runFrom = body.Position();
  driver.Wait(0.5f);
  const float pace = Length(flat(body.Position() - runFrom)) / 0.5f;
  driver.SetKey(Key::W, false);
  ASSERT_GT(pace, 3.0f) << "his run";

  const TurnCase cases[] = {{"A from a stand", {}, {Key::A}, -90},
                            {"D from a stand", {}, {Key::D}, 90},
                            {"S from a run", {Key::W}, {Key::S}, 180},
                            {"A from a run", {Key::W}, {Key::A}, -90},
                            {"SD from a run", {Key::W}, {Key::S, Key::D}, 135}};
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    driver.Wait(0.6f);
    for (Key k : c.running) driver.SetKey(k, true);
    if (!c.running.empty()) driver.Wait(1);
    for (Key k : c.running) driver.SetKey(k, false);
    for (Key k : c.keys) driver.SetKey(k, true);
    driver.Wait(kSettle);
    const Vec3 from = body.Position();
    driver.Wait(kWindow);
    const Vec3 went = flat(body.Position() - from);
    for (Key k : c.keys) driver.SetKey(k, false);
    const Vec3 f = Normalize(flat(view->transform.Forward()));
    const float b = glm::radians(c.bearing);
    const Vec3 way = f * std::cos(b) + Vec3(f.z, 0, -f.x) * std::sin(b);
    EXPECT_GT(Length(went) / kWindow, 0.7f * pace) << "near his running pace";
    EXPECT_LT(YawBetween(went, way), 30.0f) << "the way the key points";
  }
}

// A glancing knock against a facade in flight leaves the upright body spinning about its own axis (a couple of
// turns a second, which the light angular drag hardly slows). Standing, he must keep his facing; on A and D he must
// turn to the side pressed and walk off that way, whichever way the spin runs.
TEST_F(PlayPlayerMoves, ASpinAKnockLeftInHisBodyNeitherTurnsHimNorHoldsHimToOneFacing) {
  Transform& t = hero->GetTransform();
  Rigidbody* body = hero->Owner().Get<Rigidbody>();
  SceneObject* view = SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(view, nullptr);
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);

  const Vec3 facing = t.Forward();
  body->SetAngularVelocity(Vec3(0, 6, 0));
  driver.Wait(1);
  EXPECT_LT(YawBetween(t.Forward(), facing), 10.0f) << "standing, he keeps his facing";

  struct Case {
    Key key;
    float side;  ///< +1: the view's right, -1: its left.
    float spin;
  };
  for (const Case& c : {Case{Key::A, -1, 6}, Case{Key::A, -1, -6}, Case{Key::D, 1, 6}, Case{Key::D, 1, -6}}) {
    SCOPED_TRACE(fmt::format("key {} spin {}", static_cast<int>(c.key), c.spin));
    driver.Wait(0.5f);
    body->SetAngularVelocity(Vec3(0, c.spin, 0));
    const Vec3 from = t.Position();
    const Vec3 side = view->transform.Right() * c.side;
    driver.SetKey(c.key, true);
    driver.Wait(1.2f);
    const Vec3 to = t.Position();
    const float off = YawBetween(t.Forward(), side);
    driver.SetKey(c.key, false);
    // The view swings round behind him as he goes, so he ends up to one side of where it first pointed.
    EXPECT_LT(off, 60.0f) << "he turns to the side pressed";
    EXPECT_GT(Distance(to, from), 1.5f) << "and walks off";
  }
}

/// A key combination held from the spawn, and the way it points in the view: x to its right, y along it.
struct HeldKeys {
  const char* name;
  std::vector<Key> keys;
  Vec2 stick;
  bool straight;  ///< The view holds still, so the way is one line; a sideways run makes the view yaw along.
};

class PlayPlayerHeldKeys : public play::HeroInTheCity, public ::testing::WithParamInterface<HeldKeys> {};

// Held from the spawn, the keys take him the way they point in the view. Summed over every frame, his travel across
// his own facing stays well under a metre, his facing keeps up with the way as the view yaws along a sideways run,
// and when the view holds still he keeps to the one line.
TEST_P(PlayPlayerHeldKeys, TakeHimTheWayTheyPointWithoutDriftingSideways) {
  constexpr float kHold = 8, kSettle = 1;  // seconds
  Transform& body = hero->GetTransform();
  SceneObject* view = SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(view, nullptr);
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);
  play::TapAwayWhatHoldsTheGame(driver);

  const HeldKeys& held = GetParam();
  const Vec2 stick = Normalize(held.stick);
  auto across = [](Vec3 step, Vec3 way) { return Dot(step, Vec3(way.z, 0, -way.x)); };
  for (Key k : held.keys) driver.SetKey(k, true);
  Vec3 at = body.Position();
  float along = 0, offWay = 0, offFacing = 0, widestOffWay = 0, widestOffFacing = 0, widestLag = 0;
  for (const float start = Time::Now(); Time::Now() - start < kHold;) {
    Vec3 f = view->transform.Forward(), facing = body.Forward();
    f.y = facing.y = 0;
    f = Normalize(f);
    facing = Normalize(facing);
    const Vec3 way = Vec3(f.z, 0, -f.x) * stick.x + f * stick.y;
    driver.Step();
    Vec3 step = body.Position() - at;
    at = body.Position();
    step.y = 0;
    along += Dot(step, way);
    offWay += across(step, way);
    offFacing += across(step, facing);
    widestOffWay = std::max(widestOffWay, std::fabs(offWay));
    widestOffFacing = std::max(widestOffFacing, std::fabs(offFacing));
    if (Time::Now() - start > kSettle) widestLag = std::max(widestLag, YawBetween(facing, way));
  }
  for (Key k : held.keys) driver.SetKey(k, false);
  EXPECT_GT(along, 3 * kHold) << "he runs the way the keys point";
  EXPECT_LT(widestOffFacing, 0.5f) << "straight ahead of himself";
  EXPECT_LT(widestLag, 10.0f) << "facing the way they point";
  if (held.straight) {
    EXPECT_LT(widestOffWay, 0.5f) << "and keeps to the line";
  }
}

INSTANTIATE_TEST_SUITE_P(FromTheSpawn, PlayPlayerHeldKeys,
                         ::testing::Values(HeldKeys{"W", {Key::W}, {0, 1}, true},
                                           HeldKeys{"ShiftW", {Key::LeftShift, Key::W}, {0, 1}, true},
                                           HeldKeys{"WD", {Key::W, Key::D}, {1, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bay
