// Knock-downs of the hero by contacts and by being moved too fast.

#include "player/player_fixture.h"

namespace bay {

using KnockDown = PlayerScene;

namespace {
Collision Contact(SceneObject& other, const Vec3& relativeVelocity, const Vec3& normal) {
  Collision c;
  c.object = &other;
  c.collider = other.Get<Collider>();
  c.relativeVelocity = relativeVelocity;
  c.contacts.push_back({Vec3(0, 1, 0), normal, 0, nullptr, c.collider});
  return c;
}
}  // namespace

TEST_F(KnockDown, ContactsKnockDownAboveTheThresholdAndTwiceAsEasilyFromBehind) {
  struct Case {
    const char* name;
    Vec3 velocity;  ///< Other minus own; the hero faces +z.
    int layer;
    bool down;
  };
  // Threshold 10 + 8: a head-on 9 does nothing, the same 9 from behind counts 18 and knocks down.
  const Case cases[] = {
      {"head-on 9", {0, 0, -9}, layers::kDefault, false},
      {"head-on 19", {0, 0, -19}, layers::kDefault, true},
      {"from behind 9", {0, 0, 9}, layers::kDefault, true},
      {"small prop 30", {0, 0, -30}, layers::kSmallDynamic, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SpawnHero();
    Run(0.2f);
    SceneObject& other = StaticBox("Other", Vec3(0, 1, 3), Vec3(1), c.layer);
    Vec3 normal = Normalize(c.velocity);
    float health = player->Health.Current;
    player->OnCollisionEnter(Contact(other, c.velocity, normal));
    EXPECT_EQ(player->CurrentRagdoll() != nullptr, c.down);
    EXPECT_EQ(player->Health.Current < health, c.down);
  }
}

TEST_F(KnockDown, ImmunityAndTheFirstSecondsGuardAgainstSpeedKnockDowns) {
  SpawnHero();
  Run(0.1f);
  // Moved 30 m in a second, just after enabling: the speed check is still waiting.
  player->Owner().transform.SetPosition(Vec3(30, 0, 0));
  player->VelocityCheck(1);
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
  Run(2.5f);
  player->SetRDCollInvul(true);
  player->Owner().transform.SetPosition(Vec3(60, 0, 0));
  player->VelocityCheck(1);
  EXPECT_EQ(player->CurrentRagdoll(), nullptr) << "immune";
  player->SetRDCollInvul(false);
  Run(0.1f);
  player->Owner().transform.SetPosition(Vec3(90, 0, 0));
  player->VelocityCheck(1);
  EXPECT_NE(player->CurrentRagdoll(), nullptr) << "30 m/s is above 22";
}

TEST_F(KnockDown, RagdollTakesTheCappedLastHitAsItsStartVelocity) {
  SpawnHero();
  Run(0.2f);
  player->LastDamage = 100;
  player->LastHitVector = Vec3(1, 0, 0);
  ASSERT_NE(player->ReplaceOnRagdoll(true, false), nullptr);
  EXPECT_FLOAT_EQ(player->LastDamage, 35);
  EXPECT_NEAR(player->VelocityDamage().x, 7, 1e-5f);
  Rigidbody* hips = player->CurrentRagdoll()->transform.FindDeep("hips")->Owner().Get<Rigidbody>();
  ASSERT_NE(hips, nullptr);
  EXPECT_NEAR(hips->Velocity().x, 7, 1e-4f);
}

}  // namespace bay
