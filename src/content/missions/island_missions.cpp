#include "content/missions/island_missions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "content/missions/collectibles.h"
#include "content/missions/metro_cutscenes.h"

#include <functional>
#include <string>

#include <fmt/format.h>

#include "content/art/clips.h"
#include "content/art/glow.h"
#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/art/mesh_builder.h"
#include "content/art/textures.h"
#include "content/art/palette.h"
#include "economy/pickups/quest_pick_up.h"
#include "content/shop/pick_up_kinds.h"
#include "content/shop/shop_catalogue.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/gameplay_world.h"
#include "content/scenes/hud_minimap.h"
#include "content/scenes/road_crossings.h"
#include "content/templates/humanoid_rig.h"
#include "content/templates/view_pass.h"
#include "content/ui/theme.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/marks/screen_mark_while_active.h"
#include "missions/achievements/achievement_kinds.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/authoring/task_node.h"
#include "content/shop/shop_catalogue.h"
#include "missions/engine/qwest_giver.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/events/game_event_manager.h"
#include "missions/panel/direction_arrow.h"
#include "missions/tasks/qwest_point.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"

namespace bay::missions {

namespace {

using namespace theme;

constexpr float kBeaconHeight = 30;  ///< The light column over a start trigger or a goal, seen from streets away (m).
constexpr const char* kGoalScreenMark = "Goal";  ///< The screen mark's type over a goal.
constexpr float kPickupCarYaw = 90;      ///< The first mission's car faces east, up the street.
/// The arrow floats this far over the hero's chest, where shooters aim at him: just over his head, in the view
/// behind him on foot (m).
constexpr float kArrowOverTheChest = 1.0f;

constexpr float kTriggerRise = 0.9f;      ///< Height of a mission trigger's centre above its ring (m).
/// From the middle of the hospital's sidewalk onto the forecourt before its front (m): a ring there, just clear of the
/// wall, leaves the sidewalk's walking line free, so a man running along it passes the lights of the jobs offered there
/// without starting one.
constexpr float kHospitalForecourt = 2.1f;
/// From a metro entrance's middle to a point before its stairs: the stairwell reaches 1.7 m that way (m).
constexpr float kBeforeTheStairs = 3.3f;
constexpr float kPickupHalfLength = 2.45f;  ///< Half the first job's pickup, from its middle to its tail (m).
/// The first start trigger stands this far short of abreast of the pickup's tail (m): where his giver's lines stop
/// him, the pickup waits across the road a little ahead, in the view behind him.
constexpr float kStartShortOfTheTail = 3;
/// A giver waits just past the ring's edge, between his light and his car: in sight as the hero walks up, and not
/// in the way of the step into the light.
constexpr float kGiverPastTheRing = kStartRadius + 0.8f;
constexpr float kGiverRadius = 0.3f;  ///< His body's upright capsule, as a passer-by's (m).
constexpr float kGiverHeight = 1.8f;
constexpr float kPickupPastTheAvenue = 22;  ///< East of the crossing at the spawn street's end: clear of that corner (m).
constexpr float kPickupFromKerb = 1.3f;      ///< Into the road from the kerb, as the parked cars stand (m).
constexpr float kBatRunStartOffset = 14;  ///< From the coast cruise's drop-off along the beach road (m).
constexpr int kBatRunAllowance = 150;     ///< Money handed over for the bat.
constexpr int kFirstLevelExperience = 1100;  ///< What the level table asks to leave the first level.
/// Relation points a faction's job gives or takes: a wanted star's worth, well short of making friends or enemies.
constexpr float kRespectForAJob = 2;
/// The parcel run's time: the streets from the hospital to the metro and on to the park (some 320 m) take a jog
/// of about 95 s and a sprint of about 50 s, and a player new to them takes a wrong block or two. The clock starts
/// with the time for the block to the metro, and the parcel in hand adds the time for the two blocks on (s).
constexpr float kParkParcelTime = 80;
constexpr float kParcelToTheParkTime = 100;
constexpr float kFirstLaneOffset = 3.2f;  ///< From a road's centre line to the middle of its first lane (m).
/// How far from a drop-off's middle the car's body may stand when the hero gets out: the ring's radius plus half a
/// car and the few metres a car still rolls or slides once a player brakes inside the ring.
constexpr float kLeaveRange = 15;
/// From a crossing's middle to the light round its corner: past the crossing, so a car that goes straight on misses
/// it, and near enough that the light shows from the road before the corner, past the corner block (m).
constexpr float kRoundTheCorner = 10;
/// Along the yard's street from the brawl's light, either way, to a light or a point of a later job: clear of the
/// brawl's light, of Dex and of the townsfolk who stand about it (m).
constexpr float kAlongFromTheBrawl = 12;

Vec3 Ground(Vec2 p, float y = 0) { return Vec3(p.x, y, p.y); }

Vec2 Place(std::string_view name) {
  const Landmark* l = SharedCityPlan().FindLandmark(name);
  return l ? l->position : Vec2(0);
}

/// The first crossing east of a point on a street's centre line: a node where more than two roads meet.
Vec2 CrossingEastOf(Vec2 p) {
  Vec2 best = p;
  float bestDistance = 1e30f;
  for (const RoadNode& n : SharedCityPlan().nodes) {
    float d = n.position.x - p.x;
    if (n.links.size() > 2 && std::fabs(n.position.y - p.y) < 0.5f && d > 0.5f && d < bestDistance) {
      bestDistance = d;
      best = n.position;
    }
  }
  return best;
}

/// The road node nearest to a point: crossings and road pieces lie on the centre lines.
Vec2 NearestRoadNode(Vec2 p) {
  Vec2 best = p;
  float bestDistance = 1e30f;
  for (const RoadNode& n : SharedCityPlan().nodes) {
    float d = glm::distance(n.position, p);
    if (d < bestDistance) {
      bestDistance = d;
      best = n.position;
    }
  }
  return best;
}

/// From a road node to the middle of the pavement beside the widest road that meets there (m).
float ToThePavement(Vec2 node) {
  const CityPlan& plan = SharedCityPlan();
  float half = 0;
  for (const RoadEdge& e : plan.edges) {
    const size_t a = static_cast<size_t>(e.a), b = static_cast<size_t>(e.b);
    if (a >= plan.nodes.size() || b >= plan.nodes.size()) continue;
    if (plan.nodes[a].position == node || plan.nodes[b].position == node)
      half = std::max(half, CityPlan::RoadHalfWidth(e.lineCount));
  }
  return half + CityPlan::kSidewalkWidth * 0.5f;
}

/// The look of every mission place.
void Beacon(SceneObject& owner, float radius, float height, palette::Srgb colour) {
  content::AddBeacon(owner, radius, height, colour, {"MissionRing", "MissionColumn", 24, 0.5f});
}

/// The map mark of a mission's goal or vehicle, over the object that carries it.
MarkForMiniMap& GoalMapMark(SceneObject& owner, textures::Icon icon) {
  SceneObject& o = owner.IsTemplate() ? SceneObject::CreateTemplate("MapMark", &owner)
                                      : SceneObject::Create("MapMark", &owner);
  // Styled before it wakes, since it draws its icon then.
  bool wake = !owner.IsTemplate();
  if (wake) o.SetActive(false);
  MarkForMiniMap& mark = o.Add<MarkForMiniMap>();
  StyleMiniMapMark(mark, icon, palette::kUiStar);
  mark.SortLayer = 2;
  if (wake) o.SetActive(true);
  return mark;
}

SceneObject& TriggerTemplate(const char* name, float radius) {
  SceneObject& t = SceneObject::CreateTemplate(name);
  t.layer = layers::kTrigger;
  // Raised to a body's middle, so the sphere reaches its full radius where a walker (or a car) meets it, as far
  // out as the ring on the ground shows.
  t.Add<SphereCollider>(radius, Vec3(0, kTriggerRise, 0)).SetTrigger(true);
  return t;
}

/// The arrow that floats by the player, pointing along its forward axis: a four-sided head on a four-sided shaft,
/// each set on edge. It is unlit, so that it keeps its colours in a building's shadow, and painted as if lit from
/// above: bright upper faces, darker lower ones, and a dark back to the head and the shaft. So it stands out from a
/// grey street and shows its shape from the side, and end on it reads both ways: a bright point coming at the
/// view when the target lies behind, a dark back going away when it lies ahead.
SceneObject& BuildArrow() {
  constexpr float kArrowSize = 1;         // scale of the parts below: over the hero on foot it stays clear of the view
  constexpr float kTip = 0.95f;           // m ahead of the middle
  constexpr float kHeadBase = 0.15f;      // m
  constexpr float kHeadRadius = 0.42f;    // m from the axis to a corner of the head's back
  constexpr float kShaftRadius = 0.15f;   // m from the axis to an edge of the shaft
  constexpr float kTail = -0.7f;          // m
  constexpr float kLowerShade = 0.55f;    // the lower faces' share of the bright colour
  constexpr float kBackShade = 0.22f;     // the backs' share
  SceneObject& arrow = SceneObject::Create("DirectionArrow");
  arrow.Add<DirectionArrow>().Shift = Vec3(0, kArrowOverTheChest, 0);
  MeshBuilder b("DirectionArrow");
  b.Push(Vec3(0), kQuatIdentity, Vec3(kArrowSize));
  const Vec4 bright = palette::Linear(palette::kUiStar);
  const Vec4 lower(Vec3(bright) * kLowerShade, 1), back(Vec3(bright) * kBackShade, 1);
  auto face = [&b](const Vec4& colour, std::vector<Vec3> corners, const Vec3& outward) {
    Vec3 n = Cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (Dot(n, outward) < 0) std::reverse(corners.begin(), corners.end());
    b.SetColor(colour);
    b.Fan(corners);
  };
  // The corners of a section on edge, at `z`: above, right, below and left of the axis.
  auto section = [](float radius, float z) {
    return std::array<Vec3, 4>{Vec3(0, radius, z), Vec3(radius, 0, z), Vec3(0, -radius, z), Vec3(-radius, 0, z)};
  };
  const auto head = section(kHeadRadius, kHeadBase);
  const Vec3 tip(0, 0, kTip);
  for (int i = 0; i < 4; ++i) {
    const Vec3 &a = head[static_cast<size_t>(i)], &c = head[static_cast<size_t>((i + 1) % 4)];
    face(i == 0 || i == 3 ? bright : lower, {tip, a, c}, (a + c) * 0.5f - Vec3(0, 0, kHeadBase));
  }
  face(back, {head[0], head[1], head[2], head[3]}, Vec3(0, 0, -1));
  const auto front = section(kShaftRadius, kHeadBase), rear = section(kShaftRadius, kTail);
  for (int i = 0; i < 4; ++i) {
    const size_t j = static_cast<size_t>(i), k = static_cast<size_t>((i + 1) % 4);
    const Vec3 out = (front[j] + front[k]) * 0.5f - Vec3(0, 0, kHeadBase);
    face(i == 0 || i == 3 ? bright : lower, {rear[j], front[j], front[k], rear[k]}, out);
  }
  face(back, {rear[0], rear[1], rear[2], rear[3]}, Vec3(0, 0, -1));
  b.Pop();
  SceneObject& model = SceneObject::Create("ArrowModel", &arrow);
  model.layer = layers::kEffects;
  auto& r = model.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.castShadows = false;
  auto m = Material::Create(Vec4(1), "DirectionArrow");
  m->shading = Shading::Unlit;
  m->vertexColors = true;
  r.SetMaterial(m);
  return arrow;
}

// ---- The mission tree ----

struct TreeBuilder {
  SceneObject& marks;

