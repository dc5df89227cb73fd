// The hero's basic moves on the city's pavement, from the keys alone: a run, a crouch that lowers his capsule, a
// sprint that spends stamina by the second, and a jump that costs stamina and no health.

#include <gtest/gtest.h>

#include "play/play_support.h"
#include "platform/physics/collider.h"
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

}  // namespace
}  // namespace bay
