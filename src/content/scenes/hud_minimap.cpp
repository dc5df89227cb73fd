#include "content/scenes/hud_minimap.h"

#include <cmath>
#include <iterator>

#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/city/city_map_picture.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "camera_input/touch/touch_widgets.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/marks/metro_mark_for_mini_map.h"
#include "hud/menus/back_button.h"
#include "hud/menus/button_relays.h"
#include "hud/menus/shows_with_keys.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "runtime/metro/metro_manager.h"
#include "hud/minimap/mini_map.h"
#include "hud/minimap/touch_pad_for_user_mark.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {

using namespace theme;

constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr float kMapDepth = -600;     ///< The map world lies this far below the streets, out of every other ray (m).
constexpr int kMapPixels = 768;       ///< The map camera's picture, square; sharp enough for the full map.
constexpr float kFullMapOnScreen = kWideCardSize.y - 60;  ///< The full map's side (layout units).
constexpr float kMapOnScreen = kMiniMapOnScreen;
/// How much narrower the map's window is than its frame: the ring's band left showing round it (layout units).
constexpr float kMapRimInset = 22;
constexpr float kIconSprite = 0.8f;   ///< Icon sprite size; icons are scaled by 20, so 16 m on the map.
constexpr float kArrowSprite = 0.16f; ///< Edge arrows are scaled by 90: about 14 m.
constexpr float kHeroSprite = 0.9f;
/// Clear of a mark on the kerb on the small map (icons 16 m wide); on the full map, whose icons grow, more than half
/// of each still shows.
constexpr float kKerbSetBack = 30;
constexpr float kPanSensitivity = 2;  ///< The full map's drag, so the map keeps up with the finger.
/// Sea that the full map may show past the map area, zoomed out or dragged (m): with it the city still fills most
/// of the map zoomed all the way out, instead of shrinking to a speck in an empty sea.
constexpr float kFullMapSeaBand = 100;
constexpr int kGlyphTouch = 0xe913, kGlyphPan = 0xe925, kGlyphZoom = 0xe8ff, kGlyphPlace = 0xe55f;

/// A white picture drawn by a coverage function over -1..1 (y up).
template <class F>
std::shared_ptr<Texture> Shape(int size, F inside) {
  ImageData image;
  image.width = image.height = size;
  image.pixels.resize(static_cast<size_t>(size * size) * 4);
  constexpr int kSamples = 4;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          Vec2 p{(x + (sx + 0.5f) / kSamples) / size * 2 - 1, 1 - (y + (sy + 0.5f) / kSamples) / size * 2};
          hits += inside(p) ? 1 : 0;
        }
      uint8_t* px = &image.pixels[static_cast<size_t>(y * size + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(255 * hits / (kSamples * kSamples));
    }
  auto t = Texture::Create(std::move(image));
  t->wrap = TextureWrap::Clamp;
  return t;
}

/// An arrow head pointing up the picture, with a notch at its tail.
bool ArrowHead(Vec2 p) {
  float halfWidth = (0.9f - p.y) * 0.5f;
  if (p.y > 0.9f || p.y < -0.8f || std::fabs(p.x) > halfWidth) return false;
  float notch = -0.8f + (1 - std::fabs(p.x) / 0.85f) * 0.55f;
  return p.y > notch;
}

/// A mark: a dark-rimmed disc with the content kit's icon cut out of it.
std::shared_ptr<Texture> MarkIcon(textures::Icon icon) {
  ImageData glyph = textures::MakeIcon(icon, 64);
  ImageData image = glyph;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = glm::length(Vec2{(x + 0.5f) / 32 - 1, (y + 0.5f) / 32 - 1});
      uint8_t* px = &image.pixels[static_cast<size_t>(y * 64 + x) * 4];
      float cover = std::clamp((0.98f - d) * 32, 0.0f, 1.0f);
      // Glyph pixels stay white; the disc is tinted by the mark's colour, rimmed darker.
      float g = glyph.pixels[static_cast<size_t>(y * 64 + x) * 4 + 3] / 255.0f;
      float shade = d > 0.86f ? 0.35f : 0.8f;
      float v = shade + (1 - shade) * g;
      px[0] = px[1] = px[2] = static_cast<uint8_t>(255 * v);
      px[3] = static_cast<uint8_t>(255 * cover);
    }
  // The glyph stays white whatever the tint: tint only scales the disc, so give the glyph the most light.
  auto t = Texture::Create(std::move(image));
  t->wrap = TextureWrap::Clamp;
  return t;
}

