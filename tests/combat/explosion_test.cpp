/*
 * Sets off pooled blasts among boxes, ragdoll limbs and cars, then measures the health and
 * velocity they are left with. The fixture builds one template with a range of 10 m, and each test
 * takes a copy from the pool and calls Init on it. Init deals the damage at once, so health is
 * read right after it, while velocities are read one physics step later. Bodies are placed and
 * stepped once before the blast. Damage falls in a straight line from the maximum at the centre to
 * nothing at the range, measured to the nearest face of a box.
 */
#include "combat/explosions/explosion.h"
#include "combat_fixture.h"
#include "content/layers.h"
#include "population/npc/body_part_damage_reciever.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class ExplosionTest : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    SceneObject& t = SceneObject::CreateTemplate("Blast");
    auto& e = t.Add<Explosion>();
    e.ExplosionRange = 10;
    e.MaxDamage = 100;
    e.MaxForce = 100;
    // Only colliders on this layer give shelter. The target boxes are not put on it, so they do
    // not shield one another.
    e.ExplosionBlockerLayerMask = LayerMask::Of(layers::kSimpleStaticObject);
    blastTemplate = &e;
  }
  // Taking the blast from the pool does not set it off. Tests can still change its fields before
  // they call Init.
  Explosion& TakeBlast(const Vec3& at) {
    return *PoolManager::Instance().GetFromPool(*blastTemplate, at, kQuatIdentity);
  }
  /// A loose ragdoll limb of the given mass, resting in the air.
  Rigidbody& Limb(const char* name, const Vec3& at, float mass) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    o.Add<BoxCollider>(Vec3(0.3f));
    auto& body = o.Add<Rigidbody>(mass);
    // Without gravity, whatever velocity a limb shows after the step comes from the blast.
    body.SetUseGravity(false);
    o.Add<RagdollMark>();
    return body;
  }
  Explosion* blastTemplate = nullptr;
};

TEST_F(ExplosionTest, DamageFallsOffWithDistanceToTheBoundsAndSparesBlockedAndIgnored) {
  // Boxes 1 m wide: their near faces lie at the listed distances from the blast at the origin.
  HitEntity& touching = Target("Touching", {0.3f, 0, 0}, Vec3(1));
  HitEntity& mid = Target("Mid", {0, 0, 5.5f}, Vec3(1));
  HitEntity& far = Target("Far", {0, 0, -10}, Vec3(1));
  HitEntity& outside = Target("Outside", {12, 0, 0}, Vec3(1));
  HitEntity& sheltered = Target("Sheltered", {-6.5f, 0, 0}, Vec3(1));
  SceneObject& wall = SceneObject::Create("Wall");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPosition({-3, 0, 0});
  wall.Add<BoxCollider>(Vec3(0.5f, 4, 4));
  SceneObject& shooter = SceneObject::Create("Shooter");
  shooter.transform.SetPosition({0, 0, 3});
  HitEntity& own = Target("OwnPart", {0, 0, 3}, Vec3(1));
  own.Owner().SetParent(&shooter);
  Steps(1);

  SceneObject* ignore[] = {&shooter};
  Explosion& blast = TakeBlast(kVec3Zero);
  // The owner of the blast is not spared by being its owner: mid loses 50 like anyone else at 5 m.
  // Only the ignore list protects.
  blast.Init(&mid, ignore);
  struct Case {
    HitEntity* e;
    float health;
  };
  // Touching contains the origin, so its distance is 0 and it takes all 100. Mid's face is at 5 m
  // (50 lost), far's at 9.5 m (5 lost) and outside's at 11.5 m, beyond the range. Sheltered at 6 m
  // would lose 40 without the wall, and own at 2.5 m would lose 75 if ignoring the shooter did not
  // cover its children.
  const Case cases[] = {{&touching, 0}, {&mid, 50}, {&far, 95}, {&outside, 100}, {&sheltered, 100}, {&own, 100}};
  for (const Case& c : cases) EXPECT_NEAR(c.e->Health.Current, c.health, 0.01f) << c.e->Owner().name;
  EXPECT_TRUE(touching.IsDead());
  EXPECT_EQ(mid.LastDamageType, DamageType::Explosion);
  EXPECT_EQ(far.LastHitOwner.Get(), &mid);
  EXPECT_NEAR(far.LastHitVector.z, -1, 1e-4f);
  EXPECT_FALSE(blast.Owner().ActiveSelf());  // back in its pool
}

