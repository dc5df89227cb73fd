#include "content/races/street_races.h"

#include <string>
#include <vector>

#include "content/art/glow.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/population/city_traffic.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/hud_minimap.h"
#include "content/sound/sound_library.h"
#include "content/ui/theme.h"
#include "platform/input/input.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/marks/ui_mark_manager.h"
#include "hud/menus/back_button.h"
#include "hud/menus/steps_clear_of_touch_controls.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/race_task.h"
#include "missions/races/start_grid.h"
#include "missions/races/ui_race_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay::races {

namespace {

using namespace theme;

constexpr float kStreetZ = -48;         ///< The street south of the centre block, the spawn's street.
constexpr float kCentreAvenueX = 52;    ///< The avenues either side of the centre block.
constexpr float kCoastX = 260;          ///< The east coast road.
constexpr float kCoastZ = 240;          ///< The north and south coast roads.
constexpr float kFirstLane = 1.5f;      ///< From a road's centre line to its first lane's middle (m).
/// From the spawn street's centre line to the centre race's near file: the far file, 4 m over, then stands clear of
/// the kerb. At the first lane's 1.5 m, the cars of the far file stood with their outer wheels on the kerb (m).
constexpr float kCentreGridFromTheCentreLine = 1.15f;
constexpr float kEntryRadius = 1.6f;    ///< Reach of a race's start trigger at scale 1 (m).
constexpr float kTriggerRise = 0.9f;    ///< The trigger's centre above its ring, at a walker's middle (m).
constexpr float kBeaconHeight = 30;     ///< The light column over a start trigger (m).
constexpr float kMarkerRadius = 7;      ///< The next-checkpoint marker's ring (m).
constexpr float kMarkerHeight = 14;
constexpr float kCountdownLength = 3;   ///< 3, 2, 1, a second each (s); the race starts as it ends.
constexpr float kGoShown = 0.6f;        ///< s "GO!" stands at full size before it shrinks away.
constexpr float kGoShrink = 0.2f;       ///< s it takes to shrink away.

/// What the scene being built already holds: its components wake only once it is built, so no instance is
/// registered yet.
template <class T>
T* InScene(Scene& scene) {
  for (SceneObject* root : scene.Roots())
    if (T* found = root->GetInChildren<T>(true)) return found;
  return nullptr;
}

const Vec2& Spawn() {
  static const Vec2 spawn = SharedCityPlan().FindLandmark("PlayerSpawn")->position;
  return spawn;
}


/// A race's beacon, rounder and with a taller rim than a mission's, its meshes and materials under one name.
void Beacon(SceneObject& owner, float radius, float height, palette::Srgb colour, const char* name) {
  content::AddBeacon(owner, radius, height, colour, {name, name, 32, 0.6f});
}

SceneObject* CarTemplate(std::string_view name) {
  for (SceneObject* car : population::CityCarTemplates())
    if (car->name == name) return car;
  return population::CityCarTemplates().front();
}

DrivableVehicle* VehicleOf(std::string_view name) { return CarTemplate(name)->Get<DrivableVehicle>(); }

struct RaceSpec {
  const char* name;
  Vec3 start;
  float yaw;  ///< Degrees; 0 faces north.
  std::vector<Vec2> checkPoints;
  int laps;
  bool twoLines;
  std::vector<std::pair<const char*, const char*>> rivals;  ///< (car, driver).
};

Race& BuildRace(SceneObject& parent, const RaceSpec& spec) {
  SceneObject& root = SceneObject::Create(spec.name, &parent);
  Race& race = root.Add<Race>();
  SceneObject& start = SceneObject::Create("StartPoint", &root);
  start.transform.SetPositionAndRotation(spec.start, QuatFromEuler(Vec3(0, spec.yaw, 0)));
  race.startPoint = start;
  if (spec.twoLines)
    race.grid = root.Add<TwoLinesGrid>();
  else
    race.grid = root.Add<OneLineGrid>();
  SceneObject& trackObject = SceneObject::Create("Track", &root);
  RaceTrackPointClick& track = trackObject.Add<RaceTrackPointClick>();
  SceneObject& nodes = SceneObject::Create(RaceTrackPointClick::kNodesParentName, &trackObject);
  RaceNode* previous = nullptr;
  for (size_t i = 0; i < spec.checkPoints.size(); ++i) {
    SceneObject& point = SceneObject::Create("CheckPoint" + std::to_string(i), &nodes);
    point.transform.SetPosition(Vec3(spec.checkPoints[i].x, CityPlan::kGroundHeight, spec.checkPoints[i].y));
    RaceNode& node = point.Add<RaceNode>();
    node.Node.position = point.transform.Position();
    if (previous) previous->Node.NodeLinks.push_back({&node.Node, 0});
    previous = &node;
    track.raceNodesList.emplace_back(point);
  }
  track.SetRaceNode(track.raceNodesList.back().Get());
  race.raceCheckPoints = track;
  race.lapsCount = spec.laps;
  race.playerPlaceOnStartGrid = 1;
  for (auto& [car, driver] : spec.rivals) race.racers.emplace_back(VehicleOf(car), driver);
  return race;
}

/// The start trigger that every mission shares, for a scene that has none yet.
SceneObject& StartTriggerTemplate() {
  SceneObject& t = SceneObject::CreateTemplate("QwestStart");
  t.layer = layers::kTrigger;
  t.Add<SphereCollider>(kEntryRadius, Vec3(0, kTriggerRise, 0)).SetTrigger(true);
  t.Add<QwestStart>();
  Beacon(t, kEntryRadius, kBeaconHeight, palette::kUiAccent, "MissionBeacon");
  return t;
}

SceneObject& NextPointTemplate() {
  SceneObject& t = SceneObject::CreateTemplate("NextRacePoint");
  Beacon(t, kMarkerRadius, kMarkerHeight, palette::kUiStar, "RacePointBeacon");
  // On the round map too: the next checkpoint often stands round a corner, behind the block's buildings, and the
  // map shows which street it lies up, so the player sees at which crossing to turn.
  StyleMiniMapMark(t.Add<MarkForMiniMap>(), textures::Icon::Star, palette::kUiStar);
  return t;
}

UniversalReward Money(int amount) {
  UniversalReward r;
  r.MoneyReward = amount;
  r.ExperienceReward = amount / 10;
  return r;
}

/// A repeatable mission whose only task is the race.
/// `terms` is what the race asks, for its prompt and the missions panel: the places that win, and the way.
void RaceMission(SceneObject& container, GameEventManager& events, std::string_view name, std::string title,
                 std::string terms, Vec3 entry, int raceNumber, int minPlace, std::vector<UniversalReward> rewards) {
  SceneObject& o = SceneObject::Create(std::string(name), &container);
  o.transform.SetPosition(entry);
  QwestNode& mission = o.Add<QwestNode>();
  mission.QwestTitle = std::move(title);
  mission.RepeatableQuest = true;
  // The result table is the race's own completion screen.
  mission.ShowQwestCompletePanel = false;
  if (SceneObject* marks = events.MapMarksListTransform.Get()) {
    SceneObject& mark = SceneObject::Create(std::string(name) + "Mark", marks);
    mission.MMMark = mark.Add<MarkForMiniMap>();
    StyleMiniMapMark(*mission.MMMark, textures::Icon::Car, palette::kUiGem);
  }
  SceneObject& taskObject = SceneObject::Create("Race", &o);
  RaceTaskNode& task = taskObject.Add<RaceTaskNode>();
  task.TaskText = std::move(terms);
  task.raceNumber = raceNumber;
  task.minPlaceForWin = minPlace;
  task.marksType = "Car";
  task.rewards = std::move(rewards);
}

SceneObject& MissionContainer(GameEventManager& events) {
  QwestMaker* maker = events.GetInChildren<QwestMaker>(true);
  if (!maker) {
    SceneObject& makerObject = SceneObject::Create("QwestMaker", &events.Owner());
    maker = &makerObject.Add<QwestMaker>();
  }
  if (SceneObject* container = maker->Owner().Child(0)) return *container;
  return SceneObject::Create("QwestContainer", &maker->Owner());
}

}  // namespace

