#include "content/scenes/hud_marks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "content/art/palette.h"
#include "content/scenes/hud_minimap.h"
#include "content/ui/over_play_screen.h"
#include "content/ui/theme.h"
#include "camera_input/touch/touch_widgets.h"
#include "hud/marks/ui_mark_manager.h"
#include "hud/marks/waypoint_beacon.h"
#include "hud/minimap/mini_map.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace bay {

namespace {

using namespace theme;

constexpr float kMarkSize = 84;   ///< A dynamic mark's disc (layout units).
constexpr float kWaypointSize = 96;
constexpr float kGoalMarkHides = 6;  ///< A job's goal is unmarked this near it, with its light all round (m).
constexpr float kPointerShare = 0.34f;  ///< The edge pointer's size as a share of the disc; it straddles the rim.
/// The inner rectangle of the viewport that the marks keep to. Its bottom stands above the banner ad, so a mark on
/// the bottom edge, and the waypoint's distance under it, shows whole.
constexpr ScreenRect kMarksView{kMarksLeftEdge, 0.2f, 1 - 2 * kMarksLeftEdge, 0.7f};
static_assert(kMarksEdgeHalfWidth >= kWaypointSize * (0.5f + kPointerShare / 2), "the strip holds the waypoint's mark");

/// The mark types the missions name; the icons read on any background.
std::shared_ptr<const MarkListBase> MarkTypes() {
  auto list = std::make_shared<MarkListBase>();
  auto add = [&](const char* type, Icon icon, palette::Srgb color, float hide) {
    MarkDetails d;
    d.markType = type;
    d.icon = IconSprite(icon);
    d.color = Opaque(color);
    d.offset = {0, 2.2f};  // Over a person's head or a car's roof.
    d.hideDistance = hide;
    list->m_Details.push_back(d);
  };
  add("Kill", Icon::Gun, palette::kUiNegative, 3);
  add("Pickup", Icon::Coin, palette::kUiStar, 3);
  add("Enter", Icon::Car, palette::kUiAccent, 3);
  add("Car", Icon::Car, palette::kUiAccent, 3);  // a vehicle a mission or race wants the player in
  add("Exit", Icon::Close, palette::kUiAccent, 3);
  add("Use", Icon::Check, palette::kUiPositive, 3);
  // Where a job sends the player, in its light's colour; it goes once he stands by the light.
  add("Goal", Icon::Check, palette::kUiStar, kGoalMarkHides);
  add("None", Icon::Star, palette::kUiText, 3);
  return list;
}

/// A disc with an icon over it; the icon is the view's image.
UIMarkViewBase& MarkView(SceneObject& o, float size, bool withLabel) {
  o.Add<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {size, size});
  CanvasGroup& group = o.Add<CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  Image& back = o.Add<Image>();
  back.sprite = CircleSprite();
  back.color = {0.05f, 0.07f, 0.1f, 0.72f};
  back.raycastTarget = false;
  SceneObject& iconObj = Element("Icon", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, Vec2(size * 0.62f));
  Image& icon = iconObj.Add<Image>();
  icon.raycastTarget = false;
  // On the edge a wedge on the rim points the way to turn; it turns round the disc's centre.
  SceneObject& pointer = Fill("EdgePointer", o);
  SceneObject& tip = Element("Tip", pointer, {1, 0.5f}, {1, 0.5f}, {0, 0}, Vec2(size * kPointerShare));
  Image& wedge = tip.Add<Image>();
  wedge.sprite = IconSprite(Icon::Play);
  wedge.color = Opaque(palette::kUiText);
  wedge.raycastTarget = false;
  pointer.SetActive(false);
  UIMarkViewBase* view = nullptr;
  if (withLabel) {
    auto& v = o.Add<UIMarkView>();
    Text& label = AddLabel(o, "Distance", "", {0.5f, 0}, {0.5f, 0}, {0, -8}, {260, 50}, kBodySize,
                           TextAnchor::UpperCenter, {0.5f, 1});
    label.face = FontFace::Bold;
    label.raycastTarget = false;
    Shadow& shade = label.Owner().Add<Shadow>();
    shade.effectDistance = {2, -2};
    shade.outline = true;
    shade.effectColor = {0, 0, 0, 0.85f};
    v.m_DistanceLabel = label;
    v.m_ColorA = Opaque(palette::kUiStar);
    v.m_ColorB = {1, 1, 1, 1};
    v.m_Curve = Curve::EaseInOut(0, 0, 0.6f, 1);
    v.m_Curve.AddKey({1.2f, 0});
    v.m_Curve.postWrap = WrapMode::Loop;
    view = &v;
  } else {
    view = &o.Add<UIMarkViewBase>();
  }
  view->m_Image = icon;
  view->group = group;
  view->m_EdgePointer = pointer;
  return *view;
}

/// The game panel's readouts that are no control; its buttons are found by their kind.
constexpr const char* kReadouts[] = {"LevelBadge", "HealthBar", "StaminaBar", "TopBar",    "MiniMapFrame",
                                     "RacePosition", "RaceLap", "QwestTimer", "WantedStars", "ComboPanel"};