  QwestNode& Mission(SceneObject& parent, std::string_view name, std::string title, Vec3 start, int money) {
    SceneObject& o = SceneObject::Create(std::string(name), &parent);
    o.transform.SetPosition(start);
    QwestNode& node = o.Add<QwestNode>();
    node.QwestTitle = std::move(title);
    node.Rewards.MoneyReward = money;
    node.ShowQwestCompletePanel = true;
    // Styled before it wakes, since it draws its icon then.
    SceneObject& mark = SceneObject::Create(std::string(name) + "Mark", &marks);
    mark.SetActive(false);
    MarkForMiniMap& onMap = mark.Add<MarkForMiniMap>();
    StyleMiniMapMark(onMap, textures::Icon::Star, palette::kUiAccent);
    onMap.SortLayer = 1;
    node.MMMark = onMap;
    mark.SetActive(true);
    return node;
  }

  template <class T>
  T& Task(QwestNode& mission, const char* name, std::string text, Vec3 at = Vec3(0)) {
    SceneObject& o = SceneObject::Create(name, &mission.Owner());
    o.transform.SetPosition(at);
    T& node = o.Add<T>();
    node.TaskText = std::move(text);
    return node;
  }
};

void Chain(std::initializer_list<TaskNode*> tasks) {
  TaskNode* previous = nullptr;
  for (TaskNode* t : tasks) {
    if (previous) previous->NextTask = t;
    t->PrevTask = previous;
    previous = t;
  }
}

/// Steal, drive, leave: getting out early steps back to the stealing, as does losing the car on the way.
void LinkCarChain(StealAVehicleTaskNode& steal, DriveToPointTaskNode& drive, LeaveACarAtPointTaskNode& leave) {
  steal.NextTask = drive;
  drive.PrevTask = steal;
  drive.NextTask = leave;
  leave.PrevTask = steal;
}

constexpr const char* kFirstWheelsStartDialog = R"({"DialogName":"FirstWheelsStart","Replics":[
  {"Actor":"Marco","Replica":"Hey, you! You look like someone who can drive."},
  {"Actor":"Marco","Replica":"My pickup waits across the road, at the far kerb. Take it to the hospital."},
  {"Actor":"Marco","Replica":"Follow the yellow lights: left at the next avenue, by the army yard's fence, then left at the first crossing up it. Leave it by the door and the cash is yours."},
  {"Actor":"Marco","Replica":"Ease off or brake before each corner: she turns like a truck. Miss one? The arrow points back to its light."}]})";