struct LandmarkMark {
  const char* place;
  textures::Icon icon;
  palette::Srgb color;
  Vec2 setBack{0};  ///< From the place on the kerb to where the icon sits (m, map x and z).
};

constexpr LandmarkMark kLandmarks[] = {
    {"HomeGarage", textures::Icon::Car, palette::kUiGarage},
    // The hospital and the police station give jobs whose light, and so whose mark, stands on their kerb; theirs sit
    // back on the building, where the job's mark, drawn over them, leaves them in sight.
    {"Hospital", textures::Icon::Heart, palette::kUiHealth, {0, kKerbSetBack}},
    {"PoliceStation", textures::Icon::Star, palette::kPoliceBlue, {0, kKerbSetBack}},
    // The saddled horse waits by the park's lawn.
    {"Park", textures::Icon::Horse, palette::kUiHorse},
};

}  // namespace

/// The waypoint: a pin with a hole, on a disc.
std::shared_ptr<Texture> WaypointIcon() {
  static std::shared_ptr<Texture> kept;
  if (!kept)
    kept = Shape(64, [](Vec2 p) {
      float d = glm::length(p);
      if (d > 0.98f) return false;
      float head = glm::length(p - Vec2(0, 0.18f));
      bool pin = head < 0.42f || (p.y < 0.18f && p.y > -0.7f && std::fabs(p.x) < (p.y + 0.7f) * 0.45f);
      // The disc, with the pin cut out of it and a hole in the pin's head.
      return d > 0.86f || !pin || head < 0.16f;
    });
  return kept;
}

void StyleMiniMapMark(MarkForMiniMap& mark, textures::Icon icon, palette::Srgb colour) {
  static std::shared_ptr<Texture> arrow = Shape(64, ArrowHead);
  mark.IconImage = MarkIcon(icon);
  mark.ArrowImage = arrow;
  mark.Color = Opaque(colour);
  mark.IconSize = Vec2(kIconSprite);
  mark.ArrowSize = Vec2(kArrowSprite);
}

