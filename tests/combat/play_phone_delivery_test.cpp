#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_driver.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "economy/items/game_item_vehicle.h"
#include "platform/core/scene_object.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "../play/city_spots.h"

namespace bay {
namespace {

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
Vec3 OnGround(Vec2 p) { return Vec3(p.x, CityPlan::kGroundHeight, p.y); }

/// The unit axis of the plan's road nearest the point, and the point's foot on its centre line.
Vec3 RoadAxisNear(Vec3 at, Vec3* foot) {
  const CityPlan& plan = SharedCityPlan();
  const Vec2 p(at.x, at.z);
  float best = 1e9f;
  Vec3 axis(1, 0, 0);
  for (const RoadEdge& e : plan.edges) {
    const Vec2 a = plan.nodes[e.a].position, b = plan.nodes[e.b].position, ab = b - a;
    const Vec2 q = ClosestOnSegment(p, a, b);
    if (glm::length(p - q) >= best) continue;
    best = glm::length(p - q);
    axis = Normalize(Vec3(ab.x, 0, ab.y));
    *foot = OnGround(q);
  }
  return axis;
}

// A car called up by phone is put down in the kerb lane of the nearest road, facing along it, with no prop of the
// street and not the hero inside its outline, rather than at the bare point five metres ahead of him: facing a lamp
// post along the pavement (the point ahead lies in the post), facing the road from the pavement, and standing in
// the kerb lane himself.
TEST(PlayPhone, ACarCalledByPhoneStandsInTheKerbLaneAlongTheRoadClearOfPropsAndTheHero) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return TrafficManager::TryInstance() && TrafficManager::TryInstance()->Awaked(); }, 5))
      << "the road map is read";
  GameManager& hub = *GameManager::Instance();
  const int taxiRow = static_cast<int>(PhoneCallCheatsManager::SpawnVehicleType::Taxi);
  SceneObject* item = hub.cheatManager[static_cast<size_t>(taxiRow)].vehicleItemObject.Get();
  ASSERT_TRUE(item);
  const SceneObject& taxi = *item->Get<GameItemVehicle>()->VehiclePrefab;
  const VehicleSpecific& outline = *taxi.Get<DrivableVehicle>()->VehicleSpecificPrefab;
  PhoneCallCheatsManager* phone = SceneObject::FindAllOfType<PhoneCallCheatsManager>(true).front();
  SceneObject* hero = SceneObject::FindWithTag("Player");

  // The lamp post on a straight stretch of pavement nearest the spawn.
  const CityPlan& plan = SharedCityPlan();
  const Vec3 spawn = hero->transform.Position();
  const Prop* lamp = nullptr;
  for (const Prop& p : plan.props) {
    if (p.kind != PropKind::Lamp) continue;
    Vec3 foot;
    const Vec3 along = RoadAxisNear(OnGround(p.position), &foot);
    if (play::BeyondTheRoad(OnGround(p.position) + along * 8.f) == 0 ||
        play::BeyondTheRoad(OnGround(p.position) - along * 8.f) == 0)
      continue;  // by a crossing
    if (!lamp || Distance(OnGround(p.position), spawn) < Distance(OnGround(lamp->position), spawn)) lamp = &p;
  }
  ASSERT_TRUE(lamp);
  const Vec3 post = OnGround(lamp->position);
  Vec3 centre;
  const Vec3 along = RoadAxisNear(post, &centre);
  const Vec3 toRoad = Normalize(Flat(centre - post));
  const float kerbLane = Length(Flat(centre - post)) - CityPlan::kSidewalkWidth * 0.5f;

  struct Case {
    const char* where;
    Vec3 stand, facing;
  } cases[] = {
      {"facing a lamp post along the pavement", post - along * PhoneCallCheatsManager::kSpawnDistance, along},
      {"facing the road from the pavement", post + along * 2.f, toRoad},
      {"in the kerb lane, facing along it", post + toRoad * kerbLane + along * 3.f, along},
  };
  const float halfWidth = outline.MaxWidth * 0.5f, halfLength = outline.MaxLength * 0.5f;
  for (const Case& c : cases) {
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(c.stand + Vec3(0, 0.2f, 0),
                                                                    LookRotation(c.facing, kVec3Up));
    driver.Step(3);
    const Vec3 at = hero->transform.Position();
    const Vec3 ahead = PhoneCallCheatsManager::SpawnPoint(taxiRow, at, hero->transform.Forward());
    const Pose pose = phone->DeliveryPose(taxi, ahead);
    const Vec3 forward = pose.rotation * kVec3Forward, right = pose.rotation * kVec3Right;
    Vec3 foot;
    EXPECT_GT(std::fabs(Dot(forward, RoadAxisNear(pose.position, &foot))), 0.99f) << c.where << ": not along the road";
    for (float x : {-halfWidth, halfWidth})
      for (float z : {-halfLength, halfLength})
        EXPECT_EQ(play::BeyondTheRoad(pose.position + right * x + forward * z), 0) << c.where << ": off the road";
    auto inside = [&](Vec3 p, float margin) {
      const Vec3 d = Flat(p - pose.position);
      return std::fabs(Dot(d, right)) < halfWidth + margin && std::fabs(Dot(d, forward)) < halfLength + margin;
    };
    for (const Prop& p : plan.props)
      EXPECT_FALSE(inside(OnGround(p.position), 0.2f))
          << c.where << ": a prop at (" << p.position.x << ", " << p.position.y << ") stands in it";
    EXPECT_FALSE(inside(at, 0.5f)) << c.where << ": on the hero";
    EXPECT_LT(Distance(Flat(pose.position), Flat(ahead)), 15) << c.where << ": far from the point ahead";
    EXPECT_LT(std::fabs(pose.position.y - CityPlan::kGroundHeight), 0.2f) << c.where << ": on the road's surface";
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