// Said as the car comes onto the ring, so the driver knows that this is where to stop and get out.
constexpr const char* kFirstWheelsAtDoorDialog = R"({"DialogName":"FirstWheelsAtDoor","Replics":[
  {"Actor":"Marco","Replica":"That's the hospital door. Stop right here and get out: leave it in the light."}]})";
constexpr const char* kFirstWheelsEndDialog = R"({"DialogName":"FirstWheelsEnd","Replics":[
  {"Actor":"Marco","Replica":"Right to the door. Nice work."},
  {"Actor":"Marco","Replica":"Come and find me by the hospital when you want more work."}]})";
constexpr const char* kParkParcelStartDialog = R"({"DialogName":"ParkParcelStart","Replics":[
  {"Actor":"Marco","Replica":"A parcel waits at the downtown metro. Pick it up and run it to the park, and be quick."}]})";
constexpr const char* kParkParcelInHandDialog = R"({"DialogName":"ParkParcelInHand","Replics":[
  {"Actor":"Marco","Replica":"That's the one. Now the park, two blocks on: the clock has a little more for you."}]})";
constexpr const char* kCoastCruiseStartDialog = R"({"DialogName":"CoastCruiseStart","Replics":[
  {"Actor":"Officer Reyes","Replica":"The beach patrol needs a car by the coast road. Any car will do."},
  {"Actor":"Officer Reyes","Replica":"Drive it down to the beach and leave it there."}]})";

constexpr const char* kCoastCruiseAtBeachDialog = R"({"DialogName":"CoastCruiseAtBeach","Replics":[
  {"Actor":"Officer Reyes","Replica":"This is the spot. Stop here and get out: leave the car in the light."}]})";

constexpr const char* kGangPhonesStartDialog = R"({"DialogName":"GangPhonesStart","Replics":[
  {"Actor":"Marco","Replica":"The red jackets carry phones full of my numbers. They hang about their yard on the west side, past the police station."},
  {"Actor":"Marco","Replica":"Follow the light to their yard. Knock three of them down and bring me what they drop: red marks show you who."}]})";
constexpr const char* kYardSweepStartDialog = R"({"DialogName":"YardSweepStart","Replics":[
  {"Actor":"Marco","Replica":"Take this bat and clear the yard: its three men, then their boss when he comes out. No cars, no tricks: just the bat."}]})";
constexpr const char* kHotStreakStartDialog = R"({"DialogName":"HotStreakStart","Replics":[
  {"Actor":"Marco","Replica":"Show me a streak: three down, one after another, before they can blink."},
  {"Actor":"Marco","Replica":"The street's people will do: red marks show you who. Wait too long between them and the streak starts over."}]})";
constexpr const char* kYardBrawlStartDialog = R"({"DialogName":"YardBrawlStart","Replics":[
  {"Actor":"Dex","Replica":"New in town? Show me you can hold your own."},
  {"Actor":"Dex","Replica":"Knock down three of the marked ones, fists or whatever you carry. Do it and the cash is yours."},
  {"Actor":"Dex","Replica":"And no driving off until it's done: cars wait till then."}]})";