Vec3 CentreRaceEntry() { return Vec3(Spawn().x - 18, CityPlan::kKerbHeight, Spawn().y); }

Vec3 CentreRaceStart() { return Vec3(-20, CityPlan::kGroundHeight + 0.5f, kStreetZ - kCentreGridFromTheCentreLine); }

void BuildRaceWorld(Scene& scene) {
  GameEventManager* events = InScene<GameEventManager>(scene);
  if (!events) events = &SceneObject::Create("GameEventManager").Add<GameEventManager>();
  if (!events->QwestStartPrefab) events->QwestStartPrefab = StartTriggerTemplate();

  SceneObject& root = SceneObject::Create("Races");
  RaceManager& manager = root.Add<RaceManager>();
  root.Add<RacePositionController>();
  root.Add<QuestToRaceAdapter>();
  manager.nextPointHighlighterPrefab = NextPointTemplate();

  // The race car waits in the race garage; it is spawned only for a race.
  SceneObject& garage = SceneObject::Create("RaceGarage", &root);
  garage.SetActive(false);
  ControlableObjectRespawner& respawner = garage.Add<ControlableObjectRespawner>();
  respawner.ObjectPrefab = CarTemplate("Saloon");
  respawner.homeVehicle = true;
  manager.garage = respawner;

  // Round the centre block: east along the spawn's street, up the east avenue, back along the north street and down
  // the west avenue to the line by the start. Two laps, side-by-side grid. Tiago's van is the slowest of the field,
  // so a player who drives well but is no racer can beat him to third place, while first place takes racing: in three
  // cars as quick as the player's, the whole field lapped faster than such a player and the race could not be won.
  const float west = -kCentreAvenueX, east = kCentreAvenueX, north = -kStreetZ;
  RaceSpec centre{"CentreCircuit",
                  CentreRaceStart(),
                  90,
                  {{east + kFirstLane, 0}, {0, north + kFirstLane}, {west - kFirstLane, 0}, {0, kStreetZ - kFirstLane}},
                  2,
                  true,
                  {{"Hatchback", "Rosa"}, {"Taxi", "Vince"}, {"Van", "Tiago"}}};
  // Once round the island on the coast road, from the east coast northwards; single file; the rivals' cars are a
  // little slower than the race car, so the long straights reward driving them flat out. A checkpoint at each of
  // its four corners keeps the way from one to the next on the coast road: with only the middles of its sides, the
  // shortest way cut across the city's streets.
  RaceSpec coast{"CoastRoad",
                 Vec3(kCoastX + kFirstLane, CityPlan::kGroundHeight + 0.5f, -150),
                 0,
                 {{kCoastX + kFirstLane, 120},
                  {kCoastX, kCoastZ},
                  {0, kCoastZ + kFirstLane},
                  {-kCoastX, kCoastZ},
                  {-kCoastX - kFirstLane, 0},
                  {-kCoastX, -kCoastZ},
                  {0, -kCoastZ - kFirstLane},
                  {kCoastX, -kCoastZ},
                  {kCoastX + kFirstLane, -160}},
                 1,
                 false,
                 {{"Taxi", "Marta"}, {"Hatchback", "Denny"}}};
  manager.races.emplace_back(BuildRace(root, centre));
  manager.races.emplace_back(BuildRace(root, coast));

  SceneObject& container = MissionContainer(*events);
  RaceMission(container, *events, kCentreRace, "Centre circuit race",
              "Finish in the top three, two laps round the centre block", CentreRaceEntry(), 0, 3,
              {Money(1500), Money(900), Money(500)});
  RaceMission(container, *events, kCoastRace, "Coast road race",
              "Finish first, once round the island on the coast road",
              Vec3(kCoastX - CityPlan::RoadHalfWidth(2) - CityPlan::kSidewalkWidth * 0.5f, CityPlan::kKerbHeight, -150),
              1, 1, {Money(2500)});
}