void AddKeepClear(UIMarkManager& marks, SceneObject& o) {
  RectTransform* r = o.Get<RectTransform>();
  if (!r) return;
  for (const Ref<RectTransform>& known : marks.m_KeepClear)
    if (known.Get() == r) return;
  marks.m_KeepClear.push_back(Ref<RectTransform>(r));
}

/// Every object under `root` (hidden ones too) that `wanted` picks.
template <class Pick>
void Collect(SceneObject& root, Pick wanted, std::vector<SceneObject*>& out) {
  if (wanted(root)) out.push_back(&root);
  for (Transform* child : root.transform.Children()) Collect(child->Owner(), wanted, out);
}

}  // namespace

void KeepMarksClearOfHud(SceneObject& gamePanel, SceneObject& controls) {
  UIMarkManager* marks = gamePanel.GetInChildren<UIMarkManager>(true);
  if (!marks) return;
  std::vector<SceneObject*> found;
  for (const char* name : kReadouts)
    if (SceneObject* o = gamePanel.FindDeep(name)) found.push_back(o);
  Collect(gamePanel, [](SceneObject& o) { return o.Get<Button>() != nullptr; }, found);
  // The touch controls: round buttons and the aim pad, and what shows of a stick, a lever or the car's wheel (its
  // ring and its knob, its track, its rim); not the wide clear areas round them that take fingers. A pushed knob
  // stands out of its ring, into the room beside it where a mark on the edge may be.
  Collect(controls, [](SceneObject& o) { return o.Get<VirtualButton>() || o.Get<JoyPad>() || o.Get<Button>(); },
          found);
  std::vector<SceneObject*> steered;
  Collect(controls, [](SceneObject& o) { return o.Get<Joystick>() || o.Get<Wheel>(); }, steered);
  for (SceneObject* o : steered) {
    SceneObject* shown = nullptr;
    if (auto* stick = o->Get<Joystick>()) {
      shown = stick->Base.Get();
      if (SceneObject* knob = stick->Thumb.Get()) found.push_back(knob);
    }
    if (auto* wheel = o->Get<Wheel>()) shown = wheel->WheelImage.Get();
    if (shown) found.push_back(shown);
  }
  for (SceneObject* o : found) AddKeepClear(*marks, *o);
  if (SceneObject* feed = gamePanel.FindDeep("InGameLogPanel"))
    if (RectTransform* column = feed->Get<RectTransform>())
      marks->m_EdgeKeepClear.push_back(Ref<RectTransform>(column));
}

void HideMarksUnderScreensOverPlay(SceneObject& gamePanel, SceneObject& root) {
  UIMarkManager* marks = gamePanel.GetInChildren<UIMarkManager>(true);
  if (!marks) return;
  std::vector<SceneObject*> screens;
  Collect(root, [](SceneObject& o) { return o.Get<OverPlayScreen>() != nullptr; }, screens);
  for (SceneObject* screen : screens) {
    bool known = std::ranges::any_of(marks->m_DialogWindows, [screen](const Ref<SceneObject>& w) {
      return w.Get() == screen;
    });
    if (!known) marks->m_DialogWindows.push_back(Ref<SceneObject>(screen));
  }
}

UIMarkManager& BuildScreenMarks(SceneObject& gamePanel, Camera& view, MiniMap* map) {
  SceneObject& layer = Fill("ScreenMarks", gamePanel);
  CanvasGroup& group = layer.Add<CanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  UIMarkManager& marks = layer.Add<UIMarkManager>();
  marks.m_Camera = view;
  marks.m_RectView = kMarksView;
  marks.m_MarksData = MarkTypes();
  marks.m_MarkParent = layer;
  SceneObject& sample = SceneObject::CreateTemplate("ScreenMark");
  marks.m_Template = MarkView(sample, kMarkSize, false);

  // The static mark, with its distance: a race's next checkpoint, or else the waypoint set on the map.
  SceneObject& waypoint = SceneObject::Create("WaypointScreenMark", &layer);
  UIMarkViewBase& waypointView = MarkView(waypoint, kWaypointSize, true);
  // The waypoint's own picture from the map, whose key names it; the folded map is the metro's mark.
  static std::shared_ptr<const Sprite> pin =
      Sprite::FromImage(std::make_shared<ImageData>(WaypointIcon()->Image()), {}, 1, "ui_waypoint");
  waypointView.SetIconSprite(pin);
  marks.m_StaticMark.mark = waypointView;
  marks.m_StaticMark.MinDistanceView = 0;
  marks.m_StaticMark.offset = {0, 3, 0};
  waypoint.SetActive(false);

  SceneObject& beaconObj = SceneObject::Create("Waypoint");
  WaypointBeacon& beacon = beaconObj.Add<WaypointBeacon>();
  beacon.marks = marks;
  if (map) beacon.map = *map;
  return marks;
}

}  // namespace bay
