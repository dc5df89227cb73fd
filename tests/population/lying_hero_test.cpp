// The hero's lying body as a target.

#include "player/player_fixture.h"
#include "missions/events/game_event_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/hub/game_manager.h"

namespace bay {

using LyingHero = PlayerScene;

// Both tests knock the hero down with ReplaceOnRagdoll, then strike single bones of the lying body
// and read the outcome on the standing player object. Damage therefore has to travel from a bone's
// receiver through the shared RagdollStatus to the hero's own Health, which starts out equal to
// the ragdoll's.
TEST_F(LyingHero, ShotsOnTheKnockedDownHeroCostHisHealthTheHeadFiveTimesAndCarsNothing) {
  SpawnHero();
  Run(0.2f);
  SceneObject* lying = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(lying, nullptr);
  RagdollStatus* status = lying->Get<RagdollStatus>();
  ASSERT_NE(status, nullptr);
  EXPECT_FLOAT_EQ(status->Health.Current, player->Health.Current);
  EXPECT_FLOAT_EQ(status->canNotWakeUpSpeed, RagdollStatus::CanNotWakeUpSpeedPlayer);
  RagdollDamageReciever* head = lying->transform.FindDeep("head")->Owner().Get<RagdollDamageReciever>();
  RagdollDamageReciever* shin = lying->transform.FindDeep("shin.L")->Owner().Get<RagdollDamageReciever>();
  ASSERT_TRUE(head && shin && head->RdStatus && shin->RdStatus);

  float before = player->Health.Current;
  shin->OnHit(DamageType::Bullet, nullptr, 10, Vec3(0), Vec3(1, 0, 0), 0);
  EXPECT_FLOAT_EQ(before - player->Health.Current, 10);
  // Read afresh so the shin's 10 is not counted again: the same hit of 10 on the head must cost 10
  // * 5 = 50.
  before = player->Health.Current;
  head->OnHit(DamageType::Bullet, nullptr, 10, Vec3(0), Vec3(1, 0, 0), 0);
  EXPECT_FLOAT_EQ(before - player->Health.Current, 50);

  // A car striking his body is the car's own knock-down, never a second harm through the bones.
  SceneObject& car = StaticBox("Car", Vec3(0, 1, 3), Vec3(1), layers::kBigDynamic);
  // Filled in by hand and passed straight to the shin, so no physics step has to bring the car, at
  // z = 3 and moving at 12 along -z, into contact.
  Collision hit;
  hit.collider = car.Get<Collider>();
  hit.relativeVelocity = Vec3(0, 0, -12);
  hit.contacts.push_back({Vec3(0), Vec3(0, 0, -1), 0, nullptr, hit.collider});
  before = player->Health.Current;
  shin->OnCollisionEnter(hit);
  EXPECT_FLOAT_EQ(player->Health.Current, before);
}

TEST_F(LyingHero, ADeathOnTheGroundIsTheHerosOwnTwoStageDeath) {
  GameManager::ResetScene();
  SceneObject::Create("Events").Add<GameEventManager>();
  SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  SpawnHero();
  Run(0.2f);
  SceneObject* lying = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(lying, nullptr);
  RagdollDamageReciever* chest = lying->transform.FindDeep("chest")->Owner().Get<RagdollDamageReciever>();
  ASSERT_NE(chest, nullptr);
  // One point more than he has left, so this single hit empties his health.
  chest->OnHit(DamageType::Bullet, nullptr, player->Health.Current + 1, Vec3(0), Vec3(1, 0, 0), 0);
  EXPECT_TRUE(lying->Get<RagdollStatus>()->Dead);
  EXPECT_TRUE(GameManager::playerDeathRewardedPanel) << "the revive offer opens, as for any death of his";
  EXPECT_EQ(Time::Scale(), 0);
  // The death left the global time scale at 0, which would freeze whatever test runs next.
  Time::SetScale(1);
  GameManager::ResetScene();
}

}  // namespace bay
