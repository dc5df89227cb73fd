/*
 * Follows damage to vehicles from the first smoke to the wreck, and dents in a car's body from the
 * blow to the repair. The first fixture puts a real car on the ground and hurts it through OnHit;
 * tests then watch smoke, fire, engine, and the wreck that takes the car's place and later returns
 * to its pool. The second fixture needs no car template: a body of five vertices at known
 * distances makes each dent computable. Input axes and layer names are shared state, so the tests
 * that set them clear them at their end.
 */
#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "content/vehicles/car_templates.h"
#include "content/vehicles/kind_templates.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/layer_names.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "missions/events/game_event_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/damage/car_damage.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

// Gives each test a pool manager, an event manager, ground and a car kit before any vehicle is
// placed.
class VehicleDamageTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("GameEvents").Add<GameEventManager>();
    Ground();
    kit = BuildCarKit();
  }
  // Each call uses the same spot, so a test that calls it more than once needs the earlier car out
  // of the way, as a destroyed one is.
  DrivableCar& Place() {
    // One template for every car placed: two of one name would share their wrecks' pool.
    if (!carTemplate) carTemplate = &BuildCar(kit, CityCars().front());
    SceneObject& car = Instantiate(*carTemplate, Vec3(0, 0.5f, 0), kQuatIdentity);
    Steps(30);
    return *car.Get<DrivableCar>();
  }
  // Deals plain damage with no attacker, at the vehicle's own position, so a test can choose the
  // health left by the amount alone.
  static void Hurt(VehicleStatus& status, float damage) {
    status.OnHit(DamageType::Instant, nullptr, damage, status.GetTransform().Position(), kVec3Up, 0);
  }
  // Rounds to the nearest whole step, because a float quotient can land just under the number
  // meant: at a step of 0.02 s, 2.1 s must give 105 steps and not be cut to 104.
  float Seconds(float s) {
    Steps(int(s / Time::FixedDelta() + 0.5f));
    return s;
  }
  CarKit kit;
  SceneObject* carTemplate = nullptr;
};

// Health is first rounded to tenths, and a tie goes to the even digit: 75 is 7.5 tenths and
// becomes 0.8, still without smoke, while 25 is 2.5 tenths and becomes 0.2. The smoke step is then
// chosen from the rounded value, so 51 and 50 show the same one.
TEST(VehicleStatusRules, HealthRoundsToTenthsHalvesToEvenAndPicksTheSmokeStep) {
  using S = VehicleStatus::SmokeState;
  struct Case {
    float health;
    float rounded;
    S state;
  } cases[] = {{100, 1.0f, S::None}, {80, 0.8f, S::None}, {75, 0.8f, S::None}, {70, 0.7f, S::Low},
               {51, 0.5f, S::Medium}, {50, 0.5f, S::Medium}, {25, 0.2f, S::Critical}, {21, 0.2f, S::Critical}};
  VehicleStatus status;
  status.Health.Max = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    status.Health.Current = c.health;
    EXPECT_FLOAT_EQ(status.HealthProcent(), c.rounded);
    EXPECT_EQ(status.CalculateSmokeState(status.HealthProcent()), c.state);
  }
  // Nothing left to round to: the shown step stays.
  status.currentSmokeState = S::Medium;
  EXPECT_EQ(status.CalculateSmokeState(0), S::Medium);
}

