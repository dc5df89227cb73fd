#include "content/scenes/metro_stations.h"

#include <cmath>
#include <string>
#include <vector>

#include "hud/menus/back_button.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/hud_minimap.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/ui/theme.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/scene_tools/scene_tools.h"

namespace bay {

namespace {
using namespace theme;

constexpr Vec2 kMapArea{1120, 500};         ///< Layout units of the map's field.
constexpr float kSignSide = 0.9f;           ///< The sign cube's (m).
constexpr Vec3 kSignAt{1.2f, 4.0f, -2.2f};  ///< Its middle, from the entrance's foot (m).
/// The field's centre on the card: the hint above and the Leave button below keep clear of its edges.
constexpr Vec2 kMapOffset{0, -10};
constexpr float kMarkSize = 110;
constexpr float kNameGap = 36;     ///< From a mark's lower edge to the middle of its name.
constexpr float kMarkPulse = 1.3f;  ///< The chosen mark swells to this size at its pulse's peak, clear of its name.
constexpr float kLineWidth = 14;
/// The part of the field the stations spread over: room for the marks and the names under them.
constexpr Vec2 kStationSpread{kMapArea.x - 3 * kMarkSize, kMapArea.y - 2.2f * kMarkSize};

/// A schematic map, as metro maps are: the stations keep their order across and down the island, spread over the
/// field so that marks and names stand apart however close the stations are in the city.
std::vector<Vec2> StationSpots(const std::vector<Vec2>& places) {
  Vec2 lo{1e9f}, hi{-1e9f};
  for (Vec2 p : places) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  std::vector<Vec2> spots;
  for (Vec2 p : places) {
    Vec2 t{0.5f};
    for (int axis = 0; axis < 2; ++axis)
      if (hi[axis] - lo[axis] > 1) t[axis] = (p[axis] - lo[axis]) / (hi[axis] - lo[axis]);
    // The plan's y is the city's north, up the full map: so up this one too.
    spots.push_back({(t.x - 0.5f) * kStationSpread.x, (t.y - 0.5f) * kStationSpread.y});
  }
  return spots;
}

/// The rail between two stations' marks, under them.
void Rail(SceneObject& map, Vec2 from, Vec2 to) {
  Vec2 d = to - from;
  SceneObject& line = Element("Rail", map, kCenter, kCenter, (from + to) * 0.5f, {glm::length(d), kLineWidth});
  Image& image = line.Add<Image>();
  image.color = Rgba(palette::kUiAccent);
  image.raycastTarget = false;
  line.transform.SetLocalRotation(QuatFromEuler({0, 0, glm::degrees(std::atan2(d.y, d.x))}));
}

/// Draws `mesh` on a new child at `at`, in the colours its vertices carry.
SceneObject& Painted(SceneObject& parent, const char* name, MeshData mesh, Vec3 at) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.transform.SetLocalPosition(at);
  MeshRenderer& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  // A renderer without a material draws nothing.
  static const std::shared_ptr<Material> plain = Material::Create(Vec4(1), "MetroStation");
  r.SetMaterial(plain);
  return o;
}

void Part(SceneObject& parent, const char* name, Vec3 size, Vec3 at, Vec4 color, bool solid) {
  SceneObject& o = Painted(parent, name, MakeBox(size, color), at);
  if (solid) o.Add<BoxCollider>(size);
}

}  // namespace

MeshData MetroSignLetters(float side) {
  constexpr float kHeight = 0.62f, kWidth = 0.62f;  ///< The letter's, over the sign's side.
  constexpr float kStroke = 0.13f;                  ///< Over the sign's side.
  constexpr float kDepth = 0.03f;                   ///< How far it stands off the face (m).
  const float a = kWidth * side * 0.5f, h = kHeight * side * 0.5f, t = kStroke * side;
  // The V between the legs comes down to a little under the middle.
  const float vTop = -0.05f * side, vBottom = vTop - t * 1.4f, inner = h - t * 1.6f;
  const std::vector<Vec2> letter{{-a, -h}, {-a, h},     {-a + t, h},    {0, vTop},    {a - t, h},      {a, h},
                                 {a, -h},  {a - t, -h}, {a - t, inner}, {0, vBottom}, {-a + t, inner}, {-a + t, -h}};
  MeshBuilder builder("MetroSignLetters");
  builder.SetColor(palette::kTrim);
  for (int face = 0; face < 4; ++face) {
    const Quat turn = QuatFromEuler(Vec3(0, face * 90.0f, 0));
    builder.Push(turn * Vec3(0, 0, side * 0.5f), turn);
    builder.Extrude(letter, kDepth);
    builder.Pop();
  }
  return builder.Build();
}

