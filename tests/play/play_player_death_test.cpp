// Drowning, the revive offer, the swim on after it and the respawn at the nearest port, the hero driven by input.

#include "platform/core/log.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "player/player_fixture.h"
#include "runtime/hub/game_manager.h"

namespace bay {

using PlayPlayer = PlayerScene;

// Takes one hero through two drownings: the first ends with the reward that refills him, the
// second with the decline, which kills him and brings him back at a port.
TEST_F(PlayPlayer, DrownsStopsTimeAtTheReviveOfferAndAfterADeclineStandsAtTheNearestPort) {
  GameManager::ResetScene();
  DeepSea();
  SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  PlayerDieManager& die = SceneObject::Create("PlayerDieManager").Add<PlayerDieManager>();
  SceneObject& farPort = SceneObject::Create("FarPort");
  farPort.transform.SetPosition(Vec3(-80, 0, 0));
  SceneObject& nearPort = SceneObject::Create("NearPort");
  nearPort.transform.SetPosition(Vec3(90, 0, 10));
  // The farther port stands first in the list, so simply taking the first entry would fail the
  // position check at the end.
  die.Ports = {&farPort, &nearPort};
  SceneObject& hospital = SceneObject::Create("Hospital");
  hospital.transform.SetPosition(Vec3(-40, 0, -40));
  die.HospitalRessurectPoint = &hospital;

  SpawnHero(Vec3(150, -2.2f, 0));
  ASSERT_TRUE(RunUntil(2, [&] { return player->IsSwiming; }));
  // Seeded low so the swim runs out quickly; from here on only the stick moves the hero.
  player->Stamina.Set(1);
  // At about 10 a second, 40 lasts through the one measured second and leaves some 30, about 3 s
  // more, inside the 5 s wait for the offer.
  player->Health.Set(40);
  VirtualInput::SetAxis("Vertical", 1);
  ASSERT_TRUE(RunUntil(3, [&] { return player->IsDrowning; })) << "stamina gone: drowning";
  float health = player->Health.Current;
  Run(1);
  EXPECT_NEAR(health - player->Health.Current, player->DamagePerDrow, 0.5f) << "10 per second";
  ASSERT_TRUE(RunUntil(5, [] { return Time::Scale() == 0; })) << "time stops at the revive offer";
  EXPECT_TRUE(GameManager::playerDeathRewardedPanel);
  EXPECT_FALSE(player->Dead);
  Vec3 frozen = Pos();
  // The stick is still held forward, so an unchanged position shows that the stopped time holds
  // him, not a lack of input.
  Run(1);
  EXPECT_EQ(Pos(), frozen) << "nothing moves while the offer is open";

  GameManager::GiveRewardPlayerHealth();  // the revive button's reward
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  EXPECT_FLOAT_EQ(player->Health.Max, 800);
  // A second of running time after the refill shows that no drowning damage goes on: health must
  // still be full.
  Run(1);
  EXPECT_FALSE(player->IsDrowning) << "revived with his breath back, he swims on";
  EXPECT_FLOAT_EQ(player->Health.Current, 800);

  player->Stamina.Set(0);
  // About 1.5 s of drowning brings the second offer.
  player->Health.Set(15);
  ASSERT_TRUE(RunUntil(5, [] { return Time::Scale() == 0; }));
  GameManager::ShowPlayerHealthInterstatialVideo();  // the decline button
  EXPECT_TRUE(player->Dead);
  double declinedAt = Time::Now();
  ASSERT_TRUE(RunUntil(6, [&] { return !player->Dead; }));
  EXPECT_NEAR(Time::Now() - declinedAt, 3.2, 0.3) << "about 3 s after the decline";
  // Let go before the settling second, or he would walk out of the half metre allowed around the
  // port.
  VirtualInput::SetAxis("Vertical", 0);
  Run(1);
  EXPECT_LT(Length(Vec3(Pos().x, 0, Pos().z) - Vec3(90, 0, 10)), 0.5f) << "the nearest port";
  EXPECT_NEAR(Pos().y, 0, 0.1f) << "standing on the ground";
  EXPECT_FALSE(player->IsSwiming);
  EXPECT_TRUE(motor->AnimOnGround);
  EXPECT_FLOAT_EQ(player->Health.Current, 800);
  VirtualInput::SetAxis("Vertical", 1);
  Vec3 before = Pos();
  Run(1);
  EXPECT_GT(Length(Pos() - before), 1.0f) << "walks on after the respawn";
}

}  // namespace bay
