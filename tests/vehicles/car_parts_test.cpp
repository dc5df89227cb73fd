/*
 * Exercises the small components that sit on a car: the speed readout, the tyre that bursts on
 * contact, and the body parts that hand their meshes over for denting. The burst tests write the
 * speed by hand and call OnTriggerEnter themselves, so no real crash has to be simulated. A
 * PoolManager is created before a tyre bursts, because the loose tyre is borrowed from it. The
 * last two tests are about state that outlives a deactivation: a car lent a second time must have
 * whole tyres, and a car switched off and on must not list a mesh twice.
 */
#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "content/vehicles/car_templates.h"
#include "platform/physics/layer_names.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/parts/car_parts.h"

namespace bay {
namespace {

using CarPartsTest = PhysicsFixture;

TEST_F(CarPartsTest, SpeedReadsInWholeMilesPerHour) {
  SceneObject& car = SceneObject::Create("Car");
  auto& body = car.Add<Rigidbody>(1000.0f);
  body.SetUseGravity(false);
  auto& text = SceneObject::Create("Speed").Add<Text>();
  auto& calc = car.Add<SpeedCalculator>();
  calc.rb = body;
  calc.SpeedText = text;
  Steps(1);
  EXPECT_EQ(text.text, "0");
  // Moving backwards at 10 m/s gives 10 × 2.2369 = 22.369 mph: the sign of the direction is
  // dropped, and the text shows 22 without the fraction.
  body.SetVelocity(Vec3(0, 0, -10));
  Steps(1);
  EXPECT_NEAR(calc.Speed, 22.369f, 0.01f);
  EXPECT_EQ(text.text, "22");
}

TEST_F(CarPartsTest, ATyreBurstsOnceWhenTouchedFasterThanItsLimit) {
  // The limit is set to 60 below and the comparison is strict: 60 leaves the tyre whole, 60.5
  // bursts it. The four cases at 90 are fast enough, so each stays whole for one reason alone: the
  // Player tag, the Trigger tag, a trigger collider or the character layer.
  struct Case {
    float mph;
    const char* tag;
    bool trigger;  ///< The post is a zone or a sensor, not something solid.
    bool bursts;
    bool person = false;  ///< The post is someone run down.
  } cases[] = {{60, "", false, false},
               {60.5f, "", false, true},
               {90, "Player", false, false},
               {90, "Trigger", false, false},
               {90, "", true, false},
               {90, "", false, false, true}};
  LayerNames::Set(layers::kCharacter, "Character");
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& loose = SceneObject::CreateTemplate("LooseTyre");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mph);
    SceneObject& car = SceneObject::Create("Car");
    auto& calc = car.Add<SpeedCalculator>();
    // No step runs between here and the contact, so the speed stands although the calculator has
    // no body to read.
    calc.Speed = c.mph;
    SceneObject& wheel = SceneObject::Create("Wheel", &car);
    auto& collider = wheel.Add<WheelCollider>();
    SceneObject& tyre = SceneObject::Create("Tyre", &wheel);
    SceneObject& sensor = SceneObject::Create("Sensor", &wheel);
    auto& burst = sensor.Add<TireDamageScript>();
    burst.Player = calc;
    burst.TireMesh = tyre;
    burst.TheWheelCollider = collider;
    burst.TirePopSpeed = 60;
    burst.TireRigid = loose;
    burst.PopedTireSpawnPos = wheel;
    SceneObject& post = SceneObject::Create("Post");
    post.tag = c.tag;
    if (c.person) post.layer = layers::kCharacter;
    auto& postCollider = post.Add<BoxCollider>();
    postCollider.SetTrigger(c.trigger);
    burst.OnTriggerEnter(postCollider);
    // The signs of a burst go together: tyre mesh hidden, wheel radius zero, sensor off, loose
    // clone in the scene. Without a burst none of them may show.
    EXPECT_EQ(tyre.ActiveSelf(), !c.bursts);
    EXPECT_EQ(collider.radius == 0, c.bursts);
    EXPECT_EQ(sensor.ActiveSelf(), !c.bursts);
    EXPECT_EQ(SceneObject::Find("LooseTyre(Clone)") != nullptr, c.bursts);
    SceneObject::DestroyImmediate(car);
    SceneObject::DestroyImmediate(post);
    // A clone left in the scene would be found by name in the next case and counted as its burst.
    if (SceneObject* l = SceneObject::Find("LooseTyre(Clone)")) pools.ReturnToPool(l);
  }
}