namespace {

/// The station's entrance: a stairwell block with a canopy and a sign post carrying the blue "M" cube. It stands
/// along a pavement, its mouth (+z) down it and its side (+x) to the road, and keeps within 1.75 m of its centre
/// line across (x), the pavement's half width, so nothing stands in the road or in the buildings.
SceneObject& StationModel(const Landmark& place) {
  SceneObject& root = SceneObject::Create(place.name);
  root.transform.SetPosition(Vec3(place.position.x, CityPlan::kKerbHeight, place.position.y));
  root.transform.SetRotation(QuatFromEuler(Vec3(0, place.yaw, 0)));
  const Vec4 stone{0.36f, 0.38f, 0.42f, 1}, green{0.16f, 0.46f, 0.34f, 1}, blue{0.12f, 0.36f, 0.85f, 1};
  Part(root, "Stairwell", Vec3(2.6f, 0.9f, 3.4f), Vec3(0, 0.45f, 0), stone, true);
  // The way down, drawn on the block that stands for it: a dark well inside its parapet and, at the mouth, the
  // opening with the nosings of the top steps, so the entrance reads as stairs rather than a closed box.
  const Vec4 dark{0.07f, 0.08f, 0.1f, 1}, nosing{0.55f, 0.57f, 0.6f, 1};
  Part(root, "Well", Vec3(2.1f, 0.02f, 2.9f), Vec3(0, 0.91f, 0.15f), dark, false);
  Part(root, "Mouth", Vec3(2.1f, 0.78f, 0.02f), Vec3(0, 0.45f, 1.71f), dark, false);
  for (int step = 0; step < 3; ++step)
    Part(root, "Nosing", Vec3(2.1f, 0.05f, 0.03f), Vec3(0, 0.75f - step * 0.25f, 1.725f), nosing, false);
  // The canopy and the sign are solid; the slim posts are not, so a hero coming up the stairs is never caught on one.
  Part(root, "Canopy", Vec3(3.2f, 0.15f, 3.8f), Vec3(0, 2.6f, 0), green, true);
  Part(root, "PostA", Vec3(0.15f, 1.7f, 0.15f), Vec3(1.45f, 1.75f, 1.75f), green, false);
  Part(root, "PostB", Vec3(0.15f, 1.7f, 0.15f), Vec3(-1.45f, 1.75f, 1.75f), green, false);
  Part(root, "SignPost", Vec3(0.2f, 3.6f, 0.2f), Vec3(1.2f, 1.8f, -2.2f), stone, true);
  Part(root, "Sign", Vec3(kSignSide), kSignAt, blue, true);
  Painted(root, "SignLetters", MetroSignLetters(kSignSide), kSignAt);
  SceneObject& enter = SceneObject::Create("EnterPoint", &root);
  enter.transform.SetLocalPosition(Vec3(0, 0, 2.8f));
  // The blue square before the stairs where a walker takes the metro; a driver has no use for it.
  Part(enter, "EntranceMark", Vec3(1.8f, 0.03f, 1.8f), Vec3(0, 0.02f, 0), blue, false);
  return root;
}

/// The entrance and what takes a walker down: the mark hides while he drives.
Metro& Station(const Landmark& place) {
  SceneObject& root = StationModel(place);
  SceneObject& enter = *root.FindChild("EnterPoint");
  root.Add<HideMe>().Models = {Ref<SceneObject>(enter.FindChild("EntranceMark"))};
  Metro& metro = root.Add<Metro>();
  metro.EnterPoint = enter;
  metro.DeathBoxCenter = Vec3(0, 1, 3);
  metro.DeathBoxHalfSize = Vec3(2.5f, 1.5f, 2.5f);
  return metro;
}

/// "MetroDowntown" reads "Downtown".
std::string StationTitle(const std::string& name) { return name.starts_with("Metro") ? name.substr(5) : name; }
}  // namespace