TEST_F(VehicleDamageTest, SmokeWorsensWithEachStepAndTheLastOneSetsItBurningUntilRepaired) {
  DrivableCar& car = Place();
  VehicleStatus& status = *car.GetVehicleStatus();
  float max = status.Health.Max;
  // Looks the smoke up at each call, since every worse step puts another smoke object in place of
  // the one before.
  auto smokeName = [&] { return status.currentSmoke ? status.currentSmoke->Name() : std::string("none"); };
  EXPECT_EQ(smokeName(), "none");
  Hurt(status, max * 0.35f);  // 0.65 left
  EXPECT_EQ(status.GetSmokeState(), VehicleStatus::SmokeState::Low);
  EXPECT_EQ(smokeName(), "CarSmokeLow(Clone)");
  EXPECT_EQ(status.currentSmoke->Parent(), status.SmokePoint.Get());
  Hurt(status, max * 0.2f);  // 0.45
  EXPECT_EQ(smokeName(), "CarSmokeMedium(Clone)");
  EXPECT_FALSE(status.burned);

  // Drive it, so the engine the fire kills is there to see.
  car.Drive(nullptr);
  auto* controller = dynamic_cast<CarController*>(car.controller.Get());
  ASSERT_NE(controller, nullptr);
  // What the blow alone would leave, worked out beforehand, so that anything missing beyond it is
  // the fire's doing.
  float before = status.Health.Current - max * 0.3f;
  Hurt(status, max * 0.3f);  // 0.15: critical, and the first fire damage at once
  EXPECT_EQ(smokeName(), "CarSmokeCritical(Clone)");
  EXPECT_TRUE(status.burned);
  EXPECT_FALSE(controller->engineEnabled);
  EXPECT_FLOAT_EQ(status.Health.Current, before - VehicleStatus::kFireDamage);
  // The fire keeps the engine dead: the throttle moves nothing while it burns.
  VirtualInput::RegisterAxis(CarController::kThrottleAxeName);
  VirtualInput::SetAxis(CarController::kThrottleAxeName, 1);
  // One fire damage fell at once and two more are due within this time, three in all; the extra
  // tenth of a second puts the count clearly past the last one.
  Seconds(2.1f);
  VirtualInput::Clear();
  EXPECT_FLOAT_EQ(status.Health.Current, before - 3 * VehicleStatus::kFireDamage);
  EXPECT_FALSE(controller->engineEnabled);
  EXPECT_LT(car.Speed(), 1.0f);

  // A repair that leaves it critical still puts the fire out and restarts the engine.
  status.Repair(10);
  EXPECT_FALSE(status.burned);
  EXPECT_TRUE(controller->engineEnabled);
  float repaired = status.Health.Current;
  // Long enough for several more fire damages, so unchanged health shows that the fire has ended
  // and is not just between two of them.
  Seconds(3);
  EXPECT_FLOAT_EQ(status.Health.Current, repaired);
  status.Repair(max);
  EXPECT_EQ(smokeName(), "none");
  car.GetOut();
}

// A single blow of twice the full health does it all within the call: the car is switched off, its
// status is made ready for the next use, and the wreck stands where the car was.
TEST_F(VehicleDamageTest, ADestroyedCarBlowsUpIntoAWreckWhoseWheelsFlyOffAndComeBack) {
  DrivableCar& car = Place();
  VehicleStatus& status = *car.GetVehicleStatus();
  // Taken before the blow, while the car is still in play, to compare the wreck's place with.
  Vec3 at = car.GetTransform().Position();
  Hurt(status, status.Health.Max * 2);
  EXPECT_FALSE(car.Owner().ActiveSelf()) << "the car has left the world";
  EXPECT_FALSE(status.Dead) << "and is ready to be handed out again";
  EXPECT_EQ(status.Health.Current, status.Health.Max);
  SceneObject* wreck = status.destroyedObject.Get();
  ASSERT_NE(wreck, nullptr);
  EXPECT_TRUE(wreck->ActiveInHierarchy());
  EXPECT_LT(Distance(wreck->transform.Position(), at), 0.5f);
  auto& destroyed = *wreck->Get<DestroyedCar>();
  ASSERT_EQ(destroyed.startedTranforms.size(), 4u);
  // Gives the four wheels time to fly; by then they must have no parent and lie more than 1.5 m
  // from the wreck.
  Seconds(1);
  for (const auto& s : destroyed.startedTranforms) {
    EXPECT_EQ(s.Object->Parent(), nullptr) << "thrown off";
    EXPECT_GT(Distance(s.Object->transform.Position(), wreck->transform.Position()), 1.5f);
  }
  Seconds(status.ReplacementDestroyTime);
  EXPECT_FALSE(wreck->ActiveSelf()) << "the wreck went back to its pool";
  // The wreck will be used again, so the wheels must hang under it at their recorded local
  // positions; otherwise the next one would appear with its wheels missing or scattered.
  for (const auto& s : destroyed.startedTranforms) {
    EXPECT_EQ(s.Object->Parent(), wreck);
    EXPECT_LT(Distance(s.Object->transform.LocalPosition(), s.LocalPosition), 1e-4f);
  }
}

