// Knock-downs of the hero by contacts and by being moved too fast.

#include "player/player_fixture.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "vehicles/drivable/vehicle_type.h"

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
  EXPECT_EQ(player->CurrentRagdoll(), nullptr) << "on foot or in flight his own pace is never too fast";
  // Getting out of a vehicle on the ground, as when thrown out of a fast car: now the speed counts.
  motor->GetInOutVehicle(VehicleType::Car, false, false, true, false, false);
  ASSERT_TRUE(motor->NeedSpeedCheckInCurrentState());
  player->Owner().transform.SetPosition(Vec3(120, 0, 0));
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

// Landing hard, he folds where he lands: the fall goes on in the ragdoll, the feet stop on the ground and the legs
// give way. The blow's upward push would throw him up stiff in his flying pose (from 20 m, over 2 m high). The fall
// damage is the landing's whole cost: the lying body meeting the ground takes nothing more.
TEST_F(KnockDown, AHardLandingFoldsTheBodyWhereItLands) {
  for (float drop : {9.0f, 20.0f}) {
    SCOPED_TRACE(::testing::Message() << "a drop of " << drop << " m");
    TearDown();
    SetUp();
    SpawnHero(Vec3(0, drop, 0));
    ASSERT_TRUE(RunUntil(5, [&] { return player->CurrentRagdoll() != nullptr; }));
    const float landed = player->Health.Current;
    EXPECT_LT(landed, player->Health.Max) << "the fall hurts";
    Transform* hips = player->CurrentRagdoll()->transform.FindDeep("hips");
    ASSERT_NE(hips, nullptr);
    const float standing = player->Owner().transform.FindDeep("hips")->Position().y;  // his pose as he landed
    float highest = hips->Position().y;
    RunUntil(0.3f, [&] {
      highest = std::max(highest, hips->Position().y);
      return false;
    });
    EXPECT_LT(highest, standing + 0.05f) << "thrown up";
    EXPECT_LT(hips->Position().y, standing * 0.5f) << "still standing 0.3 s after the landing";
    Run(1.7f);
    EXPECT_FLOAT_EQ(player->Health.Current, landed) << "hurt again by the ground";
  }
}

}  // namespace bay

namespace bay {

// A hero's ragdoll that will not lie still (here kept moving by the test, as a car on top of it would) is taken for
// stuck once 8 s have passed: each check pushes vehicles away and costs 10.
TEST_F(KnockDown, ARagdollStillMovingEightSecondsAfterTheFallPushesVehiclesAwayAndCostsTen) {
  SpawnHero();
  Run(0.2f);
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  Rigidbody* hips = ragdoll->transform.FindDeep("hips")->Owner().Get<Rigidbody>();
  ASSERT_NE(hips, nullptr);
  SceneObject& car = SceneObject::Create("Car");
  car.layer = layers::kBigDynamic;
  car.transform.SetPosition(hips->GetTransform().Position() + Vec3(4, 1, 0));
  car.Add<BoxCollider>(Vec3(1));
  Rigidbody& carBody = car.Add<Rigidbody>(1);
  carBody.SetUseGravity(false);
  const float health = player->Health.Current;
  // The whole body is swung to and fro, so that no joint or the ground holds a limb back below the still speed.
  std::vector<Rigidbody*> limbs;
  ragdoll->GetAllInChildren<Rigidbody>(limbs);
  auto shake = [&](float seconds) {
    int frames = RoundToInt(seconds / Time::FixedDelta());
    for (int i = 0; i < frames && player->CurrentRagdoll(); ++i) {
      for (Rigidbody* limb : limbs) limb->SetVelocity(Vec3(0, 0, (i / 25) % 2 ? 1.5f : -1.5f));
      engine.Frame(Time::FixedDelta());
    }
  };
  shake(7.5f);
  EXPECT_FLOAT_EQ(player->Health.Current, health) << "moving for a while after a fall is no sign of being stuck";
  EXPECT_NEAR(carBody.Velocity().x, 0, 1e-4f);
  shake(2.2f);
  ASSERT_TRUE(player->CurrentRagdoll()) << "still down: he never lay still";
  EXPECT_NEAR(health - player->Health.Current, 20, 0.5f) << "two checks past the eighth second, 10 each";
  EXPECT_GT(carBody.Velocity().x, 0.05f) << "the car beside him is pushed away";
}

}  // namespace bay

#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

