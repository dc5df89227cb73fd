// The hero's basic moves on the city's pavement, from the keys alone: a run, a crouch that lowers his capsule, a
// sprint that spends stamina by the second, and a jump that costs stamina and no health; and a body that a knock
// left spinning neither turns him by itself nor holds him to one facing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "play/play_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/motor/animation_controller.h"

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

/// Degrees between two directions on the ground.
float YawBetween(Vec3 a, Vec3 b) {
  a.y = b.y = 0;
  return std::acos(std::clamp(Dot(Normalize(a), Normalize(b)), -1.0f, 1.0f)) * kRad2Deg;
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

}  // namespace
}  // namespace bay