// A wreck the player looks at stays past its time and goes once the view has left it; one he never stops looking
// at goes all the same, a while later, so that a fight watched from one spot does not pile them up. One in the
// view's cone behind a building, which he cannot see, goes at its time.
TEST_F(VehicleDamageTest, AWreckInViewWaitsForTheViewToLeaveItButNotForEver) {
  SceneObject& eye = SceneObject::Create("Eye");
  eye.tag = "MainCamera";
  eye.Add<Camera>();
  // From (0, 3, -12) this direction falls 3 over a run of 12, so the view meets the ground at the
  // origin, right where Place puts the car.
  const Vec3 toWreck = Normalize(Vec3(0, -0.25f, 1));
  eye.transform.SetPositionAndRotation(Vec3(0, 3, -12), LookRotation(toWreck));
  LayerNames::Set(layers::kSimpleStaticObject, layers::LayerName(layers::kSimpleStaticObject));
  enum class Watch { LooksAway, KeepsLooking, BehindABuilding };
  for (Watch watch : {Watch::LooksAway, Watch::KeepsLooking, Watch::BehindABuilding}) {
    SCOPED_TRACE(static_cast<int>(watch));
    // The case that looks away leaves the eye turned round, so each case starts by facing the
    // wreck again.
    eye.transform.SetRotation(LookRotation(toWreck));
    SceneObject* building = nullptr;
    if (watch == Watch::BehindABuilding) {
      // Halfway between eye and wreck, at z = -6, the line of sight is 1.5 high and runs into this
      // box, although the wreck still lies inside the view's cone.
      building = &StaticBox("Building", Vec3(0, 5, -6), Vec3(12, 10, 2));
      building->layer = layers::kSimpleStaticObject;
    }
    VehicleStatus& status = *Place().GetVehicleStatus();
    Hurt(status, status.Health.Max * 2);
    SceneObject* wreck = status.destroyedObject.Get();
    ASSERT_NE(wreck, nullptr);
    // One second past the ordinary time: a hidden wreck must be gone by now, a watched one must
    // still be there.
    Seconds(status.ReplacementDestroyTime + 1);
    if (watch == Watch::BehindABuilding) {
      EXPECT_FALSE(wreck->ActiveSelf()) << "kept while out of his sight";
      SceneObject::DestroyImmediate(*building);
      continue;
    }
    EXPECT_TRUE(wreck->ActiveSelf()) << "gone before his eyes";
    if (watch == Watch::LooksAway) {
      // Turned to face the opposite way, the wreck has no more time to wait out and goes within
      // two steps.
      eye.transform.SetRotation(LookRotation(-toWreck));
      Steps(2);
    } else {
      // Comes on top of the time already waited, and the eye does not move meanwhile, so only the
      // limit on watching can take the wreck away.
      Seconds(VehicleStatus::kWreckMostInSight);
    }
    EXPECT_FALSE(wreck->ActiveSelf()) << "the wreck stayed";
    // Whichever way the wreck went, its wheels must have gone back under it.
    for (const auto& s : wreck->Get<DestroyedCar>()->startedTranforms) EXPECT_EQ(s.Object->Parent(), wreck);
  }
  LayerNames::Clear();
}

TEST_F(VehicleDamageTest, WithoutAWreckOrABlastADeadCarIsOnlyMarkedDead) {
  DrivableCar& car = Place();
  VehicleStatus& status = *car.GetVehicleStatus();
  // With no replacement to put in its place, the car stays active and Dead stays set, unlike the
  // car that turns into a wreck and has its status reset.
  status.DestroyReplace = nullptr;
  Hurt(status, status.Health.Max * 2);
  EXPECT_TRUE(status.Dead);
  EXPECT_TRUE(car.Owner().ActiveSelf());
  EXPECT_EQ(status.destroyedObject.Get(), nullptr);
  float h = status.Health.Current;
  Hurt(status, 10);  // the dead take no more hits
  EXPECT_EQ(status.Health.Current, h);
}