// A car that runs the hero down deals the blow as its driver, so a police car's kill is the police's; a boat that
// bumps him is no blow at all.
TEST_F(KnockDown, AVehiclesBlowIsItsDriversAndABoatDealsNone) {
  SpawnHero();
  Run(0.2f);
  HitEntity& driver = SceneObject::Create("Driver").Add<HitEntity>();
  driver.faction = Faction::Police;
  SceneObject& car = StaticBox("Car", Vec3(0, 1, 3), Vec3(2, 1.5f, 4), layers::kBigDynamic);
  DrivableVehicle& wheels = car.Add<DrivableVehicle>();
  wheels.CurrentDriver = &driver;
  SceneObject& boat = StaticBox("Boat", Vec3(0, 1, -3), Vec3(2, 1.5f, 4), layers::kBigDynamic);
  boat.Add<DrivableVehicle>().Kind = VehicleType::Boat;
  SceneObject* bodyPart = &SceneObject::Create("Door", &car);  // the contact is with a part of the car's body

  player->OnCollisionEnter(Contact(boat, Vec3(0, 0, 25), Vec3(0, 0, 1)));
  EXPECT_EQ(player->CurrentRagdoll(), nullptr) << "a boat";
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  player->OnCollisionEnter(Contact(*bodyPart, Vec3(0, 0, -25), Vec3(0, 0, -1)));
  EXPECT_NE(player->CurrentRagdoll(), nullptr) << "a car";
  EXPECT_EQ(player->LastHitOwner.Get(), &driver);
}

}  // namespace bay

#include "vehicles/transformer/transformer.h"

namespace bay {

// Blasts, kicks and bumps never throw the robot down: he falls only dead, and never while he is a car.
TEST_F(KnockDown, TheRobotFallsOnlyDeadAndNeverAsACar) {
  SceneObject& robot = Instantiate(RobotHeroTemplate(), Vec3(0), kQuatIdentity);
  SceneObject::Create("PlayerManager").Add<PlayerManager>();
  player = robot.Get<Player>();
  Transformer* form = robot.Get<Transformer>();
  Run(0.2f);
  ASSERT_TRUE(player->IsTransformer);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(player->ReplaceOnRagdoll(true, false), nullptr) << "a wakeable knock-down";
  form->currentForm = TransformerForm::Car;
  EXPECT_EQ(player->ReplaceOnRagdoll(false, false), nullptr) << "dead as a car";
  form->currentForm = TransformerForm::Robot;
  EXPECT_NE(player->ReplaceOnRagdoll(false, false), nullptr) << "dead as the robot";
}

}  // namespace bay

namespace bay {

// Falls come again and again on the one shared ragdoll: each gets up, and the same wake-up serves them all, so
// nothing piles up under the body's hips.
TEST_F(KnockDown, EveryFallOfTheSharedRagdollGetsUpThroughOneWakeUp) {
  SpawnHero();
  Run(0.5f);
  auto objects = [](SceneObject& root) {
    std::vector<Transform*> stack{&root.transform};
    int n = 0;
    for (; !stack.empty(); ++n) {
      Transform* t = stack.back();
      stack.pop_back();
      for (Transform* c : t->Children()) stack.push_back(c);
    }
    return n;
  };
  SceneObject* ragdoll = nullptr;
  int firstCount = 0;
  for (int fall = 0; fall < 3; ++fall) {
    SCOPED_TRACE(::testing::Message() << "fall " << fall);
    SceneObject* lying = player->ReplaceOnRagdoll(true, false);
    ASSERT_NE(lying, nullptr);
    if (ragdoll) {
      EXPECT_EQ(lying, ragdoll) << "the shared ragdoll";
    }
    ragdoll = lying;
    ASSERT_TRUE(RunUntil(15, [&] { return player->CurrentRagdoll() == nullptr; })) << "he gets up";
    std::vector<RagdollWakeUper*> wakeUps;
    ragdoll->GetAllInChildren<RagdollWakeUper>(wakeUps, true);
    EXPECT_EQ(wakeUps.size(), 1u);
    if (fall == 0) firstCount = objects(*ragdoll);
    EXPECT_EQ(objects(*ragdoll), firstCount) << "objects under the ragdoll";
  }
}

}  // namespace bay

