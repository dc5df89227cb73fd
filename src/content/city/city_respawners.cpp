#include "content/city/city_respawners.h"

#include <cmath>
#include <span>
#include <string>

#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "content/population/city_population.h"
#include "content/population/combat_npcs.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/action_type.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/stash_manager.h"

namespace bay {

namespace {

constexpr float kGuardRespawnSeconds = 60;
constexpr float kBossHealth = 300;  ///< Three times a guard's.
constexpr float kPostInset = 4;  ///< Posts stand this far inside the yard's edge (m).
constexpr float kStreetPersonRespawnSeconds = 60;
constexpr size_t kBenchesPerPerson = 1;  ///< A person by every bench.
/// Where one stands by a bench, in the bench's own frame (m): past its end, and a little behind its seat. The benches
/// keep to the lamps' strip, 0.6 m from the kerb, where a car hugging the kerb would clip a body; a third of a metre
/// farther in, he stands between that strip and the way people walk along the pavement, clear of both.
constexpr float kBesideBench = 1.4f;
constexpr float kBeforeBench = -0.35f;
constexpr std::string_view kStandingPrefix = "Standing";
/// The yard brawl's people: a few townsfolk about its light, where Dex looks for a fight, along the pavement from it
/// (m; Dex himself stands just east of it) and a step from its middle away from the road, turned to it.
constexpr float kBrawlersAlong[] = {-5.5f, 6, 8.5f};
constexpr float kBrawlersIn = 0.7f;

struct Post {
  Vec2 along;  ///< Where on the yard, -1..1 on each axis.
  bool maniac;
};
/// The yard's men go for whoever they see who is not one of theirs, so each keeps beyond his sight's reach of the
/// pavements round the yard, and in view ahead of whoever walks into it: the two guards up the lane in from the
/// street in front, the maniac well up the lane in from the avenue.
const Post kPosts[] = {{{-0.08f, -0.4f}, false}, {{0.08f, -0.4f}, false}, {{0.4f, 0}, true}};

/// The yard's people fight for it, never the cowards that passers-by are: a pistol at range, fists up close.
SceneObject& GangTemplate(const char* outfit, Faction faction = Faction::Gang) {
  SceneObject& t = population::BuildNpcTemplate(outfit);
  if (auto* status = t.Get<HumanoidStatusNPC>()) status->faction = faction;
  if (auto* links = t.Get<SpecificNPCLinks>()) {
    links->SmartActionType = ActionType::Agressive;
    links->UsingWeapons = &population::GuardWeaponSet();
  }
  return t;
}

/// A gang member who goes for whoever comes in sight, unprovoked: his quiet brain is a combat brain that attacks on
/// sight. The post starts him on his quiet brain, which a plain walker's would leave standing there until struck.
SceneObject& ManiacTemplate(const char* outfit) {
  SceneObject& t = GangTemplate(outfit);
  if (auto* npc = t.Get<BaseNPC>())
    for (BaseNPC::NPCControllerLink& link : npc->Controllers)
      if (link.ControllerType == NPCControllerType::Simple) link.Controller = population::ManiacCombatBrain();
  return t;
}

/// A post under `holder` that brings out `person`, standing at `at` turned by `yaw` (degrees).
void StandingPost(SceneObject& holder, std::string name, Vec2 at, float yaw, SceneObject& person) {
  SceneObject& post = SceneObject::Create(std::move(name), &holder);
  post.transform.SetPositionAndRotation(Vec3(at.x, CityPlan::kKerbHeight, at.y), QuatFromEuler(Vec3(0, yaw, 0)));
  SceneObject::Create("Placeholder", &post);
  ObjectRespawner& r = post.Add<ObjectRespawner>();
  r.ObjectPrefab = person;
  r.ObjectType = RespawnedObjectType::Entity;
  r.RespawnTime = kStreetPersonRespawnSeconds;
}

}  // namespace

void PlaceGangPosts(const CityPlan& plan) {
  const Landmark* yard = plan.FindLandmark("GangYard");
  if (!yard) return;
  const GroundRect* block = nullptr;
  for (const GroundRect& b : plan.blocks)
    if (b.Contains(yard->position)) block = &b;
  if (!block) return;
  SceneObject& guard = GangTemplate("GangRed");
  SceneObject& maniac = ManiacTemplate("GangPurple");
  SceneObject& holder = SceneObject::Create("GangPosts");
  Vec2 half = block->Size() * 0.5f - Vec2(kPostInset);
  int n = 0;
  for (const Post& p : kPosts) {
    Vec2 at = block->Center() + p.along * half;
    SceneObject& post = SceneObject::Create(p.maniac ? "ManiacPost" : "GuardPost", &holder);
    post.name += std::to_string(++n);
    post.transform.SetPositionAndRotation(Vec3(at.x, CityPlan::kKerbHeight, at.y),
                                          QuatFromEuler(Vec3(0, p.along.y < 0 ? 180.0f : 90.0f, 0)));
    // The marker that shows the spot while the scene is made; the post removes it when it wakes.
    SceneObject::Create("Placeholder", &post);
    ObjectRespawner& r = post.Add<ObjectRespawner>();
    r.ObjectPrefab = p.maniac ? maniac : guard;
    r.ObjectType = RespawnedObjectType::Entity;
    r.RespawnTime = kGuardRespawnSeconds;
    r.SpawnGuardNpc = !p.maniac;
    r.SpawnManiacNpc = p.maniac;
    // Knocked down for the gang's phones, the men would otherwise stay away while the hero stays, and the sweep
    // that follows there at once would find its yard empty.
    r.QuestName = std::string(missions::kYardSweep);
    r.TaskName = std::string(missions::kYardSweepTask);
  }
  // The boss keeps out of sight until the sweep of his yard is under way, then comes out to fight from where the
  // lanes between its sheds cross. At the yard's back he stood two sectors from a hero fighting by its gate: he was
  // sent home as he came out, and the sweep waited for a boss who never came.
  SceneObject& bossPost = SceneObject::Create("BossPost", &holder);
  bossPost.transform.SetPositionAndRotation(Vec3(block->Center().x, CityPlan::kKerbHeight, block->Center().y),
                                            QuatFromEuler(Vec3(0, 180, 0)));
  SceneObject::Create("Placeholder", &bossPost);
  ObjectBossRespawner& boss = bossPost.Add<ObjectBossRespawner>();
  SceneObject& bossTemplate = GangTemplate("GangBoss", Faction::Boss);
  if (auto* status = bossTemplate.Get<HumanoidStatusNPC>()) status->Health.Max = status->Health.Current = kBossHealth;
  boss.ObjectPrefab = bossTemplate;
  boss.ObjectType = RespawnedObjectType::Entity;
  boss.RespawnTime = kGuardRespawnSeconds;
  boss.SpawnGuardNpc = true;
  boss.QuestName = std::string(missions::kYardSweep);
  boss.TaskName = std::string(missions::kYardSweepTask);
}

void PlaceStreetPeople(const CityPlan& plan) {
  std::span<SceneObject* const> civilians = population::CivilianTemplates();
  if (civilians.empty()) return;
  // The pools are keyed by template name. Under names of their own the bench people keep pools of their own, so a
  // man sent home from a bench is never handed out again as one of the traffic's walkers, nor the other way round.
  for (SceneObject* civilian : civilians) civilian->name.insert(0, kStandingPrefix);
  SceneObject& holder = SceneObject::Create(std::string(kStreetPeopleHolder));
  size_t n = 0, benches = 0;
  for (const Prop& prop : plan.props) {
    if (prop.kind != PropKind::Bench) continue;
    // Each person is a body animated in every frame; only the posts of the active sectors bring theirs out.
    if (benches++ % kBenchesPerPerson != 0) continue;
    const float yaw = prop.yaw * kDeg2Rad;
    const Vec2 forward(std::sin(yaw), std::cos(yaw)), right(std::cos(yaw), -std::sin(yaw));
    const Vec2 at = prop.position + right * kBesideBench + forward * kBeforeBench;
    // The outfits take turns, so neighbours seldom dress alike.
    StandingPost(holder, "BenchPost" + std::to_string(n + 1), at, prop.yaw, *civilians[n % civilians.size()]);
    ++n;
  }
  const Landmark* yard = plan.FindLandmark("GangYard");
  if (!yard) return;
  const Vec3 light = missions::YardBrawlStart();
  const float in = light.z < yard->position.y ? -kBrawlersIn : kBrawlersIn;  // away from the road before the yard
  int brawler = 0;
  for (float along : kBrawlersAlong) {
    const Vec2 at(light.x + along, light.z + in);
    const float yaw = std::atan2(light.x - at.x, light.z - at.y) * kRad2Deg;
    StandingPost(holder, "BrawlPost" + std::to_string(++brawler), at, yaw, *civilians[n++ % civilians.size()]);
  }
}

void PlaceStashSets(SceneObject& rootCity) {
  if (StashManager::Instance()) return;
  SceneObject& o = SceneObject::Create("StashManager");
  auto& stash = o.Add<StashManager>();
  stash.RootCity = rootCity;
  // A respawner puts its object out when it is enabled, so one awake in the scene at load would fill the whole city
  // before the stash sets are sorted. The scene keeps its respawners asleep in the stash set instead, and the stash
  // manager's start wakes only those of the sectors about the view. The spots that follow their sector by themselves
  // are already asleep and stay out of the set. The collectibles' spots stay awake: the collection manager counts the
  // sets from the spots awake when it wakes, and the stash manager gathers them with the other awake objects.
  std::vector<ObjectRespawner*> respawners;
  for (SceneObject* root : o.GetScene()->Roots()) root->GetAllInChildren<ObjectRespawner>(respawners, false);
  for (ObjectRespawner* respawner : respawners) {
    if (const SceneObject* prefab = respawner->ObjectPrefab.Get(); prefab && prefab->Get<CollectionPickup>()) continue;
    respawner->Owner().SetActive(false);
    stash.ObjectsToManage.emplace_back(respawner->Owner());
  }
  o.Add<StashHelper>();
}

}  // namespace bay