MiniMap& BuildHudMinimap(SceneObject& panel, SceneObject& hero, Camera& view) {
  const CityPlan& plan = SharedCityPlan();
  GroundRect area = CityMapArea(plan);
  view.cullingMask &= ~(1u << layers::kMiniMap);

  // The map world: a root turned to lie flat, the size of the map area.
  SceneObject& world = SceneObject::Create("MiniMapWorldSpace");
  world.transform.SetPosition({area.Center().x, kMapDepth, area.Center().y});
  world.transform.SetRotation(QuatFromEuler({90, 0, 0}));
  auto& space = world.Add<WorldSpaceForMiniMap>();
  space.size = area.Size();

  SceneObject& mapObj = SceneObject::Create("MiniMap");
  mapObj.SetActive(false);
  SceneObject& camObj = SceneObject::Create("MiniMapCamera", &mapObj);
  camObj.transform.SetLocalPosition({0, kMapDepth + MiniMap::kCameraHeight, 0});
  camObj.transform.SetRotation(QuatFromEuler({90, 0, 0}));
  Camera& cam = camObj.Add<Camera>();
  cam.orthographic = true;
  cam.clear = CameraClear::SolidColor;
  cam.backgroundColor = {0.12f, 0.31f, 0.45f, 1};
  cam.nearClip = 0.3f;
  cam.farClip = MiniMap::kCameraHeight + 20;
  cam.depth = -10;
  cam.shadows = false;
  cam.targetTexture = Texture::CreateRenderTarget(kMapPixels, kMapPixels);
  MiniMap& map = mapObj.Add<MiniMap>();
  map.MiniMapCamera = cam;
  map.FullMapPixels = kMapPixels;
  map.WorldSpace = space;
  map.MapTexture = Texture::Create(PaintCityMap(plan, area, 1024));
  map.MapTexture->wrap = TextureWrap::Clamp;
  map.AdditionalBorderSize = kFullMapSeaBand;
  map.Target = hero;
  map.ViewSource = view.Owner();
  map.tintColor = {1, 1, 1, 1};

  // The player's waypoint, hidden until placed.
  auto arrow = Shape(64, ArrowHead);
  SceneObject& userMark = SceneObject::Create("UserMark");
  userMark.SetActive(false);
  auto& userIcon = userMark.Add<MarkForMiniMap>();
  userIcon.IconImage = WaypointIcon();
  userIcon.ArrowImage = arrow;
  userIcon.Color = Opaque(palette::kUiStar);
  userIcon.IconSize = Vec2(kIconSprite);
  userIcon.ArrowSize = Vec2(kArrowSprite);
  userIcon.SortLayer = 2;
  map.UserMark = userMark;
  mapObj.SetActive(true);

  // The hero's arrow over the others, turned with him.
  SceneObject& heroMarkObj = SceneObject::Create("MapMark", &hero);
  heroMarkObj.SetActive(false);
  auto& heroMark = heroMarkObj.Add<MarkForMiniMap>();
  heroMark.IconImage = arrow;
  heroMark.IconSize = Vec2(kHeroSprite);
  heroMark.Color = {1, 1, 1, 1};
  heroMark.SortLayer = 3;
  map.TargetMark = heroMark;
  heroMarkObj.SetActive(true);

  SceneObject& marks = SceneObject::Create("MapMarks");
  for (const LandmarkMark& m : kLandmarks) {
    const Landmark* place = plan.FindLandmark(m.place);
    if (!place) continue;
    SceneObject& o = SceneObject::Create(m.place, &marks);
    o.transform.SetPosition({place->position.x + m.setBack.x, 0, place->position.y + m.setBack.y});
    o.SetActive(false);
    auto& mark = o.Add<MarkForMiniMap>();
    mark.IconImage = MarkIcon(m.icon);
    mark.ArrowImage = arrow;
    mark.Color = Opaque(m.color);
    mark.IconSize = Vec2(kIconSprite);
    mark.ArrowSize = Vec2(kArrowSprite);
    o.SetActive(true);
  }

  // On the HUD: a round window onto the camera's picture, with a rim. The rim is a ring rather than a disc under the
  // map, so whatever takes the frame's shape to point at the map (a hint's highlight) rings it and leaves its marks
  // in their own colours. Its pivot is its middle, so a highlight grown from the frame grows round the map rather
  // than away from its corner.
  SceneObject& frame = Element("MiniMapFrame", panel, {1, 1}, {1, 1},
                               {-kMargin - kMapOnScreen / 2, -kMiniMapTop - kMapOnScreen / 2},
                               {kMapOnScreen, kMapOnScreen});
  Image& rim = frame.Add<Image>();
  rim.sprite = RingSprite();
  rim.color = Rgba(palette::kUiPanel);
  rim.raycastTarget = false;
  SceneObject& window = Element("MiniMapMask", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {kMapOnScreen - kMapRimInset, kMapOnScreen - kMapRimInset});
  Image& disc = window.Add<Image>();
  disc.sprite = CircleSprite();
  disc.raycastTarget = false;
  window.Add<Mask>().showMaskGraphic = false;
  SceneObject& picture = Fill("MiniMapImage", window);
  RawImage& raw = picture.Add<RawImage>();
  raw.texture = cam.targetTexture;
  raw.raycastTarget = false;
  map.SmallMapPicture = picture.Get<RectTransform>();
  // The window cuts the picture pixel by pixel, which steps its round edge; a second ring in the rim's colour, drawn
  // over it, lays its soft inner edge across those steps.
  SceneObject& edge = Fill("MiniMapEdge", frame);
  Image& edgeRing = edge.Add<Image>();
  edgeRing.sprite = RingSprite();
  edgeRing.color = rim.color;
  edgeRing.raycastTarget = false;
  // North tick on the rim would lie while the map turns; a small "view" wedge marks ahead instead.
  SceneObject& ahead = Element("Ahead", frame, {0.5f, 1}, {0.5f, 1}, {0, -2}, {34, 20}, {0.5f, 1});
  Image& aheadImage = ahead.Add<Image>();
  aheadImage.sprite = IconSprite(textures::Icon::ArrowUp);
  aheadImage.color = Rgba(palette::kUiText);
  aheadImage.raycastTarget = false;
  return map;
}

}  // namespace bay