// ---- The HUD ----

namespace {

/// The place and the lap stand under the round map, right-aligned with it, clear of the message feed and the video
/// offers on the left, of the radio and the kill chain at the top, and of the driving controls below: the place
/// from just under the map's key cap, the lap under it, both above the pedal's knob pushed full ahead.
constexpr float kRaceTextsTop = kMiniMapTop + kMiniMapOnScreen + 16;
constexpr float kPlaceHeight = 78, kLapHeight = 52;
constexpr float kRaceTextsGap = 2;  ///< Between the place's box and the lap's, so no rounding lays one on the other.
constexpr float kPlaceSize = 64;

Text& OutlinedLabel(SceneObject& object, const std::string& text, float size,
                    TextAnchor anchor = TextAnchor::MiddleLeft) {
  Text& t = Label(object, text, size, anchor, Rgba(palette::kUiText), FontFace::Bold);
  t.raycastTarget = false;
  Shadow& shade = object.Add<Shadow>();
  shade.effectDistance = {3, -3};
  shade.outline = true;
  shade.effectColor = {0, 0, 0, 0.85f};
  return t;
}

/// A figure or word springing up large and settling to its size, as each second of the countdown comes.
void SpringUp(FloatTrack& track, float at) {
  track.keys.push_back({at, 1.7f});
  track.keys.push_back({at + 0.2f, 1.0f});
  track.keys.push_back({at + 0.99f, 0.9f});
}

/// The figures 3, 2 and 1, a second each, with a tick: the race manager waits this clip out, so it ends as the race
/// starts.
std::shared_ptr<const ClipData> CountdownClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = UiRaceManager::kStartCountdownParameter;
  clip->length = kCountdownLength;
  FloatTrack sx{"", "localScale.x", {}}, sy{"", "localScale.y", {}};
  const char* texts[] = {"3", "2", "1"};
  const sounds::Entry* tick = sounds::Find("Countdown");
  for (int i = 0; i < 3; ++i) {
    float t = static_cast<float>(i);
    SpringUp(sx, t);
    SpringUp(sy, t);
    clip->events.push_back({t, "SetText", texts[i], 0, 0, nullptr});
    if (tick) clip->events.push_back({t, "SetAudio", "", 0, 0, std::make_shared<AudioClipData>(tick->clip)});
  }
  clip->floats = {sx, sy};
  return clip;
}

