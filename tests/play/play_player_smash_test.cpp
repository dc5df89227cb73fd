// Blows in the city: the hero's punch and the robot suit's smash (the suit given and put on from the shop), keys only.

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "play/play_support.h"
#include "platform/ui/image.h"
#include "player/aiming/target_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "population/npc/base_status_npc.h"

namespace bay {
namespace {

using PlayPlayerSmash = play::HeroInTheCity;

// Suited up as the robot and put beside a passer-by, the punch key with a passer-by ahead (nobody of his own kind) smashes: the two-armed swing, whose
// blast knocks the passer-by down and hurts him while the robot keeps his health.
TEST_F(PlayPlayerSmash, TheRobotsPunchAtAPasserByIsASmashThatKnocksHimDown) {
  ASSERT_NE(play::WearTheRobotSuit(driver), nullptr) << "the shop sells the robot suit";
  HumanoidStatusNPC* passerBy = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] {
    for (HumanoidStatusNPC* n : SceneObject::FindAllOfType<HumanoidStatusNPC>())
      if (n->Owner().ActiveInHierarchy() && !n->Dead && n->faction == Faction::Civilian) passerBy = n;
    return passerBy != nullptr;
  }, 15));
  Ref<HumanoidStatusNPC> watched(*passerBy);
  const float hisHealth = passerBy->Health.Current;
  Transform& t = passerBy->GetTransform();
  const Vec3 at = t.Position() + t.Right() * 1.8f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(0, 0.3f, 0), LookRotation(-t.Right()));
  Player* robot = PlayerManager::Instance()->GetPlayer();
  ASSERT_TRUE(robot && robot != hero) << "the robot is in control";
  AnimationController& motor = *robot->animController;
  ASSERT_TRUE(motor.SmashPrefab) << "the robot smashes";
  ASSERT_TRUE(driver.WaitUntil([&] { return Distance(robot->GetTransform().Position(), at) < 0.6f; }, 1))
      << "the game's teleport moves whoever is in control";

  const float robotHealth = robot->Health.Current;
  bool smashed = false;
  driver.SetKey(Key::X, true);
  const bool down = driver.WaitUntil([&] {
    if (Animator* a = motor.MainAnimator.Get()) smashed = smashed || a->GetCurrentStateInfo(1).name == "Smash";
    return !watched || watched->Dead || !watched->Owner().ActiveInHierarchy() || watched->Health.Current < hisHealth;
  }, 4);
  driver.SetKey(Key::X, false);
  EXPECT_TRUE(smashed) << "the two-armed smash, not a punch";
  ASSERT_TRUE(down) << "the blast strikes the passer-by";
  driver.Wait(0.3f);
  EXPECT_TRUE(!watched || !watched->Owner().ActiveInHierarchy() || watched->Dead) << "and knocks him down";
  EXPECT_FLOAT_EQ(robot->Health.Current, robotHealth) << "it spares the robot";
}

using PlayPlayerPunch = play::HeroInTheCity;

// With the rope worn the crosshair shows on foot with bare fists (the rope flies to it). While a punch is thrown it
// goes; once the fists are down again it is back.
TEST_F(PlayPlayerPunch, TheCrosshairHidesWhileAPunchIsThrownAndComesBack) {
  TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets && targets->CrosshairImage);
  hero->animController->useRope = true;
  driver.Wait(0.3f);
  ASSERT_TRUE(targets->CrosshairImage->Enabled()) << "shown on foot";
  driver.SetKey(Key::X, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return !targets->CrosshairImage->Enabled(); }, 1)) << "gone for the punch";
  driver.SetKey(Key::X, false);
  EXPECT_TRUE(driver.WaitUntil([&] { return targets->CrosshairImage->Enabled(); }, 2)) << "back after it";
}

}  // namespace
}  // namespace bay
