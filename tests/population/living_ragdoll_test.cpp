/*
 * Exercises a knocked-down NPC: the swap from its upright body to a ragdoll, the harm that ragdoll
 * takes from hits, crashes, blasts and water, and the ways it gets up, dies or returns to the
 * pool. SetUp spawns one walker and replaces it at once, so a test begins with npc as the hidden
 * owner and lying as its ragdoll. Blows land on the ragdoll, while the kill and the crime are
 * counted for the owner, so many checks look at both. Delayed effects, such as a sweep's deaths or
 * a corpse's return, need Steps to advance the scene.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon_name_list.h"
#include "combat/explosions/explosion.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "content/vehicles/car_templates.h"
#include "missions/events/game_event_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/character_water_sensor.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

/// A pooled NPC body whose ragdoll has bodies on four bones (three with receivers, one without), floating with no
/// gravity so that only hits move them.
class LivingRagdolls : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    ApplyContentLayers();
    engine.AddModule(&physics);
    Physics::SetGravity(kVec3Zero);
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Factions").Add<FactionsManager>();
    SceneObject::Create("Events").Add<GameEventManager>();
    SceneObject& ragdoll = SceneObject::CreateTemplate("Ragdoll");
    ragdoll.Add<RagdollStatus>();
    SceneObject& metarig = SceneObject::CreateTemplate("metarig", &ragdoll);
    // Each bone hangs from the one before it, so the four form a single chain: hips at 0.95, then
    // chest, head and forearm 0.3 higher each, at 1.25, 1.55 and 1.85.
    SceneObject* parent = &metarig;
    float y = 0.95f;
    for (const char* name : {"hips", "chest", "head", "forearm.L"}) {
      SceneObject& bone = SceneObject::CreateTemplate(name, parent);
      bone.layer = layers::kSmallDynamic;
      bone.transform.SetLocalPosition({0, parent == &metarig ? y : 0.3f, 0});
      bone.Add<Rigidbody>(5.0f);
      bone.Add<SphereCollider>(0.1f);
      parent = &bone;
    }
    SceneObject& body = SceneObject::CreateTemplate("Walker");
    body.layer = layers::kCharacter;
    auto& status = body.Add<HumanoidStatusNPC>();
    // Kinematic, so that physics cannot carry the upright body away; only the ragdoll's bones move
    // freely.
    body.Add<Rigidbody>(70.0f).SetKinematic(true);
    SceneObject& sensor = SceneObject::CreateTemplate("WaterSensor", &body);
    sensor.layer = layers::kWaterProbe;
    sensor.transform.SetLocalPosition({0, 1.3f, 0});
    sensor.Add<SphereCollider>(0.15f).SetTrigger(true);
    status.WaterSensor = sensor.Add<CharacterWaterSensor>();
    status.faction = Faction::Civilian;
    status.Ragdoll = ragdoll;
    status.RagdollDestroyTime = 5;
    status.Health.Max = status.Health.Current = 100;
    walker = &body;
    npc = pools->GetFromPool(body, {10, 0, 10}, kQuatIdentity)->Get<HumanoidStatusNPC>();
    // The swap happens before any test body runs. If it yields no ragdoll, the assertion ends
    // SetUp before the pointer is used.
    lying = npc->ReplaceOnRagdoll(true);
    ASSERT_NE(lying, nullptr);
    status_ = lying->Get<RagdollStatus>();
  }
  // The scene's bodies and colliders go while the physics module is still registered. The module
  // is a member of this fixture, so it has to leave the engine before the fixture is destroyed.
  void TearDown() override {
    RuntimeFixture::TearDown();
    engine.RemoveModule(&physics);
  }
  // The name must be one of the ragdoll's bones, as the result is dereferenced; Receiver, by
  // contrast, returns null for a bone that takes no hits.
  SceneObject& Bone(const char* name) const { return *lying->FindDeep(name); }
  RagdollDamageReciever* Receiver(const char* name) const { return Bone(name).Get<RagdollDamageReciever>(); }
  Vec3 Velocity(const char* name) const { return Bone(name).Get<Rigidbody>()->Velocity(); }

  PhysicsWorld physics;
  PoolManager* pools = nullptr;
  SceneObject* walker = nullptr;
  HumanoidStatusNPC* npc = nullptr;
  SceneObject* lying = nullptr;
  RagdollStatus* status_ = nullptr;
};

TEST_F(LivingRagdolls, TheMainBonesTakeHitsTheHeadFiveTimesAsHardAndOtherBonesNone) {
  ASSERT_NE(Receiver("head"), nullptr);
  ASSERT_NE(Receiver("hips"), nullptr);
  EXPECT_EQ(Receiver("forearm.L"), nullptr) << "not one of the seven";
  EXPECT_EQ(status_->damageRecievers.size(), 3u);
  struct Case {
    const char* bone;
    float lost;
  };
  // The losses add up on one ragdoll: 10 x 5 on the head, then 10 and 10, which is 70 of its 100,
  // so it is still alive for the last hit.
  for (Case c : {Case{"head", 50}, Case{"chest", 10}, Case{"hips", 10}}) {
    const float before = status_->Health.Current;
    Receiver(c.bone)->OnHit(DamageType::Bullet, nullptr, 10, Vec3(0), Vec3(1, 0, 0), 0);
    EXPECT_FLOAT_EQ(before - status_->Health.Current, c.lost) << c.bone;
  }
}

TEST_F(LivingRagdolls, AShotPushesEveryBoneAndTheStruckOneHarder) {
  // The shot gives each bone 0.75 and the struck chest half as much again, 0.75 x 1.5 = 1.125. The
  // step lets physics apply the push before the velocities are read, and with gravity off nothing
  // else adds to them.
  Receiver("chest")->OnHit(DamageType::Bullet, nullptr, 40, Vec3(0), Vec3(3, 0, 0), 0);
  Steps(1);
  EXPECT_NEAR(Velocity("chest").x, 1.125f, 1e-3f) << "15 / 20 times 1.5";
  EXPECT_NEAR(Velocity("hips").x, 0.75f, 1e-3f);
  EXPECT_NEAR(Velocity("forearm.L").x, 0.75f, 1e-3f) << "every body of the ragdoll";
}

TEST_F(LivingRagdolls, HardImpactsHurtByTheirSpeedSoftOnesAndTheOwnLimbsDoNot) {
  SceneObject& wall = SceneObject::Create("Car");
  wall.layer = layers::kBigDynamic;
  Collider& car = wall.Add<BoxCollider>();
  Collider& ownLimb = *Bone("forearm.L").Get<Collider>();
  struct Case {
    Collider* other;
    float along;  ///< Relative speed along the normal.
    Faction faction;
    float lost;
  };
  // The collisions are built by hand and handed straight to the receiver, so the speed along the
  // normal is exact. 5.9 is too soft to hurt and 8 costs 8; the ragdoll's own forearm costs
  // nothing even at 20, and a receiver of the player's faction ignores the blow that hurts a
  // civilian.
  const Case cases[] = {{&car, 5.9f, Faction::Civilian, 0},    {&car, 8, Faction::Civilian, 8},
                        {&car, -7, Faction::Civilian, -7},     {&ownLimb, 20, Faction::Civilian, 0},
                        {&car, 8, Faction::Player, 0}};
  for (const Case& c : cases) {
    RagdollDamageReciever& hips = *Receiver("hips");
    hips.faction = c.faction;
    Collision hit;
    hit.collider = c.other;
    hit.relativeVelocity = Vec3(0, c.along, 0);
    hit.contacts.push_back({Vec3(0), Vec3(0, 1, 0), 0, nullptr, c.other});
    const float before = status_->Health.Current;
    hips.OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(before - status_->Health.Current, c.lost) << c.along;
  }
}

// A car that runs over a body lying in the road is its driver's blow, as it is to one standing: the hero at the
// wheel is blamed for the hurt, and a run-over that kills is his kill and his crime. Nobody's blow it was before.
TEST_F(LivingRagdolls, ARunOverIsLaidAtTheDoorOfTheStrikingCarsDriver) {
  SceneObject& car = SceneObject::Create("Car");
  auto& vehicle = car.Add<DrivableVehicle>();
  // The collider sits on a child object, so the driver has to be found by going from the struck
  // hull up to the vehicle on its parent.
  SceneObject& hull = SceneObject::Create("Hull", &car);
  hull.layer = layers::kBigDynamic;
  Collider& body = hull.Add<BoxCollider>();
  auto& hero = SceneObject::Create("Hero").Add<HitEntity>();
  hero.faction = Faction::Player;
  EntityManager::Instance().RegisterPlayer(&hero);
  int kills = 0;
  EntityManager::Instance().PlayerKillEvent.Add(nullptr, 1, [&](HitEntity*) { ++kills; });
  FactionsManager& factions = FactionsManager::Instance();
  RagdollDamageReciever& hips = *Receiver("hips");
  // The velocity runs along the contact normal, so the argument is the impact speed and also the
  // damage: two runs at 8 take the health from 100 to 84.
  auto runOver = [&](float speed) {
    Collision hit;
    hit.collider = &body;
    hit.object = &hull;
    hit.relativeVelocity = Vec3(0, speed, 0);
    hit.contacts.push_back({Vec3(0), Vec3(0, 1, 0), 0, nullptr, &body});
    hips.OnCollisionEnter(hit);
  };
  runOver(8);  // nobody at the wheel
  EXPECT_EQ(status_->LastHitOwner.Get(), nullptr);
  vehicle.CurrentDriver = &hero;
  runOver(8);
  EXPECT_EQ(status_->LastHitOwner.Get(), &hero) << "the driver is not blamed";
  // Read after the second run-over, so the drop of 1 checked below belongs to the killing blow
  // alone.
  const float police = factions.GetPlayerRelationsValue(Faction::Police);
  runOver(150);  // the body has 84 left
  EXPECT_TRUE(npc->Dead);
  EXPECT_EQ(npc->LastHitOwner.Get(), &hero) << "the kill is not his";
  EXPECT_EQ(kills, 1);
  EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Faction::Police), police - 1) << "no crime";
  // The listener captures a local counter by reference, so it must be gone before this test
  // returns.
  EntityManager::Instance().PlayerKillEvent.RemoveAll(nullptr);
}

TEST_F(LivingRagdolls, AThrowingBlastKnocksAStandingNpcOverButNotOneSeatedInAVehicle) {
  SceneObject& car = SceneObject::Create("Car");
  car.transform.SetPosition({-20, 0, 0});
  car.Add<DrivableVehicle>();
  // Adds the body collider that the walker template lacks, so the blast has something to strike.
  // Parenting keeps the world position, so taking a seat does not move the NPC.
  auto spawn = [&](const Vec3& at, SceneObject* seat) {
    SceneObject& o = *pools->GetFromPool(*walker, at, kQuatIdentity);
    o.Add<BoxCollider>(Vec3(0.5f, 1.8f, 0.5f));
    if (seat) o.SetParent(seat, true);
    return o.Get<HumanoidStatusNPC>();
  };
  HumanoidStatusNPC* standing = spawn({-17, 0, 4}, nullptr);
  HumanoidStatusNPC* seated = spawn({-20, 0, 4}, &car);
  standing->Health.Setup(1000, 1000);
  seated->Health.Setup(1000, 1000);
  Steps(1);
  SceneObject& blastTemplate = SceneObject::CreateTemplate("Blast");
  auto& e = blastTemplate.Add<Explosion>();
  e.ChangeHumanOnRagdoll = true;
  // The blast goes off midway between the two, 1.5 units from each, so being in the vehicle is
  // what sets them apart. Their 1000 health keeps both alive: a ragdoll here means knocked over,
  // not killed.
  Explosion& blast = *pools->GetFromPool(blastTemplate, Vec3(-18.5f, 0.9f, 4), kQuatIdentity)->Get<Explosion>();
  blast.Init(nullptr, 50, 5, 100);
  EXPECT_LT(standing->Health.Current, 1000);
  EXPECT_NE(standing->CurrentRagdoll(), nullptr) << "the one on the pavement is knocked over";
  EXPECT_FALSE(standing->Owner().ActiveSelf());
  EXPECT_LT(seated->Health.Current, 1000) << "the one in the car is hurt";
  EXPECT_EQ(seated->CurrentRagdoll(), nullptr) << "but stays in his seat";
}

// A sweep round the player (his death, a finished massacre) ends the people lying in reach a moment later: they
// die as anyone dies and lie a while as corpses, and the hero who knocked one down earlier gets no kill, no crime.
TEST_F(LivingRagdolls, ASweepEndsTheLyingAMomentLaterAsCorpsesCreditedToNobody) {
  SceneObject& hero = SceneObject::Create("Hero");
  auto& heroStatus = hero.Add<HitEntity>();
  heroStatus.faction = Faction::Player;
  EntityManager& entities = EntityManager::Instance();
  entities.RegisterPlayer(&heroStatus);
  std::vector<HitEntity*> kills;
  entities.PlayerKillEvent.Add(&hero, 0, [&](HitEntity* victim) { kills.push_back(victim); });
  // The hero is named as last attacker on the owner and on the ragdoll, so blame surviving in
  // either place could show up as his kill.
  npc->LastHitOwner = &heroStatus;  // his blow knocked the man down
  status_->LastHitOwner = &heroStatus;
  FactionsManager& factions = FactionsManager::Instance();
  const float police = factions.GetPlayerRelationsValue(Faction::Police);
  EXPECT_TRUE(entities.IsLivingRagdoll(status_));

  entities.ReturnAllLivingRagdollsAroundPoint(Vec3(10, 0, 10), 5);
  // At 0.02 s a step, five steps reach 0.1 s, short of the sweep's 0.2 s delay; the six that
  // follow reach 0.22 s, just past it.
  Steps(5);
  EXPECT_FALSE(npc->Dead) << "not at once";
  EXPECT_TRUE(status_->IsLiving());
  Steps(6);
  // Removed ahead of the assertion, which on failure returns from the test at once and would leave
  // the event with a reference to a dead local list.
  entities.PlayerKillEvent.Remove(&hero, 0);
  ASSERT_TRUE(npc->Dead) << "0.2 s after the sweep";
  EXPECT_TRUE(entities.EntityWasKilled(npc)) << "the death is reported";
  EXPECT_FALSE(pools->IsInUse(npc->Owner())) << "the body goes home";
  EXPECT_TRUE(pools->IsInUse(*lying)) << "the corpse lies on";
  EXPECT_FALSE(entities.IsLivingRagdoll(status_));
  EXPECT_TRUE(kills.empty()) << "no kill for the hero";
  EXPECT_FLOAT_EQ(factions.GetPlayerRelationsValue(Faction::Police), police) << "and no crime";
  // 255 steps are 5.1 s, just over the RagdollDestroyTime of 5 set in SetUp.
  Steps(255);
  EXPECT_FALSE(pools->IsInUse(*lying)) << "gone after its destroy time";
}

TEST_F(LivingRagdolls, ASweepSparesTheLyingOutOfReachAndOnesWhoGotUpMeanwhile) {
  // The body lies 20 units from this centre and the reach is 5. Fifteen steps outlast the delay,
  // so it is truly spared and not just waiting to die.
  EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(Vec3(30, 0, 10), 5);
  Steps(15);
  EXPECT_TRUE(status_->IsLiving()) << "out of reach";
  EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(Vec3(10, 0, 10), 5);
  // Getting up within the delay must cancel the pending death; the steps below run past the moment
  // at which it would have struck.
  status_->WakeUp();
  Steps(15);
  EXPECT_FALSE(npc->Dead) << "up before the sweep's moment";
  EXPECT_TRUE(npc->Owner().ActiveSelf());
}

// The clean-up round a dead player: people and cars in reach go home, a car's damage entity taking its car along;
// creatures, the player and whatever lies outside the radius stay.
TEST_F(LivingRagdolls, TheSweepRoundAPointSendsPeopleAndCarsHomeAndLeavesTheRest) {
  CarKit kit = BuildCarKit();
  SceneObject& carTemplate = BuildCar(kit, CityCars().front());
  // Around the centre (10, 0, 10) with a radius of 20, this car is 4 units away and the next one
  // 50. The dog and the hero are within 2 units, so what they are, not where they stand, has to
  // spare them.
  SceneObject* nearCar = pools->GetFromPool(carTemplate, {14, 0.5f, 10}, kQuatIdentity);
  SceneObject* farCar = pools->GetFromPool(carTemplate, {60, 0.5f, 10}, kQuatIdentity);
  SceneObject* walking = pools->GetFromPool(*walker, {11, 0, 10}, kQuatIdentity);
  SceneObject& creatureTemplate = SceneObject::CreateTemplate("Dog");
  creatureTemplate.Add<HitEntity>();
  SceneObject* dog = pools->GetFromPool(creatureTemplate, {10, 0, 12}, kQuatIdentity);
  SceneObject& hero = SceneObject::Create("Hero");
  hero.transform.SetPosition({10, 0, 9});
  auto& heroStatus = hero.Add<HitEntity>();
  ASSERT_TRUE(nearCar && farCar && walking && dog);
  EntityManager& registry = EntityManager::Instance();
  registry.RegisterPlayer(&heroStatus);
  // Enters the entities each object holds, inactive children included, so that the sweep has all
  // five in its registry to judge.
  for (SceneObject* o : {nearCar, farCar, walking, dog, &hero}) {
    std::vector<HitEntity*> entities;
    o->GetAllInChildren<HitEntity>(entities, true);
    for (HitEntity* e : entities) registry.Register(e);
  }
  registry.ReturnToPoolAllEnemiesAroundPoint({10, 0, 10}, 20);
  EXPECT_FALSE(pools->IsInUse(*nearCar)) << "the car in reach";
  EXPECT_FALSE(pools->IsInUse(*walking)) << "the passer-by in reach";
  Steps(11);
  EXPECT_TRUE(npc->Dead) << "the body lying in reach dies a moment later";
  EXPECT_TRUE(pools->IsInUse(*farCar)) << "the car out of reach";
  EXPECT_TRUE(pools->IsInUse(*dog)) << "a creature";
  EXPECT_TRUE(hero.ActiveSelf());
}

TEST_F(LivingRagdolls, TheSweepLeavesTheLyingPlayerToGetUp) {
  // Only the ragdoll changes faction; the NPC behind it stays Civilian.
  status_->faction = Faction::Player;  // the hero's body, knocked down
  EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(Vec3(10, 0, 10), 5);
  EXPECT_TRUE(pools->IsInUse(*lying));
  EXPECT_TRUE(EntityManager::Instance().IsLivingRagdoll(status_));
  EXPECT_FALSE(status_->Dead);
}

TEST_F(LivingRagdolls, GettingUpLeavesTheRegistryAndDeepWaterKillsAtOnce) {
  Steps(60);  // still bones: up after the first check
  EXPECT_FALSE(EntityManager::Instance().IsLivingRagdoll(status_));
  EXPECT_TRUE(npc->Owner().ActiveSelf());

  SceneObject* again = npc->ReplaceOnRagdoll(true);
  ASSERT_NE(again, nullptr);
  RagdollStatus& second = *again->Get<RagdollStatus>();
  // The chest is set moving so that the zero read at the end is the work of the drowning and not
  // of a body at rest all along.
  again->FindDeep("chest")->Get<Rigidbody>()->SetVelocity(Vec3(0, 0, 4));
  second.Drowning(3, 1);
  EXPECT_TRUE(second.Dead);
  EXPECT_TRUE(npc->Dead) << "the owner dies with it";
  EXPECT_FLOAT_EQ(Length(again->FindDeep("chest")->Get<Rigidbody>()->Velocity()), 0) << "its bones stop";
}

// A killing blow on the lying body is one kill, the owner's: the kill chain, achievements and missions count each
// death once, and credit it to the weapon the ragdoll was struck with.
TEST_F(LivingRagdolls, AKillingBlowOnTheLyingBodyIsAnnouncedOnceAsTheOwnersDeath) {
  SceneObject& hero = SceneObject::Create("Hero");
  auto& heroStatus = hero.Add<HitEntity>();
  heroStatus.faction = Faction::Player;
  EntityManager& entities = EntityManager::Instance();
  entities.RegisterPlayer(&heroStatus);
  std::vector<HitEntity*> kills;
  entities.PlayerKillEvent.Add(&hero, 0, [&](HitEntity* victim) { kills.push_back(victim); });
  status_->KilledByAbillity = WeaponNameList::Knife;
  // 1000 is far beyond the 100 health, so the ragdoll dies within this call and passes both its
  // death and the weapon set above to the owner. The listener must hear of one victim, the NPC,
  // and not of the ragdoll as a second.
  Receiver("head")->OnHit(DamageType::MeleeHit, &heroStatus, 1000, Vec3(0), Vec3(1, 0, 0), 0);
  entities.PlayerKillEvent.Remove(&hero, 0);
  EXPECT_TRUE(status_->Dead);
  ASSERT_TRUE(npc->Dead) << "the owner dies with it";
  ASSERT_EQ(kills.size(), 1u) << "one death, one kill";
  EXPECT_EQ(kills[0], npc);
  EXPECT_EQ(npc->KilledByAbillity, WeaponNameList::Knife);
  EXPECT_TRUE(entities.EntityWasKilled(status_)) << "the lying body is no longer a target";
}

// The bones of a corpse keep their receivers for the ragdoll's next life; a blast still flings the body as limbs.
TEST_F(LivingRagdolls, ABlastFlingsCorpsesBothTheKilledLyingAndTheFallenDead) {
  HumanoidStatusNPC& other = *pools->GetFromPool(*walker, {30, 0, 10}, kQuatIdentity)->Get<HumanoidStatusNPC>();
  other.Die();  // falls dead at once
  status_->OnDie();  // killed where he lay
  ASSERT_TRUE(npc->Dead && other.Dead);
  SceneObject* fallen = nullptr;
  // Die does not hand back the ragdoll, so it is looked up as the one in use that is not the
  // first. The pool check skips spares lying unused.
  for (RagdollStatus* r : SceneObject::FindAllOfType<RagdollStatus>())
    if (&r->Owner() != lying && pools->IsInUse(r->Owner())) fallen = &r->Owner();
  ASSERT_NE(fallen, nullptr);
  SceneObject& blastTemplate = SceneObject::CreateTemplate("Blast");
  blastTemplate.Add<Explosion>();
  for (SceneObject* corpse : {lying, fallen}) {
    SceneObject& hips = *corpse->FindDeep("hips");
    EXPECT_NE(hips.Get<RagdollMark>(), nullptr);
    // One unit to the -x side of the hips, so a push away from the blast must show as a positive x
    // velocity.
    const Vec3 at = hips.transform.Position() + Vec3(-1, 0, 0);
    pools->GetFromPool(blastTemplate, at, kQuatIdentity)->Get<Explosion>()->Init(nullptr, 50, 5, 100);
    Steps(1);
    EXPECT_GT(hips.Get<Rigidbody>()->Velocity().x, 0.1f) << corpse->name << " is flung away from the blast";
  }
}

TEST_F(LivingRagdolls, ACorpseSentHomeEarlyTakesItsDelayedReturnAlong) {
  status_->OnDie();  // the owner dies with its ragdoll, which now lies as a corpse for 5 s
  ASSERT_TRUE(npc->Dead);
  ASSERT_TRUE(pools->IsInUse(*lying));
  // 50 steps are 1 s of the corpse's 5, so its delayed return is still pending when the ragdoll
  // goes home early.
  Steps(50);
  pools->ReturnToPool(lying);  // as a floating corpse goes once the player no longer sees it
  HumanoidStatusNPC& next = *pools->GetFromPool(*walker, {20, 0, 20}, kQuatIdentity)->Get<HumanoidStatusNPC>();
  SceneObject* reused = next.ReplaceOnRagdoll(true);
  ASSERT_EQ(reused, lying) << "the pool hands the same ragdoll out again";
  // At rest, the new ragdoll would get up and leave for the pool by itself, which would look just
  // like the old corpse's return taking it.
  Bone("chest").Get<Rigidbody>()->SetVelocity(Vec3(0, 0, 1));  // still tumbling: it stays down
  Steps(250);  // past the old corpse's 5 s
  EXPECT_TRUE(pools->IsInUse(*reused)) << "the old corpse's return pulled the new ragdoll";
  EXPECT_TRUE(reused->Get<RagdollStatus>()->IsLiving());
}

TEST_F(LivingRagdolls, AnNpcStandingInDeepWaterDrownsAndItsBodyFloatsOnTheSurface) {
  npc->Owner().SetActive(true);
  lying->Get<RagdollStatus>()->WakeUp();
  SceneObject& sea = SceneObject::Create("Sea");
  sea.layer = layers::kWater;
  sea.transform.SetPosition({0, 5, 0});
  // The box is 20 high and centred 10 below an object at y = 5, so the water fills y from -15 to
  // 5. Its top is the surface, and the sensor at 1.3 is well under it.
  sea.Add<BoxCollider>(Vec3(100, 20, 100), Vec3(0, -10, 0)).SetTrigger(true);
  Steps(20);
  EXPECT_TRUE(npc->IsInWater);
  // Nine losses of 12 make 108, enough for 100 health, after about 2.25 s; the cap of 500 steps,
  // or 10 s, ends the loop if he does not drown.
  for (int i = 0; i < 500 && !npc->Dead; ++i) Steps(1);  // 12 health four times a second
  ASSERT_TRUE(npc->Dead) << "drowned";
  RagdollDrowning* floating = nullptr;
  // The isInit flag picks out the ragdoll that has begun to float from the others that carry this
  // component.
  for (RagdollDrowning* d : SceneObject::FindAllOfType<RagdollDrowning>())
    if (d->isInit) floating = d;
  ASSERT_NE(floating, nullptr) << "the corpse floats";
  SceneObject* corpse = &floating->Owner();
  EXPECT_FLOAT_EQ(floating->waterHight, 5) << "at the surface";
  Steps(250);
  // Gravity is off and the ragdoll's hips are built at 0.95, so it takes the floating to lift them
  // to the surface at 5.
  EXPECT_NEAR(corpse->FindDeep("hips")->transform.Position().y, 5, 0.3f) << "afloat";
}

}  // namespace
}  // namespace bay
