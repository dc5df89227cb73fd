// The homing missile: it climbs to its first way point with its collider off, then chases its target or its aim
// point, and a shot at the open sky bursts where it was aimed instead of hanging there.

#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "combat/projectiles/projectile.h"
#include "player/damage/hit_entity.h"

namespace bay {
namespace {

class HomingProjectileTest : public PhysicsFixture {
 protected:
  // Gives a missile ready for Init with its collider still disabled; the missile has to enable it
  // itself.
  HomingProjectile& Missile(const Vec3& at) {
    SceneObject& o = SceneObject::Create("Missile");
    o.transform.SetPosition(at);
    o.Add<SphereCollider>(0.15f).SetEnabled(false);
    o.Add<Rigidbody>(2.0f).SetUseGravity(false);
    auto& m = o.Add<HomingProjectile>();
    m.Speed = 20;
    // Relative to the launch point: a missile started at (0, 1, 0) climbs to (0, 3, 3) first.
    m.FirstPoint = Vec3(0, 2, 3);
    return m;
  }
  // Returns the number of steps taken before the condition held, 0 if it held from the start, or
  // -1 if the limit ran out. The condition is tested before each step and not after the last, so
  // one that comes true on the very last step still gives -1.
  int StepsUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Steps(1);
    }
    return -1;
  }
};

TEST_F(HomingProjectileTest, ClimbsWithItsColliderOffThenArmsAndChasesTheTarget) {
  HomingProjectile& missile = Missile(Vec3(0, 1, 0));
  SceneObject& t = SceneObject::Create("Target");
  t.transform.SetPosition(Vec3(0, 0, 30));
  auto& target = t.Add<HitEntity>();
  missile.Init(&target, nullptr, Projectile::kKeep, 40, DamageType::Explosion, 0);
  EXPECT_TRUE(missile.homingToFirstPos);
  Steps(2);
  EXPECT_FALSE(missile.sphereCollider->Enabled()) << "off while it leaves the launcher";
  ASSERT_GE(StepsUntil([&] { return missile.homingToTarget; }, 100), 0) << "reaches its first way point";
  // At 20 m/s and 0.02 s a step the missile moves 0.4 m at a time, so it can be up to about a step
  // away from the point when the state changes.
  EXPECT_NEAR(Distance(missile.GetTransform().Position(), Vec3(0, 3, 3)), 0, 0.6f);
  EXPECT_TRUE(missile.sphereCollider->Enabled()) << "armed from there on";
  t.transform.SetPosition(Vec3(10, 0, 30));  // the target moves: the chase follows it
  // The result is not needed: if the limit runs out, the distance check below fails.
  StepsUntil([&] { return Distance(missile.GetTransform().Position(), t.transform.Position()) < 1; }, 200);
  EXPECT_LT(Distance(missile.GetTransform().Position(), t.transform.Position()), 1.0f);
  EXPECT_FLOAT_EQ(missile.ProjectileDamage, 40);
}

TEST_F(HomingProjectileTest, ATargetTakenAwayMidFlightLeavesItFlyingToWhereItWas) {
  HomingProjectile& missile = Missile(Vec3(0, 1, 0));
  SceneObject& t = SceneObject::Create("Target");
  t.transform.SetPosition(Vec3(0, 0, 30));
  auto& target = t.Add<HitEntity>();
  missile.Init(&target, nullptr, Projectile::kKeep, 40, DamageType::Explosion, 0);
  ASSERT_GE(StepsUntil([&] { return missile.homingToTarget; }, 100), 0);
  Steps(5);
  // Read while the target is still in place, because its transform gives the parking spot
  // afterwards. The offset is included since the missile aims at that point of the body and not at
  // its origin.
  const Vec3 aimedAt = t.transform.Position() + target.NPCShootVectorOffset();
  // Pooled: switched off and parked far away.
  t.SetActive(false);
  t.transform.SetPosition(Vec3(0, -500, 0));
  Steps(3);
  EXPECT_FALSE(missile.haveTarget) << "the chase ends";
  EXPECT_LT(missile.GetTransform().Position().y, 20) << "not off after the parked body";
  EXPECT_LT(Distance(missile.endPosition, aimedAt), 1.5f) << "it goes on to where the target was";
}

// Init is given a point instead of an entity, so havePosition is the flag that shows whether the
// flight is still on. The path is about 44 m, some 110 steps at 0.4 m each, well within the limit
// of 400.
TEST_F(HomingProjectileTest, AShotAtTheSkyBurstsAtItsAimPoint) {
  HomingProjectile& missile = Missile(Vec3(0, 1, 0));
  missile.Init(Vec3(0, 20, 40), nullptr, Projectile::kKeep, 40, DamageType::Explosion, 0);
  ASSERT_GE(StepsUntil([&] { return !missile.havePosition; }, 400), 0) << "gets there";
  EXPECT_FALSE(missile.homingToTarget) << "and is spent, not left hanging in the air";
  EXPECT_FALSE(missile.sphereCollider->Enabled());
}

// The wall is 0.2 m thick and the missile 0.3 m across, together 0.5 m. At 0.9 m a step it can be
// in front of the wall on one step and behind it on the next without ever overlapping it, so the
// path between steps has to be tested too.
TEST_F(HomingProjectileTest, AFastMissileBurstsOnAThinWallInItsPathInsteadOfPassingThrough) {
  HomingProjectile& missile = Missile(Vec3(0, 1, 0));
  missile.Speed = 45;  // the mech's: 0.9 m a step, more than the wall and the missile together
  SceneObject& wall = SceneObject::Create("Wall");
  wall.transform.SetPosition({0, 3, 12.45f});
  wall.Add<BoxCollider>(Vec3(6, 6, 0.2f));
  // The aim point lies far behind the wall, so only the wall can stop the missile near z = 12.
  missile.Init(Vec3(0, 3, 30), nullptr, Projectile::kKeep, 40, DamageType::Explosion, 0);
  float farthest = 0;
  for (int i = 0; i < 120 && missile.Owner().ActiveSelf() && missile.havePosition; ++i) {
    Steps(1);
    // The greatest depth of the whole flight is kept, so a missile that slipped through and was
    // stopped later would still be noticed. The wall's rear face is at 12.55.
    farthest = std::max(farthest, missile.GetTransform().Position().z);
  }
  EXPECT_LT(farthest, 12.6f) << "never beyond the wall";
  EXPECT_FALSE(missile.havePosition) << "spent at the wall";
}

}  // namespace
}  // namespace bay
