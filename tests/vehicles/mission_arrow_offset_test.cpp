// While the player drives or rides, the mission arrow floats at an offset from the vehicle that its settings give:
// every kind must put it clear above its own top (and its rider), or the arrow sits hidden inside the body.

#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/vehicles/kind_templates.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class MissionArrowOffset : public PhysicsFixture {};

TEST_F(MissionArrowOffset, EveryKindFloatsTheArrowAboveItsTop) {
  SceneObject::Create("Pools").Add<PoolManager>();
  KindTemplates kinds = BuildKindTemplates(nullptr);
  for (SceneObject* kind : kinds.All()) {
    ASSERT_NE(kind, nullptr);
    DrivableVehicle* vehicle = kind->GetInChildren<DrivableVehicle>(true);
    ASSERT_NE(vehicle, nullptr) << kind->name;
    VehicleSpecific* settings = vehicle->VehicleSpecificPrefab.Get();
    ASSERT_NE(settings, nullptr) << kind->name;
    EXPECT_GT(settings->ArrowPosOffset.y, settings->MaxHeight + 0.5f) << kind->name;
  }
}

}  // namespace
}  // namespace bay