constexpr const char* kBatRunStartDialog = R"({"DialogName":"BatRunStart","Replics":[
  {"Actor":"Officer Reyes","Replica":"Thanks for the car. One more thing: the people at the yard only listen to a bat."},
  {"Actor":"Officer Reyes","Replica":"Here is the money for one. No bat yet? Open the shop and buy a baseball bat."}]})";
constexpr const char* kGearUpStartDialog = R"({"DialogName":"GearUpStart","Replics":[
  {"Actor":"Officer Reyes","Replica":"Here is some money. Buy a box of pistol rounds in the shop."},
  {"Actor":"Officer Reyes","Replica":"Then I will take you to the park, where the drill starts."}]})";
constexpr const char* kParkLapsStartDialog = R"({"DialogName":"ParkLapsStart","Replics":[
  {"Actor":"Officer Reyes","Replica":"Three laps of the east path: the north end, then the south end, and again."}]})";

/// A pick-up that a collect task drops where a marked NPC falls: a phone spinning above the ground.
SceneObject& PhoneDropTemplate() {
  MeshBuilder phone("QuestPhone");
  phone.SetColor(palette::kPaintBlack);
  phone.Box(Vec3(0.16f, 0.3f, 0.03f));
  phone.SetColor(palette::kPaintSkyBlue);
  phone.Box({Vec3(0, 0.02f, 0.016f)}, Vec3(0.13f, 0.22f, 0.005f));
  QuestPickUp& pickup = content::SpinningPickUp<QuestPickUp>({.name = "QuestPhone",
                                                              .mesh = phone.Build(),
                                                              .material = "QuestPhone",
                                                              .radius = 0.8f,
                                                              .triggerHeight = 0.3f,
                                                              .lift = 0.3f,
                                                              .scale = 1.8f});
  pickup.PickupType = QwestPickupType::Phone;
  return pickup.Owner();
}

/// The missions that follow the first job: a gang errand, the yard sweep and a streak down one road; money and
/// rounds from the police, a ride to the park and laps of it down the other.
void BuildFollowUps(TreeBuilder& tree, QwestNode& first, QwestNode& parcel, GameEventManager& events) {
  events.questPickUps.emplace_back(&PhoneDropTemplate());
  Vec2 hospital = Place("Hospital"), park = Place("Park");

  // Phones from the gang: any kill of theirs drops one.
  QwestNode& phones = tree.Mission(first.Owner(), kGangPhones, "Gang phones",
                                   Ground(hospital + Vec2(-22, kHospitalForecourt), CityPlan::kKerbHeight), 600);
  phones.StartDialog = kGangPhonesStartDialog;
  phones.Rewards.ExperienceReward = 700;
  auto& toTheYard = tree.Task<ReachPointTaskNode>(phones, "ToTheYard", "Go to the gang's yard", GangPhonesYardPoint());
  auto& collect = tree.Task<CollectItemTaskNode>(phones, "CollectThePhones", "Take three phones from the gang");
  collect.ItemCount = 3;
  collect.QwestPickupType = QwestPickupType::Phone;
  collect.TagetFaction = Faction::Gang;
  collect.MarksCount = 3;
  Chain({&toTheYard, &collect});

  // The yard sweep: the bat only, on foot.
  QwestNode& sweep = tree.Mission(phones.Owner(), kYardSweep, "Yard sweep", YardSweepStart(), 900);
  sweep.StartDialog = kYardSweepStartDialog;
  sweep.Rewards.ExperienceReward = 900;
  auto& massacre = tree.Task<MassacreTaskNode>(sweep, "SweepTheYard", std::string(kYardSweepTask));
  massacre.WeaponItemID = content::item_ids::kBat;
  // Its three men and the boss who comes out to them: nobody takes a fallen man's place while the hero stays, so
  // a fifth had to be a passer-by he was never pointed at.
  massacre.RequiredVictimsCount = 4;
  massacre.MarksCount = 4;
  // The yard is the gang's: its marks point at its men and their boss, not at a passer-by on the pavement.
  massacre.MarksFactions = {Faction::Gang, Faction::Boss};
  // The yard's people remember who swept it.
  sweep.Rewards.RelationRewards = {{Faction::Gang, -kRespectForAJob}};
  Chain({&massacre});

  // A streak of three in a row.
  QwestNode& streak = tree.Mission(sweep.Owner(), kHotStreak, "Hot streak", HotStreakStart(), 700);
  streak.StartDialog = kHotStreakStartDialog;
  streak.Rewards.ExperienceReward = 800;
  auto& combo = tree.Task<ComboTaskNode>(streak, "MakeAStreak", "Make a streak of three");
  combo.WeaponDependent = false;
  combo.RequiredComboCount = 3;
  // The street's people, as the brawl marks them: with none in sight at the light, and none marked, a player saw
  // nobody to make the streak on. Never the yard's gunmen beside it.
  combo.MarksCount = 3;
  combo.MarksFactions = {Faction::Civilian};
  // A pistol of Marco's; a hero who has bought one gets a box of its rounds instead.
  streak.Rewards.ItemRewardID = content::item_ids::kPistol;
  Chain({&combo});

  // Rounds from the shop on the police's money, then a lift to the park's north gate.
  QwestNode& gear = tree.Mission(parcel.Owner(), kGearUp, "Gear up", Ground(park + Vec2(-20, -26), CityPlan::kKerbHeight), 500);
  gear.StartDialog = kGearUpStartDialog;
  gear.Rewards.ExperienceReward = 400;
  auto& buy = tree.Task<BuyGameItemTaskNode>(gear, "BuyRounds", "Buy 9mm rounds in the shop");
  buy.ItemID = content::item_ids::kRounds9mm;
  buy.AddMoneyBeforeStartTask = 60;
  SceneObject& gate = SceneObject::Create("ParkNorthGate", &gear.Owner());
  gate.transform.SetPositionAndRotation(Ground(park + Vec2(22, 24), CityPlan::kKerbHeight), QuatFromEuler(Vec3(0, 180, 0)));
  auto& lift = tree.Task<TeleportPlayerToPositionTaskNode>(gear, "LiftToThePark", "Off to the park");
  lift.m_LoadPositionFromTargetTransform = true;
  lift.m_TargetPoint = gate;
  auto& report = tree.Task<ReachPointTaskNode>(gear, "ReportAtTheGate", "Report by the park's east path",
                                               Ground(park + Vec2(22, 8), CityPlan::kKerbHeight));
  gear.Rewards.RelationRewards = {{Faction::Police, kRespectForAJob}};
  Chain({&buy, &lift, &report});

  // Laps of the park's east path: its north end, its south end, three times over.
  QwestNode& laps = tree.Mission(gear.Owner(), kParkLaps, "Park laps", Ground(park + Vec2(30, 8), CityPlan::kKerbHeight), 400);
  laps.StartDialog = kParkLapsStartDialog;
  laps.Rewards.ExperienceReward = 400;
  auto& north = tree.Task<ReachPointTaskNode>(laps, "NorthGate", "Run to the path's north end", Ground(park + Vec2(22, 16), CityPlan::kKerbHeight));
  auto& south = tree.Task<ReachPointTaskNode>(laps, "SouthGate", "Run to the path's south end", Ground(park + Vec2(22, -6), CityPlan::kKerbHeight));
  auto& count = tree.Task<CounterTaskNode>(laps, "CountTheLaps", "Laps run");
  count.Counts = 3;
  count.ReturnTask = north;
  Chain({&north, &south, &count});
}