TEST_F(ExplosionTest, APersonsPartsInReachCountOnceForThePerson) {
  // The body's own box lies out of reach; two of its parts lie 3 m off, on either side of the blast.
  HitEntity& body = Target("Body", {0, 0, 20});
  for (float x : {3.0f, -3.0f}) {
    SceneObject& limb = SceneObject::Create("Limb", &body.Owner());
    limb.transform.SetPosition({x, 0, 0});
    limb.Add<BoxCollider>(Vec3(0.3f));
    // Both limbs pass their damage to the same entity. Counted one by one they would take 143 from
    // a health of 100 and kill it.
    limb.Add<BodyPartDamageReciever>().RerouteEntity = &body;
  }
  Steps(1);
  TakeBlast(kVec3Zero).Init(nullptr);
  // Near faces at 2.85 m: 100 × (1 − 0.285), once.
  EXPECT_NEAR(body.Health.Current, 100 - 71.5f, 0.01f);
}

// The masses of 5 and 4 lie on either side of the least mass that is pushed. Away is heavy enough
// but out of reach, so it tests distance alone.
TEST_F(ExplosionTest, PushesRagdollLimbsHeavyEnoughAndInReach) {
  Rigidbody& heavy = Limb("Heavy", {0, 0, 3.15f}, 5);
  Rigidbody& light = Limb("Light", {0, 0, -3.15f}, 4);
  Rigidbody& away = Limb("Away", {0, 0, 15}, 10);
  Steps(1);
  TakeBlast(kVec3Zero).Init(nullptr);
  Steps(1);
  // Near face at 3 m: impulse 100 × (1 - 0.3) × 5 (the ragdoll factor) on 5 kg.
  EXPECT_NEAR(heavy.Velocity().z, 100 * 0.7f * 5 / 5, 1.5f);
  EXPECT_NEAR(Length(light.Velocity()), 0, 1e-4f);
  EXPECT_NEAR(Length(away.Velocity()), 0, 1e-4f);
}

TEST_F(ExplosionTest, OnlyAThrowingBlastLiftsAndSpinsAVehicleAndNoFasterThanItMayTurn) {
  for (bool throwing : {false, true}) {
    SceneObject& car = SceneObject::Create("Car");
    car.transform.SetPosition({3, 0, 0});
    car.Add<BoxCollider>(Vec3(2, 1.4f, 4.5f));
    auto& body = car.Add<Rigidbody>(1500.0f);
    body.SetUseGravity(false);
    auto& vehicle = car.Add<DrivableVehicle>();
    auto& status = car.Add<VehicleStatus>();
    status.Initialization(true);
    status.Health.Setup(10000, 10000);
    status.rootDrivableVehicle = vehicle;
    Steps(1);
    Explosion& blast = TakeBlast(kVec3Zero);
    // Set before Init, which sets off the blast, and in both passes, since the second may get the
    // same pooled copy back.
    blast.ChangeHumanOnRagdoll = throwing;
    blast.Init(nullptr, 10, 10, 4000);
    Steps(1);
    if (!throwing) {
      EXPECT_LT(Length(body.Velocity()), 1e-3f) << "a blast that does not throw leaves the car where it stands";
      EXPECT_LT(status.Health.Current, 10000) << "though it is hurt";
    } else {
      EXPECT_GT(body.Velocity().y, 0.5f) << "lifted";
      EXPECT_GT(body.Velocity().x, 0.5f) << "and pushed away from the blast";
      EXPECT_GT(Length(body.AngularVelocity()), 1.0f) << "and spun";
      EXPECT_LE(Length(body.AngularVelocity()), body.MaxAngularVelocity() + 1e-3f);
    }
    // Removed before the next pass, or the second blast would meet two cars in the same place.
    SceneObject::DestroyImmediate(car);
  }
}

// The near face is at 16 m. A range of 20 leaves a fifth of 300, which is 60 damage, while the
// template's own range of 10 would not reach it. The second blast can only hurt the target if the
// passed range was kept.
TEST_F(ExplosionTest, PassedValuesStickForTheNextUseOfThePooledBlast) {
  HitEntity& target = Target("Target", {0, 0, 16.5f}, Vec3(1));
  Steps(1);
  TakeBlast(kVec3Zero).Init(nullptr, 300, 20, 50, {});
  EXPECT_NEAR(target.Health.Current, 100 - 300 * 0.2f, 0.01f);
  // Back to full health, so that the second blast is measured from 100 again.
  target.Initialization(true);
  Explosion& again = TakeBlast(kVec3Zero);
  again.Init(nullptr);
  EXPECT_EQ(again.MaxDamage, 300);
  EXPECT_EQ(again.ExplosionRange, 20);
  EXPECT_EQ(again.MaxForce, 50);
  EXPECT_NEAR(target.Health.Current, 100 - 300 * 0.2f, 0.01f);
}

}  // namespace
}  // namespace bay