TEST_F(CarPartsTest, ABurstTyreIsBackOnWhenThePooledCarIsLentAgain) {
  PoolManager& pools = SceneObject::Create("Pools").Add<PoolManager>();
  CarKit kit = BuildCarKit();
  SceneObject& carTemplate = BuildCar(kit, CityCars().front());
  SceneObject* car = pools.GetFromPool(carTemplate, Vec3(0, 0.5f, 0), kQuatIdentity);
  ASSERT_NE(car, nullptr);
  std::vector<TireDamageScript*> bursts;
  car->GetAllInChildren<TireDamageScript>(bursts, true);
  ASSERT_FALSE(bursts.empty());
  TireDamageScript& burst = *bursts.front();
  SceneObject& sensor = burst.Owner();
  WheelCollider& wheel = *burst.TheWheelCollider;
  // Read before the burst takes it to zero, since the second loan must restore this value.
  const float radius = wheel.radius;
  SceneObject& post = SceneObject::Create("Post");
  auto& postCollider = post.Add<BoxCollider>();
  burst.Player->Speed = burst.TirePopSpeed + 10;
  burst.OnTriggerEnter(postCollider);
  ASSERT_EQ(wheel.radius, 0);
  ASSERT_FALSE(burst.TireMesh->ActiveSelf());
  // The loose tyre is lent by its pool and goes back to it, so that bursts over a long game leave none lying about.
  SceneObject* loose = SceneObject::Find("LooseTyre(Clone)");
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(pools.IsInUse(*loose));
  Steps(static_cast<int>((TireDamageScript::kLooseTyreSeconds + 1) / Time::FixedDelta()));
  EXPECT_FALSE(pools.IsInUse(*loose)) << "home after its time";

  // No step runs between the return and the checks on the tyre, so the repair has to happen in the
  // return or the loan itself. It must be the same car, as a fresh clone would have whole tyres
  // anyway and prove nothing.
  ASSERT_TRUE(pools.ReturnToPool(car));
  ASSERT_EQ(pools.GetFromPool(carTemplate, Vec3(0, 0.5f, 0), kQuatIdentity), car) << "the same car again";
  EXPECT_FLOAT_EQ(wheel.radius, radius);
  EXPECT_TRUE(burst.TireMesh->ActiveSelf());
  EXPECT_TRUE(sensor.ActiveInHierarchy()) << "and it can burst again";
  // Set again because the calculator may have overwritten the speed during the steps since the
  // first burst.
  burst.Player->Speed = burst.TirePopSpeed + 10;
  burst.OnTriggerEnter(postCollider);
  ASSERT_EQ(SceneObject::Find("LooseTyre(Clone)"), loose) << "lent the same loose tyre again";
  EXPECT_LT(Length(loose->Get<Rigidbody>()->Velocity()), 1e-3f) << "at rest, though it was falling when it went home";
}

TEST_F(CarPartsTest, BodyPartsJoinTheDentsOnceThoughThePooledCarIsEnabledAgain) {
  SceneObject& car = SceneObject::Create("Car");
  auto& damage = car.Add<CarDamage>();
  SceneObject& bumper = SceneObject::Create("Bumper", &car);
  auto& r = bumper.Add<MeshRenderer>();
  // The renderer is assigned after Add has returned, so the enables in the loop below are the ones
  // that find it in the list.
  bumper.Add<CarBodyParts>().meshRenderers = {r};
  for (int i = 0; i < 3; ++i) {
    car.SetActive(false);
    car.SetActive(true);
  }
  ASSERT_EQ(damage.MeshList.size(), 1u);
  EXPECT_EQ(damage.MeshList[0].Get(), &r);
}

}  // namespace
}  // namespace bay