template <class T>
T& AddAchievement(SceneObject& parent, GameEventManager& events, const char* name, const char* description,
                  const char* picture, int money) {
  T& a = SceneObject::Create(name, &parent).Add<T>();
  a.achievementName = name;
  a.achievementDiscription = description;
  a.achievementPicture = picture;
  a.Rewards.MoneyReward = money;
  events.allAchievements.push_back(&a);
  events.activeAchievements.push_back(&a);
  return a;
}

void BuildAchievements(SceneObject& root, GameEventManager& events) {
  SceneObject& list = SceneObject::Create("Achievements", &root);
  AddAchievement<KillAchievement>(list, events, "Street fighter", "Knock out 50 people", "Gun", 1000);
  AddAchievement<DieAchievment>(list, events, "Hard lessons", "Be knocked out 20 times", "Heart", 500);
  AddAchievement<GetStoreAchievement>(list, events, "Regular customer", "Make 10 purchases in the shop", "Coin", 750);
  // Four of the models that drive the streets, each taken once.
  auto& thief = AddAchievement<CarThiefAchievement>(list, events, "Car collector",
                                                    "Drive a saloon, pickup, van and taxi", "Car", 1200);
  thief.carsYouNeed = {VehicleList::Universal, VehicleList::Jeep, VehicleList::Van, VehicleList::Taxi};
  AddAchievement<TaxiDriverAchievement>(list, events, "Night shift", "Drive a taxi for ten minutes",
                                        "Cash", 1500);
  AddAchievement<DrownTankAchievement>(list, events, "Deep dive", "Sink the tank in deep water", "Ammo", 2000);
  AddAchievement<GetLevellAchievement>(list, events, "Top of the city", "Reach level 20", "ArrowUp", 5000);
  AddAchievement<GetZavrikCollectionAchievement>(list, events, "Iron will", "Find every dumbbell",
                                                 "Plus", 900);
  AddAchievement<GetPellatronCollectionAchievement>(list, events, "Knot master", "Find every coil of rope",
                                                    "Map", 800);
  AddAchievement<GetOrnatelCollectionAchievement>(list, events, "Hooked", "Find every hook",
                                                  "Crown", 850);
  auto& daredevil = AddAchievement<SuicideAchievment>(list, events, "Daredevil",
                                                      "Drown, fall, blow up, get run over and get shot", "Close", 3000);
  daredevil.deathYouNeed = {DethType::Drowing, DethType::Falling, DethType::Explosion, DethType::CarAccident,
                            DethType::Shooting};
}

/// The one who speaks a run of jobs' lines, standing by the light of the next of them: a skinned figure at rest.
void PlaceGiver(SceneObject& root, const char* name, const char* outfitName, std::vector<QwestGiver::Stand> stands) {
  const humanoid::Outfit* outfit = outfits::Find(outfitName);
  if (!outfit) return;
  SceneObject& figure = SceneObject::Create(std::string(name) + "Figure", &root);
  BuildSkinnedFigure(figure, *outfit);
  // Solid as the people of the street are: the hero walking up to him stops at his shoulder, never inside him.
  figure.layer = layers::kCharacter;
  figure.Add<CapsuleCollider>(kGiverRadius, kGiverHeight, Vec3(0, kGiverHeight * 0.5f, 0));
  SeeThroughPerson(figure, figure);
  auto idle = std::make_shared<AnimatorController>();
  idle->name = "Giver";
  idle->Layer("Base").State("Idle", SharedHumanoidClip("Idle"));
  idle->Layer("Base").Default("Idle");
  Animator& animator = figure.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.SetController(std::move(idle));
  figure.SetActive(false);
  QwestGiver& giver = SceneObject::Create(name, &root).Add<QwestGiver>();
  giver.Stands = std::move(stands);
  giver.Figure = figure;
}

}  // namespace

Vec3 FirstWheelsStart() {
  // On the spawn's own sidewalk, on its walking line, just short of the pickup across the road: a walker who keeps
  // to the sidewalk from the spawn walks straight into the light past the crossing. Across the road by the pickup,
  // the light stood off his way and went out of his view to the side as he came near, and he walked on past it.
  const Vec3 spot = FirstWheelsCarSpot();
  const float tailX = spot.x - kPickupHalfLength;  // the pickup faces east
  return Vec3(tailX - kStartShortOfTheTail, CityPlan::kKerbHeight, Place("PlayerSpawn").y);
}

