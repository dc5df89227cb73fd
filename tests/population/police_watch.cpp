/*
 * Compares the police that traffic has out now with those remembered from the last look. Each look
 * builds fresh maps from the traffic manager's lists, carries a car's standing time over from the
 * old map, and reads a departure from whatever the old map holds and the new one lacks. What is
 * said of a vanished body is therefore its state when it was last looked at. Counts and story
 * lines only grow while the watch lives.
 */
#include "population/police_watch.h"

#include <fmt/format.h>

#include "camera_input/rig/camera_manager.h"
#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/police/police_siren.h"

namespace bay {

namespace {
// Height is left out, so a car on a bridge right over the hero is near him: (0, 0, 0) and (3, 50,
// 4) are 5 m apart here.
float Flat(const Vec3& a, const Vec3& b) { return Length(Vec3(a.x - b.x, 0, a.z - b.z)); }
}  // namespace

bool PlayerSees(const Vec3& at) {
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  const Vec3 chest = at + Vec3(0, 1, 0);
  // The line is cast only for a point already in the frustum. Triggers are ignored, so an
  // invisible volume does not hide a body.
  return CameraManager::IsInCameraFrustrum(chest) &&
         !Physics::Linecast(camera->Owner().transform.Position(), chest, nullptr,
                            static_cast<int32_t>(layers::kSightBlockMask), TriggerQuery::Ignore);
}

void PoliceWatch::Look() {
  TrafficManager* traffic = TrafficManager::TryInstance();
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* heroObject = SceneObject::FindWithTag("Player");
  Camera* camera = Camera::Main();
  // Leaving before the maps are touched keeps a frame without a hero or a camera from looking as
  // if every car and officer had gone home.
  if (!traffic || !pools || !heroObject || !camera) return;
  const Vec3 hero = heroObject->transform.Position();
  const Vec3 eye = camera->Owner().transform.Position();
  const double now = Time::Now();
  // View and distance are stored at each look, because a body that has gone can no longer be asked
  // where it stood.
  auto seen = [&](const Vec3& at, bool& inView, float& fromCamera) {
    fromCamera = Distance(at, eye);
    inView = PlayerSees(at);
  };

  std::map<const void*, Car> carsNow;
  for (const Ref<DrivableVehicle>& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    // A vehicle that is still listed but no longer in use by the pool is left out of the new map,
    // so it counts as gone.
    if (!vehicle || !pools->IsInUse(vehicle->Owner()) || !vehicle->Owner().Get<PoliceSiren>()) continue;
    Autopilot* autopilot = vehicle->Owner().GetInChildren<Autopilot>();
    if (!autopilot) continue;
    auto found = cars.find(vehicle);
    // The address is the identity: a pooled car that comes out again after a look without it
    // starts a new record and is counted again.
    Car car = found != cars.end() ? found->second : Car{};
    if (found == cars.end()) ++counts.cars;
    car.at = vehicle->MainRigidbodyPosition();
    seen(car.at, car.inView, car.fromCamera);
    Rigidbody* body = vehicle->MainRigidbody();
    const float speed = body ? Length(body->Velocity()) : 0;
    const bool crewInside = !autopilot->DriverExit;
    // Moving, letting the crew out or coming near the hero ends the standing, so a later stop is
    // timed from zero and can count as another stall.
    if (speed > kStallSpeed || !crewInside || Flat(car.at, hero) < atTheHero) {
      car.standingSince = -1;
      car.stallCounted = false;
    } else if (car.standingSince < 0) {
      // The first standing look only starts the clock. A car standing since t=12 is counted at the
      // first look after t=22.
      car.standingSince = now;
    } else if (!car.stallCounted && now - car.standingSince > kStallSeconds) {
      // Set once per standing, so a car that stays put adds one stall and not one per frame.
      car.stallCounted = true;
      ++counts.stalls;
      Vec3 way{0};
      // The call also fills `way`; a height above zero in it is told below as both sides blocked.
      const bool doorBlocked =
          vehicle->IsDoorBlockedOffset(autopilot->DropPassengersBlockingLayer, vehicle->GetTransform(), &way, true);
      story.push_back(fmt::format(
          "t={:.1f} a police car stands {:.0f} m from the hero at ({:.0f}, {:.0f}, {:.0f}) up {:.2f} working {} "
          "stuck {} water {} on the mesh {} door {}",
          now, Flat(car.at, hero), car.at.x, car.at.y, car.at.z, vehicle->GetTransform().Up().y, autopilot->isWorking,
          autopilot->isStacked, vehicle->DeepInWater,
          autopilot->NavigationAgent && autopilot->NavigationAgent->IsOnNavMesh(),
          !doorBlocked ? "free" : way.y > 0 ? "blocked both sides" : "blocked, far side free"));
    }
    carsNow[vehicle] = car;
  }
  // Runs before the old map is replaced, since the departures are the difference between the two.
  for (const auto& [id, car] : cars) {
    if (carsNow.contains(id)) continue;
    const bool near = car.inView && car.fromCamera < kNearInView;
    // Adds 1 or 0. A departure far off or out of view still gets its story line but is not
    // counted.
    counts.inViewDespawns += near;
    story.push_back(fmt::format("t={:.1f} a police car went home {} {:.0f} m from the camera", now,
                                car.inView ? "in view" : "out of view", car.fromCamera));
  }
  cars = std::move(carsNow);

  std::map<const void*, Officer> officersNow;
  for (const Ref<BaseNPC>& n : traffic->spawnedNpcs) {
    BaseNPC* npc = n.Get();
    if (!npc || !npc->StatusNpc || npc->StatusNpc->faction != Faction::Police || !pools->IsInUse(npc->Owner()))
      continue;
    if (!officers.contains(npc)) ++counts.officers;
    // Built anew at each look, since nothing about an officer is timed across frames.
    Officer o;
    o.at = npc->Owner().transform.Position();
    o.dead = npc->StatusNpc->Dead;
    seen(o.at, o.inView, o.fromCamera);
    officersNow[npc] = o;
  }
  for (const auto& [id, o] : officers) {
    if (officersNow.contains(id)) continue;
    // A dead officer may vanish in plain sight, so only a living one adds to the count.
    const bool near = !o.dead && o.inView && o.fromCamera < kNearInView;
    counts.inViewDespawns += near;
    story.push_back(fmt::format("t={:.1f} {} officer went home {} {:.0f} m from the camera", now,
                                o.dead ? "a dead" : "an", o.inView ? "in view" : "out of view", o.fromCamera));
  }
  officers = std::move(officersNow);
}

std::string PoliceWatch::Story() const {
  std::string out;
  for (const std::string& line : story) out += line + "\n";
  return out;
}

}  // namespace bay