/// "GO!" with the horn as the cars are let go, gone again within the second that the HUD holds the countdown up
/// after its clip: it would otherwise stand over the road ahead through the first bend.
std::shared_ptr<const ClipData> GoClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "CountdownGo";
  clip->length = kGoShown + kGoShrink;
  FloatTrack sx{"", "localScale.x", {}}, sy{"", "localScale.y", {}};
  for (FloatTrack* track : {&sx, &sy}) {
    track->keys.push_back({0, 1.7f});
    track->keys.push_back({0.2f, 1.0f});
    track->keys.push_back({kGoShown, 1.0f});
    track->keys.push_back({kGoShown + kGoShrink, 0.0f});
  }
  clip->events.push_back({0, "SetText", "GO!", 0, 0, nullptr});
  if (const sounds::Entry* go = sounds::Find("Horn"))
    clip->events.push_back({0, "SetAudio", "", 0, 0, std::make_shared<AudioClipData>(go->clip)});
  clip->floats = {sx, sy};
  return clip;
}

std::shared_ptr<const ClipData> HiddenClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "CountdownHidden";
  clip->length = 0.1f;
  clip->loop = true;
  clip->floats = {{"", "localScale.x", {{0, 0}}}, {"", "localScale.y", {{0, 0}}}};
  return clip;
}

SceneObject& RowTemplate() {
  SceneObject& row = SceneObject::CreateTemplate("RaceResultRow");
  row.Add<RectTransform>().Place({0, 1}, {0, 1}, {0, 0}, {600, 64}, {0.5f, 0.5f});
  LayoutElement& size = row.Add<LayoutElement>();
  size.preferredHeight = 64;
  size.preferredWidth = 600;
  Panel(row, Rgba(palette::kUiPanelLight));
  RaceItemView& view = row.Add<RaceItemView>();
  view.position = AddLabel(row, "Position", "", {0, 0}, {0, 1}, {24, 0}, {80, 0}, kHeadingSize,
                           TextAnchor::MiddleLeft, {0, 0.5f});
  view.position->face = FontFace::Bold;
  view.racerName = AddLabel(row, "RacerName", "", {0, 0}, {1, 1}, {60, 0}, {-160, 0}, kBodySize,
                            TextAnchor::MiddleLeft);
  return row;
}

}  // namespace