namespace bay {

// A body thrown down where a slab of concrete already stands (a rider thrown off under a flight of sea steps) starts
// clear of it and gets up, rather than lying wedged in the slab with its limbs twitching for good.
TEST_F(KnockDown, ARagdollThatWouldStartInsideASlabIsPutBesideItAndGetsUp) {
  struct Case {
    const char* what;
    Vec3 slab;   ///< Centre, from his feet (m).
    float tilt;  ///< About his right (degrees).
  };
  SpawnHero();
  for (const Case& c : {Case{"a slab through his hips", Vec3(0, 0.9f, 0), 0},
                        Case{"a flight of steps sloping through his chest", Vec3(0, 1.2f, 0.5f), 20}}) {
    SCOPED_TRACE(c.what);
    player->Owner().transform.SetPosition(Vec3(0, 0.02f, 0));
    Run(0.5f);
    SceneObject& slab = StaticBox("Flight", Pos() + c.slab, Vec3(3.5f, 0.6f, 14));
    slab.transform.SetRotation(AngleAxis(c.tilt, kVec3Right));
    SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(RunUntil(20, [&] { return player->CurrentRagdoll() == nullptr; })) << "he never got up";
    EXPECT_GT(player->Health.Current, 0);
    SceneObject::Destroy(slab);
    Run(0.1f);
  }
}

// A body wedged in concrete after the fall (a slab moved through it) never lies still; once it counts as stuck it
// is put clear of the slab and gets up, long before the stuck net's damage could kill him.
TEST_F(KnockDown, ARagdollWedgedInASlabAfterTheFallIsFreedOnceItCountsAsStuck) {
  SpawnHero();
  Run(0.2f);
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  Run(0.1f);
  StaticBox("Flight", Pos() + Vec3(0, 0.3f, 0), Vec3(3.5f, 0.6f, 14));
  const float health = player->Health.Current;
  ASSERT_TRUE(RunUntil(RagdollWakeUper::kStuckTime + 8, [&] { return player->CurrentRagdoll() == nullptr; }))
      << "he never got up";
  EXPECT_LT(health - player->Health.Current, 5 * RagdollWakeUper::kStuckDamage);
}

// Thrown into the middle of a building (a blast that carried him through its wall), the body lies far from any
// face of the block and pressed into the street under it: once it counts as stuck it is put out of the building and
// gets up beside it, rather than lie there until the stuck net's damage has killed him.
TEST_F(KnockDown, ARagdollDeepInABuildingIsPutOutOfItAndGetsUp) {
  SpawnHero();
  Run(0.2f);
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  Run(0.1f);
  const Vec3 centre = Vec3(Pos().x, 7, Pos().z);
  const Vec3 size(16, 14, 20);
  StaticBox("Block", centre, size);
  const float health = player->Health.Current;
  ASSERT_TRUE(RunUntil(RagdollWakeUper::kStuckTime + 8, [&] { return player->CurrentRagdoll() == nullptr; }))
      << "he never got up";
  EXPECT_LT(health - player->Health.Current, 5 * RagdollWakeUper::kStuckDamage);
  const Vec3 inside = glm::abs(Pos() - centre) - size * 0.5f;
  EXPECT_GT(std::max({inside.x, inside.z}), 0) << "he stands beside the block";
  EXPECT_LT(Pos().y, 0.5f) << "on the street, not on its roof";
}

}  // namespace bay

namespace bay {
namespace {
/// Keeps a bone swinging to and fro for good, as a forearm does whose elbow joint never settles.
class Swinging : public Component {
 public:
  void OnFrame() {
    if (Rigidbody* b = Owner().Get<Rigidbody>()) b->SetVelocity(Vec3(++frames % 2 ? 0.8f : -0.8f, 0, 0));
  }

 private:
  int frames = 0;
};
}  // namespace

// One forearm that swings on at its elbow (as one did for minutes after a robot's punch) is no body still moving:
// he gets up once the rest of him lies still, before the stuck net starts to hurt him.
TEST_F(KnockDown, AForearmThatNeverSettlesDoesNotKeepHimDown) {
  SpawnHero();
  Run(0.5f);
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  Transform* forearm = ragdoll->transform.FindDeep("forearm.R");
  ASSERT_NE(forearm, nullptr);
  forearm->Owner().Add<Swinging>();
  EXPECT_TRUE(RunUntil(RagdollWakeUper::kStuckTime, [&] { return player->CurrentRagdoll() == nullptr; }))
      << "he never got up";
}

}  // namespace bay