// The motor vehicles that are not cars go the way a car does; the bicycle only breaks.
TEST_F(VehicleDamageTest, MotorKindsSmokeBurnAndBlowUpAndTheBicycleOnlyBreaks) {
  const KindTemplates kinds = BuildKindTemplates(nullptr);
  struct Case {
    SceneObject* kind;
    bool blowsUp;
  } cases[] = {{kinds.motorbike, true}, {kinds.waterScooter, true}, {kinds.helicopter, true},
               {kinds.tank, true},      {kinds.bicycle, false}};
  float x = -30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    // The position moves on inside the call, so the five vehicles stand at x = -18, -6, 6, 18 and
    // 30, clear of one another.
    SceneObject& vehicle = Instantiate(*c.kind, Vec3(x += 12, 1, 0), kQuatIdentity);
    Steps(5);
    VehicleStatus& status = *vehicle.GetInChildren<VehicleStatus>();
    // Leaves 0.15 of the health, which is critical for the motor kinds; the bicycle must show
    // neither smoke nor fire at the same level.
    Hurt(status, status.Health.Max * 0.85f);
    EXPECT_EQ(status.GetSmokeState(), c.blowsUp ? VehicleStatus::SmokeState::Critical : VehicleStatus::SmokeState::None);
    EXPECT_EQ(status.burned, c.blowsUp) << "the last smoke step sets it on fire";
    EXPECT_EQ(status.currentSmoke.Get() != nullptr, c.blowsUp);
    // More than the 0.15 left, so this second blow destroys any of them.
    Hurt(status, status.Health.Max);
    SceneObject* wreck = status.destroyedObject.Get();
    EXPECT_EQ(wreck != nullptr, c.blowsUp);
    EXPECT_EQ(vehicle.ActiveSelf(), !c.blowsUp) << "a blown-up vehicle leaves the world";
    if (wreck) {
      EXPECT_TRUE(wreck->ActiveInHierarchy());
      EXPECT_LT(Distance(wreck->transform.Position(), vehicle.transform.Position()), 1.0f);
    } else {
      EXPECT_TRUE(status.Dead) << "the broken bicycle stays where it fell";
    }
  }
}

// A motorbike on fire, even one got on already burning, rolls only on what it had: the throttle drives it no more.
TEST_F(VehicleDamageTest, ABurningMotorbikeIsNotDrivenByItsThrottle) {
  const KindTemplates kinds = BuildKindTemplates(nullptr);
  VirtualInput::RegisterAxis(CarController::kThrottleAxeName);
  // Both orders are run because the controller has to learn of the fire in two ways: from a fire
  // that starts during the ride, or from one already burning when the ride begins.
  for (bool burningFirst : {false, true}) {
    SCOPED_TRACE(burningFirst ? "got on burning" : "set on fire while ridden");
    SceneObject& o = Instantiate(*kinds.motorbike, Vec3(burningFirst ? 10.0f : -10.0f, 0.6f, 0), kQuatIdentity);
    Steps(20);
    auto& bike = *o.Get<DrivableVehicle>();
    VehicleStatus& status = *bike.GetVehicleStatus();
    if (burningFirst) Hurt(status, status.Health.Max * 0.85f);
    bike.Drive(nullptr);
    if (!burningFirst) Hurt(status, status.Health.Max * 0.85f);
    // Without a fire the low speed below would prove nothing, so the test stops here if the blow
    // did not set one.
    ASSERT_TRUE(status.burned);
    VirtualInput::SetAxis(CarController::kThrottleAxeName, 1);
    Seconds(2);
    EXPECT_LT(bike.Speed(), 1.0f);
    bike.GetOut();
    // Got out of first, then destroyed, with one step before the next round places its own
    // motorbike.
    SceneObject::Destroy(o);
    Steps(1);
  }
  VirtualInput::Clear();
}

/// A car body whose vertices lie on a line straight in from the front, at known distances from the impact.
class CarDamageTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    SceneObject& car = SceneObject::Create("Car");
    SceneObject& body = SceneObject::Create("Body", &car);
    renderer = &body.Add<MeshRenderer>();
    MeshData mesh;
    // The front is at z = 2, so the vertices come to lie at z = 2, 1.9, 1.75, 1.5 and 1.3.
    for (float d : kDistances) mesh.positions.push_back(Vec3(0, 0, kFront - d));
    renderer->mesh = Mesh::Create(mesh);
    damage = &car.Add<CarDamage>();
    damage->meshfilters = {*renderer};
    Steps(1);
  }
  /// A contact at the front, closing at `speed` straight towards the centre.
  Collision HeadOn(const Vec3& velocity) const {
    // The normal points along -z, so a velocity of (0, 0, -25) closes at 25 m/s. A test that wants
    // a parting contact turns the normal round and keeps the velocity.
    Collision c;
    c.relativeVelocity = velocity;
    c.contacts.push_back({});
    c.contacts.back().point = Vec3(0, 0, kFront);
    c.contacts.back().normal = Vec3(0, 0, -1);
    return c;
  }
  static constexpr float kFront = 2;
  static constexpr float kDistances[] = {0, 0.1f, 0.25f, 0.5f, 0.7f};
  MeshRenderer* renderer = nullptr;
  CarDamage* damage = nullptr;
};