void BuildRaceHud(Scene& scene, SceneObject& canvas, SceneObject& gamePanel) {
  if (!InScene<UIMarkManager>(scene)) canvas.Add<UIMarkManager>();
  if (!InScene<QwestTimerManager>(scene)) {
    SceneObject& plate =
        Element("QwestTimer", gamePanel, {0.5f, 1}, {0.5f, 1}, {0, -kMargin - 10}, {220, 90}, {0.5f, 1});
    // On a dark plate of its own: bare white figures were lost against a bright sky.
    Panel(plate, kTouchFill).raycastTarget = false;
    Text& timer = Label(plate, "", kTitleSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
    timer.raycastTarget = false;
    canvas.Add<QwestTimerManager>().TimerText = plate;
    plate.SetActive(false);
  }

  UiRaceManager& ui = canvas.Add<UiRaceManager>();
  SceneObject& place = Element("RacePosition", gamePanel, {1, 1}, {1, 1}, {-kMargin, -kRaceTextsTop},
                               {kMiniMapOnScreen, kPlaceHeight}, {1, 1});
  ui.racePositionView = OutlinedLabel(place, "1/1", kPlaceSize, TextAnchor::MiddleRight);
  place.SetActive(false);
  SceneObject& lap = Element("RaceLap", gamePanel, {1, 1}, {1, 1}, {-kMargin, -kRaceTextsTop - kPlaceHeight - kRaceTextsGap},
                             {kMiniMapOnScreen, kLapHeight}, {1, 1});
  ui.lapNumberView = OutlinedLabel(lap, "LAP 1/1", kHeadingSize, TextAnchor::MiddleRight);
  lap.SetActive(false);
  // Out of the car, the powers' buttons stand under the map: the texts step left of them.
  place.Add<StepsClearOfTouchControls>();
  lap.Add<StepsClearOfTouchControls>();

  SceneObject& count = Element("RaceCountdown", gamePanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {600, 260});
  Countdown& countdown = count.Add<Countdown>();
  Text& countText = Label(count, "", kDisplaySize * 2.2f, TextAnchor::MiddleCenter, Rgba(palette::kUiStar),
                          FontFace::Bold);
  countText.raycastTarget = false;
  Shadow& shade = count.Add<Shadow>();
  shade.effectDistance = {5, -5};
  shade.outline = true;
  shade.effectColor = {0, 0, 0, 0.9f};
  countdown.textSource = countText;
  AudioSource& voice = count.Add<AudioSource>();
  voice.mixerGroup = "Ui";
  countdown.aSource = voice;
  auto controller = std::make_shared<AnimatorController>();
  std::shared_ptr<const ClipData> clip = CountdownClip();
  controller->Bool(UiRaceManager::kStartCountdownParameter);
  auto& layer = controller->Layer("Base");
  layer.State("Hidden", HiddenClip());
  layer.State("Count", clip);
  layer.State("Go", GoClip());
  layer.Transition("Hidden", "Count").If(UiRaceManager::kStartCountdownParameter).FixedDuration(0);
  layer.Transition("Count", "Hidden").IfNot(UiRaceManager::kStartCountdownParameter).FixedDuration(0);
  layer.Transition("Count", "Go").ExitTime(1).FixedDuration(0);
  layer.Transition("Go", "Hidden").IfNot(UiRaceManager::kStartCountdownParameter).FixedDuration(0);
  Animator& animator = count.Add<Animator>();
  animator.SetController(controller);
  Ref<Countdown> countRef(countdown);
  animator.BindEvent("SetText", std::function<void(const ClipEvent&)>([countRef](const ClipEvent& e) {
                       if (Countdown* c = countRef.Get()) c->SetText(e.stringParameter);
                     }));
  animator.BindEvent("SetAudio", std::function<void(const ClipEvent&)>([countRef](const ClipEvent& e) {
                       if (Countdown* c = countRef.Get()) c->SetAudio(e.audioParameter);
                     }));
  ui.countdown = animator;
  ui.animationCountdown = clip;

  // The result table: a card over a veil, the finishers in order, and the way back to the street.
  // Shown over play at the finish: the mouse leaves the view for the way back, and the game's keys wait.
  SceneObject& results = OverPlayPanel("RaceResults", canvas, "RaceResultsVeil");
  SceneObject& card = Element("RaceResultsCard", results, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 720});
  Panel(card);
  Text& title = AddLabel(card, "Title", "Race results", {0.5f, 1}, {0.5f, 1}, {0, -70}, {700, 80}, kTitleSize);
  title.face = FontFace::Bold;
  SceneObject& holder = Element("Rows", card, {0.5f, 1}, {0.5f, 1}, {0, -130}, {640, 400}, {0.5f, 1});
  VerticalLayoutGroup& rows = holder.Add<VerticalLayoutGroup>();
  rows.spacing = 12;
  rows.childAlignment = TextAnchor::UpperCenter;
  rows.childControlHeight = false;
  rows.childControlWidth = false;
  ResultTableInfoPanel& table = results.Add<ResultTableInfoPanel>();
  table.raceItemViewPrefab = RowTemplate();
  table.raceItemViewHolder = holder;
  Button& close = MakeButton(card, "RaceResultsClose", "Continue", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                             {460, kButtonHeight}, static_cast<int>(Icon::Play));
  close.authoredClick.Add(nullptr, 0, [] {
    if (RaceManager* manager = RaceManager::TryInstance()) manager->DeInit();
  });
  // The way back to the street is the card's only way out, so the back key takes it, as it leaves every other card
  // over play; without it, a player who presses back at the results finds the game stuck under them.
  close.Owner().Add<BackButton>();
  results.SetActive(false);
  ui.resultTableInfoPanelView = table;
}

}  // namespace bay::races