namespace bay {

void AddStationMapMark(Metro& station) {
  SceneObject& o = SceneObject::Create("MapMark", &station.Owner());
  o.SetActive(false);
  auto& mark = o.Add<MetroMarkForMiniMap>();
  mark.MainMetro = station;
  mark.IconImage = MarkIcon(textures::Icon::Map);
  // No arrow: an arrow would turn the clickable icon off.
  mark.Color = Opaque(palette::kUiPositive);
  mark.IconSize = Vec2(kIconSprite);
  mark.SortLayer = 1;
  o.SetActive(true);
}

SceneObject& BuildFullMapPanel(SceneObject& canvas, MiniMap& map) {
  SceneObject& panel = OverPlayPanel("FullMapPanel", canvas, "FullMapVeil");
  SceneObject& card = Element("FullMapCard", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, kWideCardOffset, kWideCardSize);
  Panel(card);
  // The map on the left of the card, the title, hints and the close button on the right.
  SceneObject& frame = Element("FullMapFrame", card, {0, 0.5f}, {0, 0.5f}, {30, 0},
                               {kFullMapOnScreen, kFullMapOnScreen}, {0, 0.5f});
  SceneObject& picture = Fill("FullMapImage", frame);
  RawImage& raw = picture.Add<RawImage>();
  raw.texture = map.MiniMapCamera ? map.MiniMapCamera->targetTexture : nullptr;
  // One area takes every gesture: a still press sets the waypoint, a drag pans, two fingers or the wheel zoom.
  TouchPadForUserMark& press = picture.Add<TouchPadForUserMark>();
  press.MainRect = picture.Get<RectTransform>();
  // The ring that fills under a held finger until the waypoint drops, in the waypoint's colour.
  SceneObject& ring = Element("HoldRing", picture, kCenter, kCenter, {0, 0}, {130, 130});
  Image& fill = ring.Add<Image>();
  fill.sprite = RingSprite();
  fill.color = Rgba(palette::kUiStar);
  fill.type = ImageType::Filled;
  fill.fillMethod = FillMethod::Radial360;
  fill.fillOrigin = 2;  // from the top, as a clock counts
  fill.raycastTarget = false;
  ring.SetActive(false);
  press.HoldRing = fill;
  ZoomPinch& pinch = picture.Add<ZoomPinch>();
  pinch.AxisName = MiniMap::ZoomAxis;
  map.Pinch = pinch;
  TouchPad& pan = picture.Add<TouchPad>();
  pan.HorizontalAxisName = MiniMap::HorizontalScrollAxis;
  pan.VerticalAxisName = MiniMap::VerticalScrollAxis;
  pan.ControlType = ControlStyle::Look;
  pan.MouseLook = false;
  pan.Sensitivity = kPanSensitivity;
  // Zoom buttons in the map's top right corner, for one finger or a mouse without a wheel: held, they zoom on.
  ZoomPinch* zoom = picture.Get<ZoomPinch>();
  const std::pair<const char*, float> zoomButtons[] = {{"ZoomInButton", 1}, {"ZoomOutButton", -1}};
  for (size_t i = 0; i < std::size(zoomButtons); ++i) {
    auto [name, direction] = zoomButtons[i];
    Button& b = MakeButton(frame, name, direction > 0 ? "+" : "\u2212", ButtonStyle::Secondary, {1, 1},
                           {-70, -70 - 120 * static_cast<float>(i)}, {100, 100});
    Ref<ZoomPinch> z(*zoom);
    b.Owner().Add<ButtonOnDown>().OnDownEvents.Add(nullptr, 0, [z, direction] {
      if (ZoomPinch* p = z.Get()) p->Hold(direction);
    });
    b.Owner().Add<ButtonOnUp>().OnUpEvents.Add(nullptr, 0, [z] {
      if (ZoomPinch* p = z.Get()) p->Hold(0);
    });
  }

  SceneObject& side = Element("FullMapSide", card, {1, 0}, {1, 1}, {-30, 0}, {400, -60}, {1, 0.5f});
  AddLabel(side, "Title", "Map", {0, 1}, {1, 1}, {0, -20}, {0, 80}, kTitleSize, TextAnchor::MiddleLeft, {0.5f, 1})
      .face = FontFace::Bold;
  struct Hint {
    int glyph;
    const char* text;
    const char* keys = "";  ///< Said instead to a player at the keys.
  };
  const Hint hints[] = {{kGlyphTouch, "Hold to set a waypoint"},
                        {kGlyphPan, "Drag to move the map"},
                        {kGlyphZoom, "Pinch to zoom", "Pinch, scroll or hold + or \u2212 to zoom"}};
  float y = -140;
  for (const Hint& h : hints) {
    AddGlyph(side, "HintIcon", h.glyph, {0, 1}, {36, y}, 48, Rgba(palette::kUiAccent));
    Text& t = AddLabel(side, "Hint", h.text, {0, 1}, {1, 1}, {40, y}, {-80, 72}, kCaptionSize, TextAnchor::MiddleLeft);
    t.color = Rgba(palette::kUiTextMuted);
    t.raycastTarget = false;
    if (*h.keys) {
      auto& wording = t.Owner().Add<WordedForKeys>();
      wording.Touch = h.text;
      wording.Keys = h.keys;
    }
    y -= 76;
  }
  // What the marks mean, in their own colours, and the waypoint below.
  SceneObject& key = Element("MarkKey", side, {0, 1}, {1, 1}, {0, -360}, {0, 160}, {0.5f, 1});
  struct KeyEntry {
    textures::Icon icon;
    palette::Srgb colour;
    const char* text;
  };
  const KeyEntry entries[] = {{textures::Icon::Star, palette::kUiAccent, "Mission"},
                              {textures::Icon::Car, palette::kUiGem, "Race"},
                              {textures::Icon::Map, palette::kUiPositive, "Metro"},
                              {textures::Icon::Heart, palette::kUiHealth, "Hospital"},
                              {textures::Icon::Star, palette::kPoliceBlue, "Police"},
                              {textures::Icon::Car, palette::kUiGarage, "Garage"},
                              {textures::Icon::Train, palette::kUiTrain, "Train"},
                              {textures::Icon::Horse, palette::kUiHorse, "Horse"}};
  for (size_t i = 0; i < std::size(entries); ++i) {
    const KeyEntry& e = entries[i];
    Vec2 at{i % 2 == 0 ? 36.0f : 206.0f, -28.0f - 46.0f * static_cast<float>(i / 2)};
    SceneObject& disc = Element("KeyDisc", key, {0, 1}, {0, 1}, at, {46, 46});
    Image& round = disc.Add<Image>();
    round.sprite = CircleSprite();
    round.color = Opaque(e.colour);
    round.raycastTarget = false;
    AddIcon(disc, "KeyIcon", e.icon, kMiddle, {0, 0}, 28).raycastTarget = false;
    AddLabel(key, "KeyText", e.text, {0, 1}, {0, 1}, {at.x + 40, at.y}, {140, 46}, kCaptionSize,
             TextAnchor::MiddleLeft, {0, 0.5f})
        .raycastTarget = false;
  }
  SceneObject& legend = Element("Legend", side, {0, 0}, {1, 0}, {0, 125}, {0, 80}, {0.5f, 0});
  legend.Add<MapLegendManager>();
  AddGlyph(legend, "WaypointKey", kGlyphPlace, {0, 0.5f}, {36, 0}, 52, Rgba(palette::kUiStar));
  AddLabel(legend, "WaypointText", "Your waypoint shows on screen with its distance", {0, 0}, {1, 1}, {40, 0},
           {-80, 0}, kCaptionSize, TextAnchor::MiddleLeft)
      .raycastTarget = false;

  Button& close = MakeButton(side, "CloseMapButton", "Close", ButtonStyle::Secondary, {0.5f, 0}, {0, 70},
                             {360, kButtonHeight}, static_cast<int>(Icon::Close));
  close.Owner().Add<BackButton>();
  close.Owner().Add<KeyShortcut>(Key::M);  // the key that opened the map closes it
  // Added while hidden, so building the panel neither pauses the game nor enlarges the map.
  panel.SetActive(false);
  panel.Add<FullMapPanel>().map = map;
  return panel;
}

}  // namespace bay