Vec3 FirstWheelsCarSpot() {
  // Up the spawn's street past the avenue at its east end, at the kerb of the east-going lanes: it pulls away with
  // the traffic, a new driver has the length of a block to get going before the first turn, and it stands off the
  // centre circuit, whose lap runs down the spawn's street and up that avenue.
  Vec2 spawn = Place("PlayerSpawn");
  Vec2 centre = NearestRoadNode(spawn);
  float spawnKerbZ = spawn.y - CityPlan::kSidewalkWidth * 0.5f;
  float farKerbZ = 2 * centre.y - spawnKerbZ;
  return Vec3(CrossingEastOf(centre).x + kPickupPastTheAvenue, 0.5f, farKerbZ + kPickupFromKerb);
}

Vec3 BatRunStart() {
  // A little along from where the coast cruise leaves its car, on the pavement on the town's side of the beach road:
  // out of the traffic, and with room beside it for the one who gives the job.
  const Vec2 road = NearestRoadNode(Place("Beach"));
  return Ground(road + Vec2(kBatRunStartOffset, ToThePavement(road)), CityPlan::kKerbHeight);
}

Vec3 YardBrawlStart() {
  // On the pavement across the street from the middle of the yard's front, where its people come and go: half way
  // between the two guards' posts on that side and well out of their sight, so the brawl is with those on the
  // street. Nearer the street's joint it stood inside the yard, a few metres from a guard who opened fire on the hero
  // as he came up to the light.
  const Vec2 yard = Place("GangYard");
  const Vec2 road = NearestRoadNode(yard);
  const float awayFromTheYard = yard.y < road.y ? 1.0f : -1.0f;
  return Ground(Vec2(yard.x, road.y + awayFromTheYard * ToThePavement(road)), CityPlan::kKerbHeight);
}

Vec3 GangPhonesYardPoint() {
  // The gang's men come out in the yard only once the hero is near, so from the hospital no mark showed him who to
  // go for, nor where: a point by the yard leads him there first.
  return YardBrawlStart() + Vec3(kAlongFromTheBrawl, 0, 0);
}

Vec3 HotStreakStart() {
  // A streak is made on the street's people. Inside the yard, a few metres from its guards, he was shot while he
  // stood through Marco's line. It follows the sweep, so it stands on past the sweep's light: on the brawl's other
  // side, the walk from the one to the other went through the brawl's light and started Dex's job on the way.
  return YardSweepStart() + Vec3(kAlongFromTheBrawl, 0, 0);
}

Vec3 YardSweepStart() {
  // Where the phones brought him, out of the guards' sight: he goes into the yard with the bat in hand. Its light in
  // the yard had him shot, unarmed, as he walked up to it and stood through Marco's line.
  return GangPhonesYardPoint();
}

Vec3 FirstWheelsGoal() {
  // The route: east along the spawn's street to the next avenue, left up it, left into the hospital's street, whose
  // west-going lanes lie north of its centre line (right-hand traffic), on the side of the hospital's door.
  Vec2 hospital = Place("Hospital");
  return Vec3(hospital.x, 0, NearestRoadNode(hospital).y + kFirstLaneOffset);
}

namespace {
/// On the pavement before a metro entrance's stairs: the entrance's own place is inside its solid stairwell, where a
/// point could be met only by brushing the block at a few spots.
Vec3 BeforeTheStairs(std::string_view station) {
  const Landmark* l = SharedCityPlan().FindLandmark(station);
  if (!l) return Vec3(0);
  // The stairs go down towards the station's own forward (its yaw from north).
  const float yaw = glm::radians(l->yaw);
  const Vec2 ahead = l->position + Vec2(std::sin(yaw), std::cos(yaw)) * kBeforeTheStairs;
  return Ground(ahead, CityPlan::kKerbHeight);
}
}  // namespace

Vec3 ParkParcelStart() {
  // The hospital stands north of its sidewalk, a couple of metres back from it.
  return Ground(Place("Hospital") + Vec2(0, kHospitalForecourt), CityPlan::kKerbHeight);
}

std::vector<Vec3> FirstWheelsRoute() {
  Vec3 goal = FirstWheelsGoal();
  Vec3 spot = FirstWheelsCarSpot();
  Vec2 turnUp = roads::NextCrossingEast({spot.x, spot.z}), turnWest = roads::NearestCrossing({turnUp.x, goal.z});
  float northLane = turnUp.x + roads::kFirstLane;
  return {{turnUp.x - 6, 0, spot.z},
          {northLane, 0, turnUp.y + 8},
          {northLane, 0, turnWest.y - 8},
          {turnWest.x - 8, 0, goal.z},
          {goal.x, 0, goal.z}};
}

std::vector<Vec3> FirstWheelsCorners() {
  const Vec3 goal = FirstWheelsGoal(), spot = FirstWheelsCarSpot();
  Vec2 turnUp = roads::NextCrossingEast({spot.x, spot.z}), turnWest = roads::NearestCrossing({turnUp.x, goal.z});
  return {{turnUp.x + roads::kFirstLane, 0, turnUp.y + kRoundTheCorner}, {turnWest.x - kRoundTheCorner, 0, goal.z}};
}