// Strength is 0.5 at 25 m/s and stops at 1, as 80 m/s shows. With the normal reversed the same
// velocity means moving apart, which must give exactly 0.
TEST_F(CarDamageTest, ImpactStrengthGrowsWithClosingSpeedAndFallsWhenVertical) {
  EXPECT_NEAR(damage->ImpactStrength(HeadOn({0, 0, -25})), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(damage->ImpactStrength(HeadOn({0, 0, -80})), 1);
  EXPECT_LE(damage->ImpactStrength(HeadOn({0, -50, 0})), 0.1f + 1e-5f);  // a fall counts a tenth
  Collision away = HeadOn({0, 0, -25});
  away.contacts.back().normal = Vec3(0, 0, 1);
  EXPECT_EQ(damage->ImpactStrength(away), 0);
}

TEST_F(CarDamageTest, ADentPushesNearVerticesByTheirFalloffAndRepairPutsThemBack) {
  // A copy, not a reference, so that it still holds the undented positions after the blow.
  std::vector<Vec3> original = renderer->mesh->Data().positions;
  damage->OnCollisionEnter(HeadOn({0, 0, -25}));
  EXPECT_EQ(damage->hits, 1);
  const auto& now = renderer->mesh->Data().positions;
  // At strength 0.5 and a reach of 0.5 m, a vertex at distance d moves 0.5 * (1 - d² / 0.25): 0.48
  // at 0.1, 0.375 at 0.25, and nothing from 0.5 on.
  float expected[] = {0, 0.48f, 0.375f, 0, 0};  // the impact point itself has no direction to move in
  for (size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE(kDistances[i]);
    EXPECT_NEAR(Distance(now[i], original[i]), expected[i], 1e-4f);
    EXPECT_LE(now[i].z, original[i].z + 1e-6f) << "pushed in, away from the impact";
  }
  damage->Repair();
  EXPECT_EQ(damage->hits, 0);
  EXPECT_EQ(renderer->mesh->Data().positions, original);
}

TEST_F(CarDamageTest, CarsOfOneModelShareTheirBodyUntilOneIsDentedAndAgainOnceItIsRepaired) {
  // A second car of the model, as the pools hold many: same body mesh.
  SceneObject& other = SceneObject::Create("OtherCar");
  MeshRenderer& otherBody = SceneObject::Create("Body", &other).Add<MeshRenderer>();
  otherBody.mesh = renderer->mesh;
  CarDamage& otherDamage = other.Add<CarDamage>();
  otherDamage.meshfilters = {otherBody};
  Steps(1);
  const MeshHandle shared = renderer->mesh;
  const std::vector<Vec3> whole = shared->Data().positions;
  EXPECT_EQ(otherBody.mesh, shared) << "a whole car holds no copy of its body";
  // Measured while both cars share the one mesh, so the growth after the dent is the cost of the
  // dented copy alone.
  const int64_t bytesWhole = Mesh::Live().bytes;

  damage->OnCollisionEnter(HeadOn({0, 0, -25}));
  EXPECT_NE(renderer->mesh, shared);
  EXPECT_NE(renderer->mesh->Data().positions, whole);
  EXPECT_EQ(shared->Data().positions, whole) << "the dent is in this car's own copy";
  EXPECT_EQ(&renderer->mesh->Shape(), &shared->Data()) << "which holds its positions alone and shares the rest";
  EXPECT_EQ(Mesh::Live().bytes - bytesWhole, static_cast<int64_t>(whole.capacity() * sizeof(Vec3)));
  EXPECT_EQ(otherBody.mesh, shared);

  damage->OnCollisionEnter(HeadOn({0, 0, -25}));  // a second dent deepens the same copy
  // This handle keeps the dented mesh alive past the repair; a use count of 1 then means that the
  // test is its last holder and the car has dropped it.
  const MeshHandle dented = renderer->mesh;
  damage->Repair();
  EXPECT_EQ(renderer->mesh, shared);
  EXPECT_EQ(dented.use_count(), 1) << "the repaired car's copy is let go";
  EXPECT_EQ(shared->Data().positions, whole);
}

TEST_F(CarDamageTest, ACarLeavingPlayLetsGoOfItsDentsAndComesBackWhole) {
  const MeshHandle shared = renderer->mesh;
  damage->OnCollisionEnter(HeadOn({0, 0, -25}));
  const MeshHandle dented = renderer->mesh;
  // If the dent had made no copy, both handles would be the same mesh and the checks below would
  // say nothing.
  ASSERT_NE(dented, shared);
  // Back into its pool: a car out of play holds no copy of its body.
  damage->Owner().SetActive(false);
  EXPECT_EQ(renderer->mesh, shared);
  EXPECT_EQ(dented.use_count(), 1) << "the dented copy is let go while the car waits";
  damage->Owner().SetActive(true);
  Steps(1);
  EXPECT_EQ(renderer->mesh, shared) << "out again, whole";
  EXPECT_EQ(damage->hits, 0);
}

TEST_F(CarDamageTest, APartIsDentedWhenAnyOfItsVerticesIsInReachHoweverFarItsMiddleLies) {
  // A long part reaching just past the impact (its middle 19 m away) and a part wholly out of reach.
  auto part = [&](std::vector<Vec3> positions) {
    // The scene object owns the renderer, so the pointer returned stays good after the lambda
    // ends.
    MeshRenderer& r = SceneObject::Create("Part", &damage->Owner()).Add<MeshRenderer>();
    MeshData mesh;
    mesh.positions = std::move(positions);
    r.mesh = Mesh::Create(mesh);
    damage->meshfilters.push_back(r);
    return &r;
  };
  // The near vertex, 0.4 m from the impact, is within the 0.5 m reach; the other part's nearest,
  // at 0.55 m, is just outside.
  MeshRenderer* longPart = part({Vec3(0, 0, kFront + 0.4f), Vec3(0, 0, kFront + 38)});
  MeshRenderer* outOfReach = part({Vec3(0, 0, kFront + 0.55f), Vec3(0, 0, kFront + 3)});
  // The parts were added after SetUp's step, so the original meshes are loaded here for the longer
  // list, before the blow.
  damage->LoadOriginalMeshData();
  const std::vector<Vec3> longBefore = longPart->mesh->Data().positions;
  const std::vector<Vec3> outBefore = outOfReach->mesh->Data().positions;
  damage->OnCollisionEnter(HeadOn({0, 0, -25}));
  // The same falloff as for the body: 0.5 * (1 - 0.16 / 0.25) is 0.18 m. The far vertex of the
  // same part must not move at all.
  EXPECT_NEAR(Distance(longPart->mesh->Data().positions[0], longBefore[0]), 0.5f * (1 - 0.16f / 0.25f), 1e-4f);
  EXPECT_EQ(longPart->mesh->Data().positions[1], longBefore[1]);
  EXPECT_EQ(outOfReach->mesh->Data().positions, outBefore);
}

// The coarse mesh has no dents to show, so it has to give way to the full one as soon as a blow
// moves vertices, and may return only once the body is whole.
TEST_F(CarDamageTest, APlainMeshIsDrawnUntilTheFirstDentAndAgainAfterRepair) {
  MeshData plain;
  plain.positions = {Vec3(0, 0, kFront), Vec3(0, 0, kFront - 1)};
  MeshHandle coarse = Mesh::Create(plain);
  renderer->coarseMesh = coarse;
  damage->LoadOriginalMeshData();
  EXPECT_EQ(renderer->DrawnMesh(), coarse.get());
  Collision away = HeadOn({0, 0, -25});
  away.contacts.back().normal = Vec3(0, 0, 1);
  damage->OnCollisionEnter(away);
  EXPECT_EQ(renderer->DrawnMesh(), coarse.get()) << "a contact that moves nothing keeps the plain mesh";
  damage->OnCollisionEnter(HeadOn({0, 0, -25}));
  EXPECT_EQ(renderer->DrawnMesh(), renderer->mesh.get()) << "the dent shows";
  damage->Repair();
  EXPECT_EQ(renderer->DrawnMesh(), coarse.get());
}

}  // namespace
}  // namespace bay