void BuildMetroStationModels() {
  for (const Landmark& place : SharedCityPlan().places)
    if (place.name.starts_with("Metro")) StationModel(place);
}

void BuildMetro(SceneObject& hudCanvas, SceneObject& gamePanel) {
  MetroManager& manager = SceneObject::Create("MetroManager").Add<MetroManager>();
  Ref<MetroManager> m(manager);

  Button& getIn = MakeButton(gamePanel, "MetroButton", "Metro", ButtonStyle::Primary, {0.5f, 0}, {0, 230},
                             {300, kButtonHeight}, static_cast<int>(Icon::Map));
  // On a desktop the mouse looks round in play, so the way down has its key as every play control has.
  getIn.Owner().Add<KeyShortcut>(Key::Enter);
  getIn.authoredClick.Add(nullptr, 0, [m] {
    if (MetroManager* x = m.Get()) x->GetInMetro();
  });
  getIn.Owner().SetActive(false);
  manager.getInButton = getIn.Owner();

  SceneObject& panel = OverPlayPanel("MetroPanel", hudCanvas, "MetroVeil");
  SceneObject& card = Element("MetroMap", panel, kCenter, kCenter, kWideCardOffset, kWideCardSize);
  Panel(card);
  AddLabel(card, "Title", "Metro", {0, 1}, {1, 1}, {0, -30}, {-80, 70}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  AddLabel(card, "Hint", "Tap a station, then tap it again to ride", {0, 1}, {1, 1}, {0, -100}, {-80, 50}, kBodySize,
           TextAnchor::MiddleCenter, {0.5f, 1})
      .color = Rgba(palette::kUiTextMuted);
  SceneObject& map = Element("Island", card, kCenter, kCenter, kMapOffset, kMapArea);
  Panel(map, Rgba(palette::kUiPanelLight)).raycastTarget = false;

  std::vector<const Landmark*> places;
  std::vector<Vec2> where;
  for (const Landmark& place : SharedCityPlan().places) {
    if (!place.name.starts_with("Metro")) continue;
    places.push_back(&place);
    where.push_back(place.position);
  }
  std::vector<Vec2> spots = StationSpots(where);
  for (size_t i = 0; spots.size() > 1 && i < spots.size(); ++i) {
    if (spots.size() == 2 && i == 1) break;  // two stations: one rail, not the same one twice
    Rail(map, spots[i], spots[(i + 1) % spots.size()]);
  }
  for (size_t i = 0; i < places.size(); ++i) {
    const Landmark& place = *places[i];
    Metro& station = Station(place);
    AddStationMapMark(station);
    Vec2 at = spots[i];
    Button& mark = MakeButton(map, "MetroMark" + StationTitle(place.name), "", ButtonStyle::Icon, kCenter, at,
                              {kMarkSize, kMarkSize}, static_cast<int>(Icon::Map));
    // The name stands under the mark, not in it: the chosen mark's pulse would swell the name across the rails.
    AddLabel(map, "MetroName" + StationTitle(place.name), StationTitle(place.name), kCenter, kCenter,
             at - Vec2(0, kMarkSize / 2 + kNameGap), {320, 44}, kBodySize)
        .raycastTarget = false;
    station.MetroMark = mark.Owner();
    Ref<Metro> s(station);
    mark.authoredClick.Add(nullptr, 0, [m, s] {
      MetroManager* x = m.Get();
      if (x && s) x->StationTapped(*s.Get());
    });
  }
  Button& leave = MakeButton(card, "LeaveMetroButton", "Leave", ButtonStyle::Secondary, {0.5f, 0}, {0, 70},
                             {360, kButtonHeight}, static_cast<int>(Icon::Close));
  leave.Owner().Add<BackButton>();
  leave.authoredClick.Add(nullptr, 0, [m] {
    if (MetroManager* x = m.Get()) x->ExitMetro();
  });
  MetroPanel& metroPanel = panel.Add<MetroPanel>();
  metroPanel.MetroPaneleAnimator = card;
  metroPanel.AnimationSettings.Scale = kMarkPulse;
  panel.SetActive(false);
  manager.Panel = metroPanel;
}

}  // namespace bay