namespace {
/// The first job's drive, a light at a time: in the pickup, round each corner to the light past it, then to the door,
/// where getting out ends it. Each leg's light stands down the road from where the last was met, so the arrow, the
/// screen mark and the map point along the road to take, not at the door across the blocks. Getting out on the way,
/// or losing the pickup, steps back to taking it, and getting back in carries on with the leg he was on. Gives the
/// tasks that take the pickup, the first and those that take it back.
std::vector<StealAVehicleTaskNode*> FirstWheelsDrive(TreeBuilder& tree, QwestNode& first) {
  auto takeThePickup = [&](const char* name) -> StealAVehicleTaskNode& {
    auto& steal = tree.Task<StealAVehicleTaskNode>(first, name, "Take the marked pickup");
    steal.VehicleName = VehicleList::Jeep;
    steal.VehicleType = VehicleType::Car;
    steal.MarksCount = 1;
    steal.MarksType = "Car";
    return steal;
  };
  auto driveTo = [&](const char* name, Vec3 at, float radius) -> DriveToPointTaskNode& {
    auto& drive = tree.Task<DriveToPointTaskNode>(first, name, "Drive to the hospital", at);
    drive.VehicleName = VehicleList::Jeep;
    drive.PointRadius = radius;
    return drive;
  };
  // The first task is the mission's start; the tasks that take the pickup back come last, reached only by a step back.
  StealAVehicleTaskNode& steal = takeThePickup("TakeThePickup");
  const std::vector<Vec3> corners = FirstWheelsCorners();
  std::vector<DriveToPointTaskNode*> legs{&driveTo("UpTheAvenue", corners[0], kCornerRadius),
                                          &driveTo("IntoTheHospitalStreet", corners[1], kCornerRadius),
                                          &driveTo("DriveToTheHospital", FirstWheelsGoal(), kVehiclePointRadius)};
  auto& leave = tree.Task<LeaveACarAtPointTaskNode>(first, "LeaveThePickup", "Get out by the hospital", FirstWheelsGoal());
  leave.VehicleName = VehicleList::Jeep;
  leave.PointRadius = kVehiclePointRadius;
  leave.LeaveRange = kLeaveRange;
  leave.AtPointDialog = kFirstWheelsAtDoorDialog;
  steal.NextTask = *legs.front();
  legs.front()->PrevTask = steal;
  std::vector<StealAVehicleTaskNode*> takes{&steal};
  for (size_t i = 1; i < legs.size(); ++i) {
    legs[i - 1]->NextTask = *legs[i];
    StealAVehicleTaskNode& backIn = takeThePickup(i == 1 ? "BackInForTheStreet" : "BackInForTheDoor");
    backIn.NextTask = *legs[i];
    legs[i]->PrevTask = backIn;
    takes.push_back(&backIn);
  }
  legs.back()->NextTask = leave;
  leave.PrevTask = legs.back()->PrevTask;
  return takes;
}
}  // namespace

