// A car driven into the props along the pavement: a lamp that gives way lets the car go on as it came, neither
// stopped dead nor thrown off by its own bounce over the kerb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "content/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {
namespace {

using PlayStreetProps = play::HeroInTheCity;

/// The last lamp along the far pavement of the spawn's street, where it meets the coast road.
const Prop* LampAtTheCoastEnd() {
  const Vec3 kerb = play::DownTheSpawnStreet(0, 0);
  const Prop* last = nullptr;
  for (const Prop& p : SharedCityPlan().props)
    if (p.kind == PropKind::Lamp && std::fabs(p.position.y - kerb.z) < 1.5f && (!last || p.position.x > last->position.x))
      last = &p;
  return last;
}

PseudoDynamicObject* PropAt(Vec2 spot) {
  for (PseudoDynamicObject* p : SceneObject::FindAllOfType<PseudoDynamicObject>()) {
    const Vec3 at = p->GetTransform().Position();
    if (glm::distance(Vec2(at.x, at.z), spot) < 0.5f) return p;
  }
  return nullptr;
}

// The first job's pickup, driven at 40 km/h up the kerb lane and turned in late, runs up over the kerb into the lamp
// at the end of the street. The car is still rocking from the kerb as it strikes; what it keeps once the lamp gives
// way is the speed of its body. Before, it took the speed of its striking corner, spin and all, and hopped off the
// lamp at over 3 m/s upwards.
TEST_F(PlayStreetProps, APickupThatBouncesOverTheKerbIntoALampGoesOnAsItCame) {
  const Prop* lampSpot = LampAtTheCoastEnd();
  ASSERT_NE(lampSpot, nullptr);
  SceneObject* car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The street to itself, so what the pickup meets is the lamp alone.
  TrafficManager::Instance().AllowSpawnTraffic(false);

  // Turned in 12 m before the lamp, so that the pickup, whose keys bend it gently for their first half second, still
  // comes up over the kerb into it at town speed.
  constexpr float kRunUp = 47, kTurnIn = 12, kCruise = 11.2f;  // m, m before the lamp, m/s
  const Vec3 lane = play::DownTheSpawnStreet(0, 2.44f);
  const Vec3 start(lampSpot->position.x - kRunUp, CityPlan::kGroundHeight + 0.8f, lane.z);
  const Quat east = LookRotation(Vec3(1, 0, 0));
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(start + Vec3(0, 0.3f, 4), east));
  driver.Wait(1);
  car->transform.SetPositionAndRotation(start, east);
  body->Teleport(start, east, true);
  driver.Wait(1);
  Transform& t = car->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.6f + t.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6)) << "at the wheel";
  PseudoDynamicObject* lamp = PropAt(lampSpot->position);
  ASSERT_NE(lamp, nullptr);

  Vec3 before = body->Velocity();
  for (int frame = 0; frame < 600 && !lamp->IsDynamic(); ++frame) {
    before = body->Velocity();
    // Turned in off the throttle: held into the turn, W would ease the pickup down to a corner's pace.
    const bool turning = t.Position().x > lampSpot->position.x - kTurnIn;
    driver.SetKey(Key::W, BodySpeed(*car) < kCruise && !turning);
    driver.SetKey(Key::D, turning);
    driver.Step();
  }
  driver.SetKey(Key::D, false);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(lamp->IsDynamic()) << "the pickup knocked the lamp loose";
  EXPECT_GT(Length(before), 9) << "at town speed";

  float jolt = Length(body->Velocity() - before), rise = body->Velocity().y;
  Vec3 last = body->Velocity();
  for (int frame = 0; frame < 60; ++frame) {
    driver.Step();
    const Vec3 v = body->Velocity();
    jolt = std::max(jolt, Length(v - last));
    rise = std::max(rise, v.y);
    last = v;
  }
  driver.SetKey(Key::W, false);
  EXPECT_LT(jolt, 1.5f) << "no kick as the lamp gives way";
  EXPECT_LT(rise, 2.0f) << "not thrown up off the lamp";
  EXPECT_GT(BodySpeed(*car), 6) << "not stopped dead by the lamp";
}

// Whatever the city stands up that is solid and does not move (buildings, furniture, shelters, stands, entrances,
// fences) keeps out of the paved width of every road and off the crossings, so no lane holds a thing a car stops at.
// The whole built city is walked, every sector's pieces included, and not the plan alone: some pieces are placed
// beside it.
TEST_F(PlayStreetProps, NothingSolidThatStandsStillStandsInALane) {
  constexpr float kTouch = 0.02f;  ///< A kerb slab may meet the road's edge (m).
  constexpr float kUnderTraffic = 3;  ///< Higher than a truck's roof is overhead, not in the lane (m).
  const CityPlan& plan = SharedCityPlan();
  std::vector<GroundRect> paved;
  for (const RoadEdge& e : plan.edges) {
    const Vec2 a = plan.nodes[static_cast<size_t>(e.a)].position, b = plan.nodes[static_cast<size_t>(e.b)].position;
    const Vec2 half(CityPlan::RoadHalfWidth(e.lineCount));
    paved.push_back({glm::min(a, b) - half + Vec2(kTouch), glm::max(a, b) + half - Vec2(kTouch)});
  }
  const unsigned standing = layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kSmallDynamic});
  int looked = 0;
  for (Collider* c : SceneObject::FindAllOfType<Collider>(true)) {
    if (c->IsTrigger() || c->AttachedRigidbody() || !(standing & (1u << c->Owner().layer))) continue;
    const Bounds b = c->WorldBounds();
    if (b.Min().y > CityPlan::kKerbHeight + kUnderTraffic) continue;
    ++looked;
    const GroundRect foot{{b.Min().x, b.Min().z}, {b.Max().x, b.Max().z}};
    for (const GroundRect& road : paved)
      EXPECT_FALSE(foot.min.x < road.max.x && road.min.x < foot.max.x && foot.min.y < road.max.y && road.min.y < foot.max.y)
          << c->Owner().name << " under " << (c->Owner().transform.Parent() ? c->Owner().transform.Parent()->Owner().name : "")
          << " stands in the road between " << road.min.x << " " << road.min.y << " and " << road.max.x << " " << road.max.y
          << ", its foot " << foot.min.x << " " << foot.min.y << " to " << foot.max.x << " " << foot.max.y;
  }
  EXPECT_GT(looked, 500) << "the city's solid pieces were all looked at";
}

}  // namespace
}  // namespace bay
