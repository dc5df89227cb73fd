/*
 * Checks how a garage exchanges its parked vehicle for another model. A request goes to the
 * sensor, which swaps at once or keeps spawnRequest raised and tries again on a later tick, until
 * the parked car is inside and no pedestrian is. The respawner holds both the model to produce and
 * the vehicle now standing there, and the tests read the outcome from it. The last test puts the
 * manager on top, which has to remember the chosen item when the vehicle is reset.
 */
#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/items_manager.h"
#include "platform/core/log.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/vehicle_source.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

/// A garage volume with its respawner, and two vehicle models made of a body and a source box.
class GarageTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    oldModel = &Model("OldCar");
    newModel = &Model("NewCar");
    SceneObject& garage = SceneObject::Create("Garage");
    respawner = &SceneObject::Create("Spot", &garage).Add<ControlableObjectRespawner>();
    respawner->ObjectPrefab = oldModel;
    // Switched off while the volume is built, so that the sensor already has its trigger box and
    // respawner when it first becomes active.
    garage.SetActive(false);
    SceneObject& volume = SceneObject::Create("Volume", &garage);
    volume.Add<BoxCollider>(Vec3(6, 3, 8)).SetTrigger(true);
    sensor = &volume.Add<GarageSensor>();
    sensor->GarageRespawner = *respawner;
    garage.SetActive(true);
    // These steps let the old car appear and the trigger report it; the tests count on both from
    // their first line.
    Steps(2);
  }
  static SceneObject& Model(const char* name) {
    SceneObject& root = SceneObject::CreateTemplate(name);
    // No ground is laid in this set-up, so with gravity on the car would drop out of the volume
    // during the longer waits.
    root.Add<Rigidbody>(1000.0f).SetUseGravity(false);
    SceneObject& source = SceneObject::CreateTemplate("Source", &root);
    source.Add<BoxCollider>(Vec3(2, 1.5f, 4)).SetTrigger(true);
    source.Add<VehicleSource>();
    return root;
  }
  SceneObject* Current() const { return respawner->GetControlledObject(); }
  // Clones are told apart by the template the pool made them from; a null object matches no model.
  bool IsModel(const SceneObject* o, const SceneObject* model) const { return o && pools->PrefabOf(o) == model; }

  PoolManager* pools = nullptr;
  SceneObject* oldModel = nullptr;
  SceneObject* newModel = nullptr;
  ControlableObjectRespawner* respawner = nullptr;
  GarageSensor* sensor = nullptr;
};

TEST_F(GarageTest, AnEmptyGarageSwapsAtOnceAndAPedestrianPostponesItForAWholeTick) {
  SceneObject* old = Current();
  ASSERT_TRUE(IsModel(old, oldModel));
  EXPECT_EQ(sensor->enteredVehicles.size(), 1u) << "the parked car is seen inside";

  SceneObject& walker = SceneObject::Create("Walker");
  // With both boxes centred on the origin, the volume reaches 3 sideways and 4 forward, the car's
  // box only 1 and 2. At (2, 0, 3) the walker is therefore in the garage but clear of the car.
  walker.transform.SetPosition(Vec3(2, 0, 3));
  walker.Add<Rigidbody>(80.0f).SetUseGravity(false);
  walker.Add<CapsuleCollider>();
  Steps(2);
  sensor->SpawnNewVehicle(newModel);
  EXPECT_TRUE(sensor->spawnRequest) << "someone stands in the garage";
  EXPECT_TRUE(IsModel(Current(), oldModel));
  // Leaving does not trigger the swap by itself: it takes a tick that finds the garage free, hence
  // the two waits.
  SceneObject::Destroy(walker);
  Steps(int(1.5f / Time::FixedDelta()));  // the tick after he left still saw him
  Steps(int(1.1f / Time::FixedDelta()));
  EXPECT_FALSE(sensor->spawnRequest);
  EXPECT_TRUE(IsModel(Current(), newModel));
  EXPECT_FALSE(old->ActiveInHierarchy()) << "the old car went back to its pool";
}

TEST_F(GarageTest, ACarDrivenOutOfTheGarageHoldsTheSwapUntilItIsBack) {
  SceneObject* old = Current();
  old->transform.SetPosition(Vec3(40, 0, 0));
  Steps(2);
  EXPECT_TRUE(sensor->enteredVehicles.empty());
  // A volume with nobody in it is not enough here: while the old car is away the request stays
  // pending, and only the respawner's model changes straight away.
  sensor->SpawnNewVehicle(newModel);
  EXPECT_TRUE(sensor->spawnRequest);
  EXPECT_EQ(respawner->ObjectPrefab.Get(), newModel) << "a later respawn brings the new one anyway";
  old->transform.SetPosition(respawner->GetTransform().Position());
  Steps(int(1.1f / Time::FixedDelta()));
  EXPECT_TRUE(IsModel(Current(), newModel));
}

// The car chosen in the shop is the garage's car from then on: a resurrection puts it back, not the starting car.
// Before any choice the starting car is the choice, read from a fresh profile without a word of damage.
TEST_F(GarageTest, AResurrectionBringsBackTheChosenCarNotTheStartingOne) {
  std::vector<std::string> warnings;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  auto item = [](int id, SceneObject& model) -> GameItemVehicle& {
    auto& vehicle = SceneObject::Create("Item").Add<GameItemVehicle>();
    vehicle.ID = id;
    vehicle.VehiclePrefab = model;
    ItemsManager::Register(vehicle);
    return vehicle;
  };
  // Both items are registered before the manager is created, so that a lookup by ID during its
  // start can find them.
  item(GarageManager::kMainVehicleId, *oldModel);
  GameItemVehicle& bought = item(41, *newModel);
  GarageManager& garage = SceneObject::Create("Manager").Add<GarageManager>();
  garage.MainRespawner = *respawner;
  garage.GarageSensor = *sensor;
  Steps(2);
  // Removed ahead of the first ASSERT, because a failed one leaves the test at once and the
  // listener would go on writing to a destroyed vector.
  Log::RemoveListener(listener);
  ASSERT_TRUE(IsModel(Current(), oldModel)) << "the starting car stands there first";
  // The message is evaluated only when the check fails, so front() is not reached with an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  garage.SetVehicle(bought);
  Steps(2);
  ASSERT_TRUE(IsModel(Current(), newModel));
  garage.ResetVehicle();
  Steps(2);
  EXPECT_TRUE(IsModel(Current(), newModel)) << "after a resurrection";
  EXPECT_EQ(GarageManager::ChosenVehicle(), &bought) << "and in the next game";
}

}  // namespace
}  // namespace bay
