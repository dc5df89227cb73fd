/*
 * Checks that a hit on one part of a body counts for the whole body. The fixture builds box-shaped
 * people with a trigger sphere as head; a shot along the head's line reports the part as
 * HitEntity, and the part's OnHit passes the damage on to its RerouteEntity, multiplied by its
 * factor. The tests that shoot let one step pass after the bodies are made. The last test repeats
 * the check on copies of the real passer template.
 */
#include "population/npc/body_part_damage_reciever.h"

#include "../combat/combat_fixture.h"
#include "combat/weapons/ranged_weapon.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "content/population/city_population.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"

namespace bay {
namespace {

class BodyParts : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    ApplyContentLayers();
    SceneObject::Create("Factions").Add<FactionsManager>();
    targets->ShootingLayerMask = static_cast<int32_t>(layers::kShotMask);
    shooter = &Target("Shooter", Vec3(0, 0.9f, -3));
    shooter->Owner().layer = layers::kCharacter;
    shooter->faction = Faction::Gang;
  }
  /// A person-sized box on the characters' layer whose head, a query-only sphere inside the box, counts four times.
  HitEntity& Person(const char* name, const Vec3& feet, bool withHead = true) {
    HitEntity& body = Target(name, feet + Vec3(0, 0.9f, 0));
    body.Owner().layer = layers::kCharacter;
    body.faction = Faction::Civilian;
    // Enough health for several hits on one body: the three damage cases take 90 in all, and a
    // dead body would no longer count as an enemy.
    body.Health.Setup(1000, 1000);
    // The offset is taken from the box's centre at 0.9 m, so the head sits 1.6 m above the feet
    // and spans 1.48 to 1.72, below the box's top at 1.8.
    if (withHead) heads.push_back(&Part(body, Vec3(0, 0.7f, 0), 4));
    return body;
  }
  BodyPartDamageReciever& Part(HitEntity& body, const Vec3& local, float factor) {
    SceneObject& o = SceneObject::Create("Head", &body.Owner());
    o.layer = layers::kHitProxy;
    o.transform.SetLocalPosition(local);
    o.Add<SphereCollider>(0.12f).SetTrigger(true);
    auto& part = o.Add<BodyPartDamageReciever>();
    part.RerouteEntity = &body;
    part.DamageCounter = factor;
    return part;
  }
  HitEntity* shooter = nullptr;
  // Holds heads in the order they were made. A person built without one adds nothing, so an index
  // here is not the number of the person.
  std::vector<BodyPartDamageReciever*> heads;
};

// A blow of 10 costs the body 40 as a bullet or an explosion, but stays 10 as melee. The damage
// type and the attacker reach the body unchanged. Owning accepts a part or a whole body and gives
// the body for both.
TEST_F(BodyParts, AHitOnAPartReachesItsBodyTimesTheFactorExceptMelee) {
  HitEntity& body = Person("Walker", Vec3(0, 0, 5));
  const float partHealth = heads[0]->Health.Current;
  struct Case {
    DamageType type;
    float lost;
  } cases[] = {{DamageType::MeleeHit, 10}, {DamageType::Bullet, 40}, {DamageType::Explosion, 40}};
  for (const Case& c : cases) {
    float before = body.Health.Current;
    heads[0]->OnHit(c.type, shooter, 10, Vec3(1, 2, 3), Vec3(0, 0, 1), 0);
    EXPECT_FLOAT_EQ(before - body.Health.Current, c.lost) << static_cast<int>(c.type);
    EXPECT_EQ(body.LastDamageType, c.type);
    EXPECT_EQ(body.LastHitOwner.Get(), shooter);
  }
  EXPECT_FLOAT_EQ(heads[0]->Health.Current, partHealth);  // the part itself never loses health
  EXPECT_EQ(BodyPartDamageReciever::Owning(heads[0]), &body);
  EXPECT_EQ(BodyPartDamageReciever::Owning(&body), &body);
}

TEST_F(BodyParts, ShotsStrikeTheBodyThroughThePartTheyCross) {
  HitEntity& body = Person("Walker", Vec3(0, 0, 5));
  HitEntity& headless = Person("Headless", Vec3(3, 0, 5), false);
  // This head begins at z 5.38 on the same line as Headless, only 0.68 m past his near face, so
  // depth alone cannot tell whose part it is.
  Person("Behind", Vec3(3, 0, 5.5f));
  Steps(1);
  struct Case {
    const char* what;
    Vec3 from;
    const HitEntity* entity;
    float hitZ;
  } cases[] = {
      // The box's near face is at z 4.7, the head sphere's at 4.88.
      {"head", Vec3(0, 1.6f, 0), heads[0], 4.88f},
      {"chest: no part on the line, the box takes it", Vec3(0, 1.2f, 0), &body, 4.7f},
      {"graze beside the head", Vec3(0.25f, 1.6f, 0), &body, 4.7f},
      // Within a body's depth past the box lies another person's head: it is not this body's part.
      {"head of someone behind", Vec3(3, 1.6f, 0), &headless, 4.7f},
  };
  for (const Case& c : cases) {
    const CastResult& r = targets->ShootFromAt(shooter, c.from, Vec3(0, 0, 1), 50);
    EXPECT_EQ(r.HitEntity.Get(), c.entity) << c.what;
    EXPECT_EQ(r.TargetType, TargetType::Enemy) << c.what;
    EXPECT_NEAR(r.HitPosition.z, c.hitZ, 0.01f) << c.what;
  }
  // A dead body's head is no target, and the shooter's own head and box do not even stop his round.
  body.Dead = true;
  EXPECT_EQ(targets->ShootFromAt(shooter, Vec3(0, 1.6f, 0), Vec3(0, 0, 1), 50).TargetType, TargetType::Default);
  Part(*shooter, Vec3(0, 0.7f, 0), 4);
  Steps(1);
  // The ray runs from z -6 to z -1: through the shooter at z -3, but well short of the walker.
  // None can therefore only mean that his own head and box were passed over.
  const CastResult& self = targets->ShootFromAt(shooter, Vec3(0, 1.6f, -6), Vec3(0, 0, 1), 5);
  EXPECT_EQ(self.TargetType, TargetType::None);
  EXPECT_FALSE(self.TargetObject);
}

