// Every kind the hero drives, ridden under a panel that holds the game's keys (a notice before an advertisement):
// nobody is at the controls, so the vehicle comes to a stop, or to a hover, instead of running on unseen; the key
// still held through it drives on once the panel goes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/city/city_plan.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "play/vehicles_fixture.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using play::Shows;

struct HeldRide {
  const char* name;
  Key key;  ///< Held from the start of the ride to its end, panel or not.
  /// Boards the kind and gets it under way; the vehicle, or nullptr when that failed.
  std::function<SceneObject*(PlayVehicles&)> board;
  bool flies = false;
};

class PlayVehiclesHeld : public PlayVehicles, public ::testing::WithParamInterface<HeldRide> {
 public:
  SceneObject* Board(SceneObject* vehicle, const Vec3& from) {
    if (!vehicle) return nullptr;
    hero->GetTransform().SetPosition(from);
    if (!driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == vehicle; }, 3)) return nullptr;
    Press(Key::F);
    return driver.WaitUntil([&] { return interactions->inVehicle; }, 8) ? vehicle : nullptr;
  }
  SceneObject* Astride(const char* spot, VehicleType kind, float aside = 1.5f) {
    SceneObject* v = KindAtSpot(spot, kind);
    if (!v) return nullptr;
    return Board(v, v->transform.Position() - v->transform.Right() * aside - Vec3(0, 0.2f, 0));
  }
  SceneObject* Scooter() {
    SceneObject* berth = SceneObject::Find("ScooterBerth", true);
    SceneObject* slip = SceneObject::Find("Slipway", true);
    if (!berth || !slip) return nullptr;
    Transform& s = slip->transform;
    Vec3 onSlope = s.Position() + s.Forward() * 3.0f + s.Up() * 0.4f;
    onSlope.x = berth->transform.Position().x - 4.5f;
    hero->GetTransform().SetPosition(onSlope + Vec3(0, 0.6f, 0));
    if (!driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) return nullptr;
    SceneObject* boat = NearestScooter();
    if (!bay::WalkTo(driver, hero->Owner(), [&] { return boat->transform.Position(); },
                     [] { return Shows("GetInVehicle"); }, 10))
      return nullptr;
    Press(Key::F);
    return driver.WaitUntil([&] { return interactions->inVehicle; }, 2) ? boat : nullptr;
  }
  SceneObject* Helicopter() {
    SceneObject* heli = KindAtSpot("HelicopterSpot", VehicleType::Copter);
    if (!heli) return nullptr;
    Transform& h = heli->transform;
    if (!Board(heli, h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0))) return nullptr;
    const float ground = h.Position().y;
    driver.SetKey(Key::Space, true);
    const bool up = driver.WaitUntil([&] { return h.Position().y > ground + 15; }, 20);
    driver.SetKey(Key::Space, false);
    driver.Wait(1);
    return up ? heli : nullptr;
  }
};

TEST_P(PlayVehiclesHeld, StopsUnderAPanelThatHoldsTheKeysAndDrivesOnAfter) {
  const HeldRide& ride = GetParam();
  SceneObject* vehicle = ride.board(*this);
  ASSERT_NE(vehicle, nullptr) << "on board";
  Transform& v = vehicle->transform;
  driver.Wait(1.5f);  // seated, the rider's input free
  driver.SetKey(ride.key, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*vehicle) > 4; }, 8)) << "under way";
  driver.Wait(1.5f);

  SceneObject& notice = SceneObject::Create("HoldingNotice");
  notice.Add<HoldsGameKeys>();
  const Vec3 caught = v.Position();
  // Left to coast, the bikes and the scooter took 3.5 to 6.5 s to stop, the tank 5 s, and the helicopter drifted
  // on for 6 s, sinking 9 m; on their brakes, or levelled out to a hover, each stops in about a second.
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*vehicle) < 0.5f; }, 2)) << "brakes to a stop under the panel";
  driver.Wait(2);
  const Vec3 held = v.Position();
  driver.Wait(2);
  EXPECT_LT(Distance(v.Position(), held), 0.5f) << "and is held there";
  if (ride.flies) {
    EXPECT_LT(std::fabs(held.y - caught.y), 4) << "hovers at the height it had";
  }
  EXPECT_TRUE(interactions->inVehicle);

  SceneObject::Destroy(notice);
  driver.Step(2);
  driver.Wait(2.5f);
  EXPECT_GT(Distance(v.Position(), held), 2) << "the key held through it drives on";
  driver.SetKey(ride.key, false);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayVehiclesHeld,
    ::testing::Values(
        HeldRide{"Motorbike", Key::W, [](PlayVehicles& t) {
                   return static_cast<PlayVehiclesHeld&>(t).Astride("MotorbikeSpot", VehicleType::Motorbike);
                 }},
        HeldRide{"Bicycle", Key::W, [](PlayVehicles& t) {
                   return static_cast<PlayVehiclesHeld&>(t).Astride("BicycleSpot", VehicleType::Bicycle, 1.4f);
                 }},
        HeldRide{"WaterScooter", Key::W, [](PlayVehicles& t) { return static_cast<PlayVehiclesHeld&>(t).Scooter(); }},
        HeldRide{"Helicopter", Key::W, [](PlayVehicles& t) { return static_cast<PlayVehiclesHeld&>(t).Helicopter(); },
                 true},
        HeldRide{"Tank", Key::W, [](PlayVehicles& t) {
                   return static_cast<PlayVehiclesHeld&>(t).Astride("TankSpot", VehicleType::Tank, 2.8f);
                 }}),
    [](const ::testing::TestParamInfo<HeldRide>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bay
