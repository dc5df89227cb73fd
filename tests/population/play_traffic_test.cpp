#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "camera_input/rig/camera_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "population/traffic/traffic_light.h"
#include "population/traffic/traffic_driver.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/collider.h"
#include "content/layers.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "runtime/quality/quality_manager.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/sectors/sector_manager.h"
#include "support/log_guard.h"
#include "../play/city_spots.h"
#include "../play/play_support.h"
#include "platform/core/time.h"

namespace bay {
namespace {

// Civilian cars with seated drivers come out beyond a sector's reach around the camera, keep to their lanes on the
// road map, and go home once the camera has left their part of the city.
TEST(PlayPopulation, TrafficFlowsAlongTheLanesAndGoesHomeBehindTheCamera) {
  RegisterScenes();
  GameDriver driver({.scene = "CityTour", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil(
      [] {
        TrafficManager* t = TrafficManager::TryInstance();
        return t && t->currentVehicleCount >= t->MaxCountVehicles;
      },
      15));
  TrafficManager& traffic = TrafficManager::Instance();
  EXPECT_EQ(traffic.currentVehicleCount, static_cast<int>(traffic.spawnedVehicle.size()));
  const Vec3 camera = SectorManager::Instance().DynamicWorldCenter();
  std::map<const void*, Vec3> start;
  for (const CarProbe& car : ProbeTraffic()) {
    EXPECT_GT(Distance(car.position, camera), SectorManager::Instance().SectorSize * 0.9f);
    EXPECT_TRUE(car.seated) << "nobody at the wheel";
    EXPECT_TRUE(car.hasProxy);
    EXPECT_TRUE(car.driven);
    start[car.id] = car.position;
  }
  driver.Wait(8);
  int moved = 0;
  for (const CarProbe& car : ProbeTraffic()) {
    auto at = start.find(car.id);
    if (at == start.end()) continue;
    if (Distance(car.position, at->second) > 20) ++moved;
    EXPECT_LT(car.offLane, 2.5f) << "a car left its lane";
    EXPECT_GT(car.upY, 0.9f) << "a car tipped over";
  }
  EXPECT_GE(moved, 2) << "the traffic stands";

  SceneObject* cameraObject = SceneObject::Find("Main Camera");
  ASSERT_NE(cameraObject, nullptr);
  cameraObject->transform.SetPosition({280, 80, 280});
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        for (const CarProbe& car : ProbeTraffic())
          if (start.contains(car.id)) return false;
        return true;
      },
      15));
  EXPECT_EQ(traffic.currentVehicleCount, static_cast<int>(traffic.spawnedVehicle.size()));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The real map's two road maps arrive cut off halfway, as a damaged data file would: both are reported, the
// streets stay empty of cars and walkers, and the hero plays on.
TEST(PlayPopulation, ACutOffRoadMapIsReportedAndLeavesTheStreetsEmpty) {
  AllowLoggedErrors allow;  // the two unreadable maps
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_FALSE(traffic.Awaked()) << "the maps are read two seconds after the manager wakes";
  for (std::optional<std::string>* text : {&traffic.SerializedMapForVehicle, &traffic.SerializedMapForPedestrian}) {
    ASSERT_TRUE(text->has_value());
    (*text)->resize((*text)->size() / 2);
  }
  const int before = driver.Errors();
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  const Vec3 start = hero->GetTransform().Position();
  driver.SetKey(Key::W, true);
  driver.Wait(12);
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(traffic.Awaked());
  EXPECT_EQ(driver.Errors() - before, 2) << driver.LastError();
  EXPECT_NE(driver.LastError().find("road map cannot be read"), std::string::npos) << driver.LastError();
  EXPECT_TRUE(traffic.listRoadPoints.empty());
  EXPECT_TRUE(traffic.listPointsSidewalk.empty());
  EXPECT_EQ(traffic.currentVehicleCount, 0);
  EXPECT_EQ(traffic.currentPedestrianCount, 0);
  EXPECT_TRUE(ProbeTraffic().empty());
  EXPECT_GT(Distance(hero->GetTransform().Position(), start), 5) << "the hero stopped with the traffic";
}

// At three crossings of the real map, by the west coast road, at the spawn street's east end and at the main
// avenue's north crossing, traffic keeps moving for six game minutes: cars that hold each other up in the crossing
// sort themselves out, and one parked in the kerb lane is passed. No traffic car stands 45 s in one spot, and none
// ends up a metre or more beyond a road's edge.
TEST(PlayPopulation, TrafficAtBusyCrossingsOfTheRealMapNeverStandsForLongNorLeavesTheRoad) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(hero);
  hero->Immortal = true;  // a stray car must not end the watch
  constexpr double kLasting = 45;
  struct Watch {
    Vec3 anchor{0};
    double since = 0;
  };
  std::map<const void*, Watch> watched;
  double worst = 0;
  Vec3 worstAt{0};
  int trips = 0;
  float farthestOff = 0;
  Vec3 offAt{0};
  for (Vec3 corner : {Vec3(-251, 0.2f, -135), Vec3(61, 0.2f, -39), Vec3(61, 0.2f, 153)}) {
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(corner, hero->GetTransform().Rotation());
    const double until = Time::Now() + 120;
    for (int frame = 0; Time::Now() < until && frame < 120 * 60 * 2; ++frame) {
      play::TapAwayWhatHoldsTheGame(driver);
      driver.Step();
      if (frame % 30) continue;
      std::map<const void*, Watch> live;
      for (const CarProbe& car : ProbeTraffic()) {
        if (!car.driven) continue;
        if (const float off = play::BeyondTheRoad(car.position); off > farthestOff) {
          farthestOff = off;
          offAt = car.position;
        }
        auto old = watched.find(car.id);
        Watch w = old != watched.end() ? old->second : Watch{car.position, Time::Now()};
        trips += old == watched.end();
        if (Distance(car.position, w.anchor) > 2) w = Watch{car.position, Time::Now()};
        if (Time::Now() - w.since > worst) {
          worst = Time::Now() - w.since;
          worstAt = car.position;
        }
        live[car.id] = w;
      }
      watched.swap(live);
    }
  }
  EXPECT_GE(trips, 5) << "the crossings saw hardly any traffic";
  EXPECT_LT(worst, kLasting) << "a car stood " << worst << " s at (" << worstAt.x << ", " << worstAt.z << ")";
  EXPECT_LT(farthestOff, 1) << "a car left the road at (" << offAt.x << ", " << offAt.z << ")";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Nothing of the traffic comes out where the player would see it appear: a car, a police car among them, or a walker
// that the spawner puts out beyond a sector's reach but in the view down a street, and not behind a building, would
// pop up before his eyes. The hero, wanted, looks down his street each way in turn while the streets fill.
TEST(PlayPopulation, TrafficComesOutOfThePlayersSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(hero);
  hero->Immortal = true;
  ASSERT_TRUE(driver.WaitUntil([] { return TrafficManager::TryInstance() && TrafficManager::Instance().Awaked(); }, 5));
  TrafficManager& traffic = TrafficManager::Instance();
  std::set<const void*> out;
  int came = 0;
  std::vector<std::string> seen;
  auto look = [&] {
    std::set<const void*> now;
    auto note = [&](const void* id, const SceneObject& o, bool person) {
      now.insert(id);
      if (out.contains(id)) return;
      ++came;
      const Vec3 at = o.transform.Position();
      // One that steps out of a car that stands there (a driver, an officer) is no spawn.
      if (person)
        for (const auto& v : traffic.spawnedVehicle)
          if (v && Distance(v->GetTransform().Position(), at) < 6) return;
      if (CameraManager::IsInSight(at))
        seen.push_back(fmt::format("{} at ({:.0f}, {:.0f}), {:.0f} m off, {:.1f} s", o.name, at.x, at.z,
                                   Distance(at, hero->GetTransform().Position()), Time::Now()));
    };
    for (const auto& v : traffic.spawnedVehicle)
      if (DrivableVehicle* car = v.Get()) note(car, car->Owner(), false);
    for (const auto& n : traffic.spawnedNpcs)
      if (BaseNPC* npc = n.Get()) note(npc, npc->Owner(), true);
    out.swap(now);
  };
  traffic.MaxCountVehicles = traffic.MaxCountPedestrians = 10;
  const Vec3 ways[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  for (int turn = 0; turn < 8; ++turn) {
    FactionsManager& factions = FactionsManager::Instance();
    factions.ChangePlayerRelations(Faction::Police, -6.5f - factions.GetPlayerRelationsValue(Faction::Police));
    play::TurnViewTowards(driver, ways[turn % 4]);
    for (int frame = 0; frame < 15 * 60; ++frame) {
      play::TapAwayWhatHoldsTheGame(driver);
      driver.Step();
      look();
    }
  }
  EXPECT_GE(came, 20) << "hardly any traffic came out";
  EXPECT_TRUE(seen.empty()) << seen.size() << " came out in sight, the first " << seen.front();
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Cars wait at a red light behind its stop box and never drive into a box that was already lit when they came up
// to it; a car already over the line as the light turns goes on across.
TEST(PlayPopulation, TrafficWaitsAtRedLightsAndNeverRunsOne) {
  RegisterScenes();
  GameDriver driver({.scene = "Streets", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return TrafficManager::TryInstance() && TrafficManager::Instance().Awaked(); }, 5));
  TrafficManager& traffic = TrafficManager::Instance();
  traffic.MaxCountVehicles = 12;  // busy crossings
  std::vector<BoxCollider*> boxes;
  for (TrafficLight* light : SceneObject::FindAllOfType<TrafficLight>())
    for (const TrafficLight::LightObjects& entry : light->LightAndObjects)
      for (const Ref<SceneObject>& o : entry.Objects)
        if (o && o->layer == layers::kTrafficPseudoObstacles)
          if (auto* box = o->Get<BoxCollider>(); box && std::find(boxes.begin(), boxes.end(), box) == boxes.end())
            boxes.push_back(box);
  ASSERT_FALSE(boxes.empty());
  std::map<const BoxCollider*, double> litSince;
  int waits = 0;
  std::optional<Vec3> ranAt;
  for (int step = 0; step < 600; ++step) {
    driver.Wait(0.1f);
    for (const BoxCollider* box : boxes) {
      if (!box->Owner().ActiveInHierarchy()) litSince.erase(box);
      else litSince.try_emplace(box, Time::Now());
    }
    for (const auto& v : traffic.spawnedVehicle) {
      DrivableVehicle* car = v.Get();
      const TrafficDriver* driverOf = car ? car->Owner().GetInChildren<TrafficDriver>() : nullptr;
      const Rigidbody* body = car ? car->MainRigidbody() : nullptr;
      if (!driverOf || !driverOf->RootBody || !body) continue;
      const float speed = Length(body->Velocity());
      for (const auto& [box, since] : litSince) {
        const Transform& t = box->GetTransform();
        if (Dot(car->GetTransform().Forward(), t.Forward()) < 0.7f) continue;  // the crossing street's box
        const Vec3 local = t.InverseTransformPoint(car->MainRigidbodyPosition()) - box->Center();
        const Vec3 half = box->Size() * 0.5f;
        if (std::fabs(local.x) > half.x) continue;
        if (std::fabs(local.z) < half.z && Time::Now() - since > 1 && speed > 4 && !ranAt) ranAt = t.Position();
        if (local.z < -half.z && local.z > -half.z - 6 && speed < 0.5f) ++waits;
      }
    }
  }
  EXPECT_FALSE(ranAt) << "a car ran the red light at (" << ranAt->x << ", " << ranAt->z << ")";
  EXPECT_GT(waits, 0) << "no car ever waited at a red light";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// Presses and lets go on the slider's track at `fraction` of its length, as a finger does.
bool TouchSlider(GameDriver& driver, std::string_view name, float fraction) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  if (!w || !w->reachable) return false;
  const Rect r = w->screenRect;
  const Vec2 at{r.x + r.width * fraction, r.y + r.height * 0.5f};
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  driver.Step();
  driver.Touch(0, InputEvent::Kind::FingerUp, at);
  driver.Step();
  return true;
}

// The Traffic slider of the pause settings sets how many cars and walkers the streets hold: at its left end 3 cars
// and 2 walkers, at its right end 4 and 3; it shows the walkers' cap it stored.
TEST(PlayPopulation, TheTrafficSliderInThePauseSettingsSetsTheStreetsCaps) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 1280, .height = 720});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  ASSERT_TRUE(driver.Tap("PauseButton"));
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("PauseSettingsButton"));
  driver.Wait(0.3f);
  TrafficManager& traffic = TrafficManager::Instance();
  SceneObject* track = SceneObject::Find("TrafficDensity");
  ASSERT_NE(track, nullptr);
  Slider& slider = *track->Get<Slider>();
  EXPECT_EQ(slider.Value(), 3) << "the stored walkers' cap";
  struct Case {
    float at;
    int vehicles, pedestrians;
  };
  for (Case c : {Case{0.02f, 3, 2}, Case{0.98f, 4, 3}}) {
    ASSERT_TRUE(TouchSlider(driver, "TrafficDensity", c.at));
    EXPECT_EQ(QualityManager::CountVehicles(), c.vehicles) << c.at;
    EXPECT_EQ(QualityManager::CountPedestrians(), c.pedestrians) << c.at;
    EXPECT_EQ(traffic.MaxCountVehicles, c.vehicles) << c.at;
    EXPECT_EQ(traffic.MaxCountPedestrians, c.pedestrians) << c.at;
    EXPECT_EQ(slider.Value(), c.pedestrians) << c.at;
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