// The gun hangs under the head, so the nearest entity above it is the part; the owner has to be
// followed on from there to the body.
TEST_F(BodyParts, AWeaponHeldInAPartBelongsToTheBody) {
  HitEntity& body = Person("Holder", Vec3(0, 0, 5));
  SceneObject& gun = SceneObject::Create("Gun", &heads[0]->Owner());
  auto& weapon = gun.Add<RangedWeapon>();
  weapon.Init();
  EXPECT_EQ(weapon.WeaponOwner(), &body);
}

TEST_F(BodyParts, PartsAreQueryOnlyAndMeetNoBody) {
  HitEntity& body = Person("Walker", Vec3(0, 0, 5), false);
  BodyPartDamageReciever& raised = Part(body, Vec3(0, 1.2f, 0), 1);  // sticks out above the box's top at 1.8
  SceneObject& ball = SceneObject::Create("Ball");
  // The part's centre is at y 2.1 and its top at 2.22, and the ball starts at 2.6. A solid part
  // would stop the ball at y 2.32, not at 1.9.
  ball.transform.SetPosition(raised.GetTransform().Position() + Vec3(0, 0.5f, 0));
  ball.Add<SphereCollider>(0.1f);
  ball.Add<Rigidbody>(1);
  Steps(25);
  // The ball fell through the part (on a layer of its own) onto the box's top.
  EXPECT_NEAR(ball.transform.Position().y, 1.8f + 0.1f, 0.05f);
  EXPECT_FLOAT_EQ(body.Health.Current, 1000);
}

TEST_F(BodyParts, EachPasserByCopyIsStruckThroughItsOwnHeadAndLimbs) {
  SceneObject& npc = population::BuildNpcTemplate("Civilian1");
  SceneObject& a = Instantiate(npc, Vec3(0, 0, 5), kQuatIdentity);
  SceneObject& b = Instantiate(npc, Vec3(4, 0, 5), kQuatIdentity);
  for (SceneObject* copy : {&a, &b}) {
    std::vector<BodyPartDamageReciever*> parts;
    copy->GetAllInChildren<BodyPartDamageReciever>(parts, true);
    ASSERT_EQ(parts.size(), 11u) << "head, chest, hips, four arm and four leg parts";
    for (BodyPartDamageReciever* part : parts) {
      // Each copy's parts have to point to that copy's own status. A link still leading to the
      // template would send the damage there, and neither passer would be hurt.
      EXPECT_EQ(part->RerouteEntity.Get(), copy->Get<HumanoidStatusNPC>());
      EXPECT_EQ(part->Owner().layer, layers::kHitProxy);
      EXPECT_TRUE(part->MainCollider && part->MainCollider->IsTrigger());
    }
  }
  Steps(1);
  HumanoidStatusNPC& status = *a.Get<HumanoidStatusNPC>();
  status.Initialization(true);
  // The aim is taken from the copy's real head, so the test does not depend on the template's
  // proportions.
  Transform* head = a.transform.FindDeep("head");
  ASSERT_TRUE(head);
  const Vec3 aim = head->Position() + Vec3(0, 0.1f, 0);
  const CastResult& r = targets->ShootFromAt(shooter, Vec3(aim.x, aim.y, 0), Vec3(0, 0, 1), 50);
  auto* part = dynamic_cast<BodyPartDamageReciever*>(r.HitEntity.Get());
  ASSERT_TRUE(part) << "the shot crosses the root capsule into the head";
  EXPECT_EQ(part->RerouteEntity.Get(), &status);
  EXPECT_EQ(r.TargetType, TargetType::Enemy);
  // The cast only finds the target; the damage comes from this separate call, where 20 times the
  // head's factor of 4 makes 80.
  part->OnHit(DamageType::Bullet, shooter, 20, r.HitPosition, Vec3(0, 0, 1), 0);
  EXPECT_FLOAT_EQ(status.Health.Current, status.Health.Max - 80) << "a head shot counts four times";
}

}  // namespace
}  // namespace bay
