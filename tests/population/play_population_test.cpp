#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "app/game_driver.h"
#include "content/art/clips.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "population/npc/base_npc.h"
#include "combat/entities/entity_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/dummy_npc_sensor.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

// The city fills its sidewalks around the camera with walkers beyond a sector's reach; a hard knock lays one down
// as a ragdoll, and they all go home once the camera leaves their part of the city.
TEST(PlayPopulation, PedestriansWalkTheSidewalksAroundTheCameraAndGoHomeBehindIt) {
  RegisterScenes();  // the game registers its scenes only into an empty list
  GameDriver driver({.scene = "CityTour", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil(
      [] {
        TrafficManager* t = TrafficManager::TryInstance();
        return t && t->currentPedestrianCount >= t->MaxCountPedestrians;
      },
      12));
  TrafficManager& traffic = TrafficManager::Instance();
  const SectorManager& sectors = SectorManager::Instance();
  std::vector<std::pair<HumanoidNPC*, Vec3>> start;
  for (const auto& npc : traffic.spawnedNpcs) {
    auto* h = dynamic_cast<HumanoidNPC*>(npc.Get());
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(sectors.IsInActiveSector(h->Owner().transform.Position()));
    EXPECT_NE(dynamic_cast<PedestrianHumanoidController*>(h->CurrentController()), nullptr);
    start.push_back({h, h->Owner().transform.Position()});
  }
  driver.Wait(3);
  size_t heldCount = 0;
  for (auto [npc, at] : start) {
    Vec3 now = npc->Owner().transform.Position();
    // A walker stops for what stands in its way (a red light's stop box at a crossing, a bench it walked into).
    auto* walker = dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController());
    const bool held = walker && walker->ObstacleSensor && !walker->ObstacleSensor->CanMove();
    heldCount += held;
    if (!held) {
      EXPECT_GT(Distance(Vec3(now.x, 0, now.z), Vec3(at.x, 0, at.z)), 1.5f) << npc->Owner().name << " stands";
    }
    EXPECT_NEAR(now.y, at.y, 0.3f) << npc->Owner().name << " left the ground";
  }
  EXPECT_LT(heldCount, start.size()) << "not one of them walks";

  HumanoidNPC* knocked = start.front().first;
  auto& status = *knocked->Owner().Get<HumanoidStatusNPC>();
  status.LastHitVector = {0, 0, 1};
  status.LastDamage = 30;
  status.OnCollisionSpecific(nullptr);
  EXPECT_FALSE(knocked->Owner().ActiveSelf());
  ASSERT_NE(status.GetRagdollHips(), nullptr);

  SceneObject* camera = SceneObject::Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  camera->transform.SetPosition({250, 60, 250});
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        for (const auto& npc : traffic.spawnedNpcs)
          if (npc && Distance(npc->Owner().transform.Position(), start.front().second) < 100) return false;
        return true;
      },
      12));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A passer-by striding along the pavement covers the ground at his walk's own pace, so the foot he stands on holds
// its place under him. His body rubbed on the pavement and fell behind the walk by a twelfth, and each planted
// foot slid back under him by a hand's width a step.
TEST(PlayPopulation, APasserByCoversTheGroundAtHisWalksOwnPace) {
  RegisterScenes();
  GameDriver driver({.scene = "CityTour", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return TrafficManager::TryInstance() && !TrafficManager::Instance().spawnedNpcs.empty(); }, 12));
  const float walk = HumanoidGaits()[0].speed;
  // A second of walking without a stop or a turn, by any of the walkers out.
  struct Stride {
    Vec3 from{0}, heading{0};
    int frames = 0;
  };
  std::map<const BaseNPC*, Stride> strides;
  std::vector<float> paces;
  for (int frame = 0; frame < 60 * 30 && paces.size() < 6; ++frame) {
    driver.Step();
    for (const auto& npc : TrafficManager::Instance().spawnedNpcs) {
      auto* walker = npc ? dynamic_cast<PedestrianHumanoidController*>(npc->CurrentController()) : nullptr;
      if (!walker) continue;
      const Transform& body = npc->Owner().transform;
      Stride& s = strides[npc.Get()];
      if (!walker->IsMoving() || Dot(body.Forward(), s.heading) < 0.999f) s = {body.Position(), body.Forward(), 0};
      // Half a second into the walk, past the fade in from standing.
      if (++s.frames == 30) s.from = body.Position();
      if (s.frames == 90) {
        paces.push_back(Distance(body.Position(), s.from));
        s.frames = -1000;
      }
    }
  }
  ASSERT_GE(paces.size(), 3u) << "hardly anybody walked a second straight on";
  for (float pace : paces) EXPECT_NEAR(pace, walk, walk * 0.02f) << "m walked in a second";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A passer-by of a faction that is at war with the hero comes out ready to fight: his combat brain has the hero in
// sight from the start, as anyone he sees, and not as a grudge of his own that he would hunt down out of sight.
TEST(PlayPopulation, AHostilePasserByComesOutWithTheHeroInSightNotAsAPersonalTarget) {
  RegisterScenes();
  GameDriver driver({.scene = "Streets", .width = 160, .height = 90});
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil(
      [] {
        TrafficManager* t = TrafficManager::TryInstance();
        return t && t->Awaked() && !t->spawnedNpcs.empty();
      },
      12));
  TrafficManager& traffic = TrafficManager::Instance();
  for (Faction f : {Faction::Civilian, Faction::Gang, Faction::Rednecks, Faction::Mafia, Faction::Yakuza})
    FactionsManager::Instance().ChangePlayerRelations(f, Relations::Hostile);
  HitEntity* hero = EntityManager::Instance().Player();
  ASSERT_NE(hero, nullptr);
  SmartHumanoidController* smart = nullptr;
  for (RoadPoint* point : traffic.listPointsSidewalk) {
    const size_t before = traffic.spawnedNpcs.size();
    if (!traffic.SpawnPedestrtianAtPoint(*point) || traffic.spawnedNpcs.size() == before) continue;
    smart = dynamic_cast<SmartHumanoidController*>(traffic.spawnedNpcs.back()->CurrentController());
    break;
  }
  ASSERT_NE(smart, nullptr) << "no hostile passer-by came out on his combat brain";
  EXPECT_EQ(std::count(smart->targetInSightSensor.begin(), smart->targetInSightSensor.end(), Ref<HitEntity>(hero)), 1);
  EXPECT_TRUE(smart->personalTargets.empty());
  // Once he gives the hero up he walks the sidewalks again, rather than stand where the fight left him.
  BaseNPC& member = *traffic.spawnedNpcs.back();
  EXPECT_EQ(member.QuietControllerType, NPCControllerType::Pedestrian);
  member.ChangeController(member.QuietControllerType);
  auto* walker = dynamic_cast<PedestrianHumanoidController*>(member.CurrentController());
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(walker->FromPoint(), nullptr) << "a walker with no sidewalk to walk stands";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
