#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {
namespace {

class Props : public PhysicsFixture {
 protected:
  PseudoDynamicObject& Lamp(const Vec3& at) {
    SceneObject& lamp = StaticBox("Lamp", at, Vec3(0.4f, 4, 0.4f));
    return lamp.Add<PseudoDynamicObject>();
  }
  Rigidbody& Mover(const char* name, float mass, const Vec3& at, const Vec3& velocity) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    o.Add<BoxCollider>(Vec3(2, 1.5f, 1.5f));
    auto& body = o.Add<Rigidbody>(mass);
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
    return body;
  }
};

TEST_F(Props, ACarAtTownSpeedKnocksALampLooseAndKeepsItsSpeed) {
  PseudoDynamicObject& lamp = Lamp({0, 2, 0});
  Rigidbody& car = Mover("Car", 1500, {-4, 2, 0}, {12, 0, 0});
  Steps(40);
  ASSERT_TRUE(lamp.IsDynamic());
  ASSERT_NE(lamp.OwnRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(lamp.OwnRigidbody()->Mass(), 100);
  EXPECT_GT(car.Velocity().x, 10);  // not stopped dead by the prop
}

// What the hitter keeps is the speed of its body, not that of the corner that struck: a car rolling or spinning as
// it meets the lamp must not be thrown off faster, or upwards, by its own spin.
TEST_F(Props, ASpinningCarKeepsItsOwnSpeedAndIsNotThrownUpByItsSpin) {
  struct Case {
    const char* name;
    Vec3 spin;  ///< rad/s
  };
  const Case cases[] = {{"rolling", {7, 0, 0}}, {"pitching", {0, 0, -7}}, {"spinning flat", {0, 7, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.Shutdown();
    SetUp();
    PseudoDynamicObject& lamp = Lamp({0, 2, 0});
    Rigidbody& car = Mover("Car", 1500, {-2.5f, 2, 0.3f}, {12, 0, 0});
    car.SetAngularVelocity(c.spin);
    float fastest = 0, rise = 0;
    for (int i = 0; i < 20; ++i) {
      Steps(1);
      fastest = std::max(fastest, Length(car.Velocity()));
      rise = std::max(rise, std::fabs(car.Velocity().y));
    }
    ASSERT_TRUE(lamp.IsDynamic());
    EXPECT_LT(fastest, 12.1f);
    EXPECT_LT(rise, 1.0f);
    EXPECT_GT(car.Velocity().x, 8);  // still not stopped dead
  }
}

TEST_F(Props, ALightTapLeavesTheLampStanding) {
  PseudoDynamicObject& lamp = Lamp({0, 2, 0});
  Mover("Ball", 1, {-4, 2, 0}, {5, 0, 0});
  Steps(60);
  EXPECT_FALSE(lamp.IsDynamic());
  EXPECT_EQ(lamp.Owner().Get<Rigidbody>(), nullptr);
}

TEST_F(Props, APushIsClampedForFiveSecondsAndAStashPutsThePropBack) {
  PseudoDynamicObject& lamp = Lamp({0, 2, 0});
  lamp.ReplaceOnDynamic({20000, 0, 0}, kVec3Zero);  // 200 m/s on 100 kg
  Rigidbody* body = lamp.OwnRigidbody();
  ASSERT_NE(body, nullptr);
  body->SetUseGravity(false);
  for (int i = 0; i < 200; ++i) {
    engine.Frame(Time::FixedDelta());
    EXPECT_LE(Length(body->Velocity()), 75.01f) << i;
  }
  Steps(60);  // past the 5 s
  lamp.ReplaceOnDynamic({20000, 0, 0}, kVec3Zero);
  Steps(2);
  EXPECT_GT(Length(body->Velocity()), 75);

  lamp.Owner().SetActive(false);  // its sector is stashed
  EXPECT_FALSE(lamp.IsDynamic());
  EXPECT_EQ(lamp.Owner().transform.Position(), Vec3(0, 2, 0));
  Steps(1);
  lamp.Owner().SetActive(true);
  EXPECT_EQ(lamp.Owner().Get<Rigidbody>(), nullptr);
  EXPECT_EQ(lamp.OwnRigidbody(), nullptr);
}

}  // namespace
}  // namespace bay