void BuildMissionWorld() {
  SceneObject& root = SceneObject::Create("GameEventManager");
  GameEventManager& events = root.Add<GameEventManager>();
  SceneObject& marks = SceneObject::Create("MapMarksListTransform", &root);
  events.MapMarksListTransform = marks;

  SceneObject& start = TriggerTemplate("QwestStart", kStartRadius);
  start.Add<QwestStart>();
  Beacon(start, kStartRadius, kBeaconHeight, palette::kUiAccent);
  events.QwestStartPrefab = start;
  // A goal is marked three ways: its light, as tall as a start's, its mark on the map, and its mark on the screen,
  // which stands on the screen's edge on the side to turn to while the blocks between hide the light.
  SceneObject& point = TriggerTemplate("QwestPoint", kStartRadius);
  point.Add<QwestPoint>();
  Beacon(point, kStartRadius, kBeaconHeight, palette::kUiStar);
  GoalMapMark(point, textures::Icon::Check);
  point.Add<ScreenMarkWhileActive>().markType = kGoalScreenMark;
  events.QwestPointPrefab = point;
  SceneObject& vehiclePoint = TriggerTemplate("QwestVehiclePoint", kVehiclePointRadius);
  vehiclePoint.Add<QwestVehiclePoint>();
  Beacon(vehiclePoint, kVehiclePointRadius, kBeaconHeight, palette::kUiStar);
  GoalMapMark(vehiclePoint, textures::Icon::Check);
  vehiclePoint.Add<ScreenMarkWhileActive>().markType = kGoalScreenMark;
  events.QwestVehiclePointPrefab = vehiclePoint;

  SceneObject& maker = SceneObject::Create("QwestMaker", &root);
  maker.Add<QwestMaker>();
  SceneObject& container = SceneObject::Create("QwestContainer", &maker);
  TreeBuilder tree{marks};

  // The first job, up the street from the spawn: take the marked pickup round two corners to the hospital, a light
  // round each.
  QwestNode& first = tree.Mission(container, kFirstWheels, "First wheels", FirstWheelsStart(), 500);
  // Experience for the whole first level: the first job done is the first level-up, with a point to spend on the
  // upgrade screen and the second level's guns open in the shop.
  first.Rewards.ExperienceReward = kFirstLevelExperience;
  first.StartDialog = kFirstWheelsStartDialog;
  first.EndDialog = kFirstWheelsEndDialog;
  const std::vector<StealAVehicleTaskNode*> takeThePickup = FirstWheelsDrive(tree, first);

  // Its follow-up, from the hospital: a timed run on foot by the downtown metro to the park.
  QwestNode& parcel = tree.Mission(first.Owner(), kParkParcel, "Park parcel", ParkParcelStart(), 300);
  parcel.TimerValue = kParkParcelTime;
  parcel.Rewards.ExperienceReward = 500;
  parcel.StartDialog = kParkParcelStartDialog;
  auto& pickUp = tree.Task<ReachPointTaskNode>(parcel, "ToTheMetro", "Pick up the parcel at the metro",
                                               BeforeTheStairs("MetroDowntown"));
  auto& dropOff = tree.Task<ReachPointTaskNode>(parcel, "ToThePark", "Bring the parcel to the park",
                                                Ground(Place("Park"), CityPlan::kKerbHeight));
  dropOff.AdditionalTimer = kParcelToTheParkTime;
  dropOff.DialogData = kParkParcelInHandDialog;
  Chain({&pickUp, &dropOff});

  // A second job from the west end of the street: any car, down to the beach by the coast road.
  QwestNode& coast = tree.Mission(container, kCoastCruise, "Coast cruise",
                                  Ground(Place("PoliceStation"), CityPlan::kKerbHeight), 400);
  coast.StartDialog = kCoastCruiseStartDialog;
  coast.Rewards.ExperienceReward = 600;
  Vec3 beachRoad = Ground(NearestRoadNode(Place("Beach")));
  auto& anyCar = tree.Task<StealAVehicleTaskNode>(coast, "TakeACar", "Take a car");
  anyCar.VehicleType = VehicleType::Car;
  anyCar.MarksCount = 3;
  anyCar.MarksType = "Car";
  // "Any car" to a new player means one standing free: a car of the traffic, marked, would have him pull its driver
  // out and set off wanted by the officer who asked.
  anyCar.MarkFreeVehiclesFirst = true;
  auto& toBeach = tree.Task<DriveToPointTaskNode>(coast, "DriveToTheBeach", "Drive to the beach", beachRoad);
  toBeach.PointRadius = kVehiclePointRadius;
  auto& leaveAtBeach = tree.Task<LeaveACarAtPointTaskNode>(coast, "LeaveTheCar", "Leave the car by the beach", beachRoad);
  leaveAtBeach.PointRadius = kVehiclePointRadius;
  leaveAtBeach.LeaveRange = kLeaveRange;
  leaveAtBeach.AtPointDialog = kCoastCruiseAtBeachDialog;
  LinkCarChain(anyCar, toBeach, leaveAtBeach);
  BuildFollowUps(tree, first, parcel, events);

  // A brawl on the kerb by the gangs' yard: the nearest of the street's people are marked, on screen too, until three
  // are down. Only the unarmed townsfolk are: a new player is never pointed at the yard's gunmen, nor at the police.
  QwestNode& brawl = tree.Mission(container, kYardBrawl, "Yard brawl", YardBrawlStart(), 300);
  brawl.Rewards.ExperienceReward = 500;
  brawl.StartDialog = kYardBrawlStartDialog;
  auto& takeDown = tree.Task<MassacreTaskNode>(brawl, "TakeThemDown", "Take down three of the marked");
  takeDown.RequiredVictimsCount = 3;
  takeDown.MarksCount = 3;
  takeDown.MarksFactions = {Faction::Civilian};

  // Its follow-up by the beach: gear up in the shop, with the money for a bat handed over at the start. The shop
  // shows the way to it.
  QwestNode& batRun = tree.Mission(coast.Owner(), kBatRun, "A bat for the yard", BatRunStart(), 100);
  batRun.Rewards.ExperienceReward = 300;
  batRun.StartDialog = kBatRunStartDialog;
  auto& buyBat = tree.Task<BuyGameItemTaskNode>(batRun, "BuyTheBat", "Buy a baseball bat in the shop");
  buyBat.ItemID = content::item_ids::kBat;
  buyBat.AddMoneyBeforeStartTask = kBatRunAllowance;

  // The first job's pickup waits at the kerb while the job can still be played.
  const auto& cars = CityCarTemplates();
  SceneObject& spot = SceneObject::Create("FirstWheelsPickupSpot", &root);
  spot.transform.SetPositionAndRotation(FirstWheelsCarSpot(), QuatFromEuler(Vec3(0, kPickupCarYaw, 0)));
  QwestVehicleSpot& waiting = spot.Add<QwestVehicleSpot>();
  waiting.QwestName = std::string(kFirstWheels);
  // Nor is it put out over a car of the traffic that stands in the kerb lane there, or over someone in the road.
  waiting.ClearanceLayers = static_cast<int32_t>(layers::Mask({layers::kCharacter, layers::kBigDynamic}));
  for (SceneObject* car : cars)
    if (car->name == "Pickup") waiting.VehicleTemplate = car;
  MarkForMiniMap& carMark = GoalMapMark(spot, textures::Icon::Car);
  carMark.Owner().SetActive(false);
  waiting.MapMark = carMark;
  // Marco's pickup is this one: the traffic drives others of its model, and one passing nearer would take the mark,
  // leading a new player to pull its driver out and start his first job wanted.
  for (StealAVehicleTaskNode* take : takeThePickup) take->VehicleSpot = &waiting;

  // Those who speak the jobs' lines, each by the light of his next job: Marco from the first job on, Officer Reyes
  // from the police station, and Dex by the yard's brawl. Without someone to give it, a job started with no word of
  // what it asks.
  auto by = [&container](std::string_view mission) {
    SceneObject* node = container.FindDeep(mission);
    Vec3 light = node ? node->transform.Position() : Vec3(0);
    return QwestGiver::Stand{std::string(mission), light + Vec3(kGiverPastTheRing, 0, 0)};
  };
  PlaceGiver(root, "Marco", "GangBoss",
             {by(kFirstWheels), by(kParkParcel), by(kGangPhones), by(kYardSweep), by(kHotStreak)});
  PlaceGiver(root, "Reyes", "PoliceOfficer", {by(kCoastCruise), by(kBatRun), by(kGearUp), by(kParkLaps)});
  PlaceGiver(root, "Dex", "GangPurple", {by(kYardBrawl)});

  SceneObject& arrow = BuildArrow();
  arrow.SetActive(false);
  root.Add<DirectionArrowKeeper>().Arrow = arrow;

  // The collectible sets first: their achievements listen to the manager from their start-up.
  BuildCollectibles(root);
  BuildAchievements(root, events);
}

}  // namespace bay::missions
