#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/vehicles/car_templates.h"
#include "hud/marks/mark_for_mini_map.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/police/police_siren.h"

namespace bay {
namespace {

class PoliceSirenTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(50);
    CarKit kit = BuildCarKit();
    SceneObject* police = nullptr;
    for (SceneObject* t : BuildCityCars(kit))
      if (t->Get<PoliceSiren>()) police = t;
    ASSERT_NE(police, nullptr);
    car = &Instantiate(*police, Vec3(0, 0.5f, 0), kQuatIdentity);
    siren = car->Get<PoliceSiren>();
  }
  SceneObject* car = nullptr;
  PoliceSiren* siren = nullptr;
};

TEST_F(PoliceSirenTest, AnOfficerAtTheWheelFlashesTheLightsEveryHalfSecondUntilHeLeaves) {
  SceneObject& officer = SceneObject::Create("Officer", car);
  auto& driver = officer.Add<DummyDriver>();
  siren->Init();
  Steps(5);
  EXPECT_FALSE(siren->working);  // the seat takes a moment
  Steps(10);
  ASSERT_TRUE(siren->working);
  EXPECT_EQ(siren->SirenAudioSource->clip, siren->SirenSound);
  EXPECT_NE(siren->SirenSound, nullptr);
  bool red = siren->RedLight->ActiveSelf();
  EXPECT_NE(red, siren->BlueLight->ActiveSelf());
  // The car's minimap mark blinks red and blue beside the roof lights.
  ASSERT_TRUE(siren->RedMark && siren->BlueMark);
  EXPECT_TRUE(siren->RedMark->Get<MarkForMiniMap>() && siren->BlueMark->Get<MarkForMiniMap>());
  bool redMark = siren->RedMark->ActiveSelf();
  EXPECT_NE(redMark, siren->BlueMark->ActiveSelf());
  int changes = 0, markChanges = 0;
  for (int i = 0; i < 100; ++i) {  // 2 s, one frame a step
    Steps(1);
    if (siren->RedLight->ActiveSelf() != red) {
      ++changes;
      red = !red;
    }
    if (siren->RedMark->ActiveSelf() != redMark) {
      ++markChanges;
      redMark = !redMark;
      EXPECT_NE(redMark, siren->BlueMark->ActiveSelf());
    }
  }
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(markChanges, 6);  // every 15 frames
  driver.DummyExitEvent.Raise();
  EXPECT_FALSE(siren->working);
  EXPECT_FALSE(siren->RedLight->ActiveSelf());
  EXPECT_FALSE(siren->BlueLight->ActiveSelf());
  EXPECT_FALSE(siren->RedMark->ActiveSelf());
  EXPECT_FALSE(siren->BlueMark->ActiveSelf());
  EXPECT_EQ(siren->SirenAudioSource->clip, nullptr);
}

TEST_F(PoliceSirenTest, ACarWithoutAnOfficerStaysSilent) {
  siren->Init();
  Steps(20);
  EXPECT_FALSE(siren->working);
  SceneObject::Create("Officer", car).Add<DummyDriver>();
  Steps(20);
  EXPECT_FALSE(siren->working);
}

// The roof bar and its lamps stand above the cabin: the view over a parked police car and a shot at the lamps meet
// the car's body there, not the street behind it, and the hit reaches the car's status.
TEST_F(PoliceSirenTest, TheRoofLampsAreSolidToTheViewAndToShots) {
  Steps(30);
  for (SceneObject* lamp : {siren->RedLight.Get(), siren->BlueLight.Get()}) {
    ASSERT_TRUE(lamp && lamp->Get<MeshRenderer>());
    const Aabb bounds = lamp->Get<MeshRenderer>()->WorldBounds();
    const Vec3 middle = (bounds.min + bounds.max) * 0.5f;
    RaycastHit down;
    ASSERT_TRUE(Physics::Raycast(Vec3(middle.x, bounds.max.y + 3, middle.z), kVec3Down, &down, 5));
    EXPECT_GT(down.point.y, bounds.max.y - 0.03f) << "the lamp's top lies " << bounds.max.y << " m high";
    // Across the car at the lamps' height, as the eye or a bullet passes over the cabin.
    const Vec3 side = car->transform.Right();
    RaycastHit across;
    ASSERT_TRUE(Physics::Raycast(middle - side * 3.0f, side, &across, 6)) << "nothing at " << middle.y << " m";
    EXPECT_NE(across.collider->Owner().Get<VehicleStatus>(), nullptr);
  }
}

}  // namespace
}  // namespace bay
