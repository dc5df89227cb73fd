#include "content/scenes/hud_minimap.h"

#include <cmath>

#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/city/city_map_picture.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/minimap/mini_map.h"
#include "hud/minimap/touch_pad_for_user_mark.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"

namespace bay {

namespace {

using namespace theme;

constexpr float kMapDepth = -600;     ///< The map world lies this far below the streets, out of every other ray (m).
constexpr int kMapPixels = 512;       ///< The map camera's picture, square.
constexpr float kMapOnScreen = 280;   ///< The round map's diameter (layout units).
constexpr float kIconSprite = 0.8f;   ///< Icon sprite size; icons are scaled by 20, so 16 m on the map.
constexpr float kArrowSprite = 0.16f; ///< Edge arrows are scaled by 90: about 14 m.
constexpr float kHeroSprite = 0.9f;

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
};

constexpr LandmarkMark kLandmarks[] = {
    {"HomeGarage", textures::Icon::Car, palette::kUiAccent},
    {"Hospital", textures::Icon::Heart, palette::kUiHealth},
    {"PoliceStation", textures::Icon::Star, palette::kPoliceBlue},
    {"MetroDowntown", textures::Icon::Map, palette::kUiPositive},
    {"MetroHouses", textures::Icon::Map, palette::kUiPositive},
    {"MetroDocks", textures::Icon::Map, palette::kUiPositive},
};

}  // namespace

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
  map.WorldSpace = space;
  map.MapTexture = Texture::Create(PaintCityMap(plan, area, 1024));
  map.MapTexture->wrap = TextureWrap::Clamp;
  map.Target = hero;
  map.ViewSource = view.Owner();
  map.tintColor = {1, 1, 1, 1};

  // The player's waypoint, hidden until placed.
  SceneObject& userMark = SceneObject::Create("UserMark");
  userMark.SetActive(false);
  map.UserMark = userMark;
  mapObj.SetActive(true);

  auto arrow = Shape(64, ArrowHead);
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
    o.transform.SetPosition({place->position.x, 0, place->position.y});
    o.SetActive(false);
    auto& mark = o.Add<MarkForMiniMap>();
    mark.IconImage = MarkIcon(m.icon);
    mark.ArrowImage = arrow;
    mark.Color = Opaque(m.color);
    mark.IconSize = Vec2(kIconSprite);
    mark.ArrowSize = Vec2(kArrowSprite);
    o.SetActive(true);
  }

  // On the HUD: a round window onto the camera's picture, with a rim.
  SceneObject& frame = Element("MiniMapFrame", panel, {1, 1}, {1, 1}, {-kMargin, -kMargin - kTopBarHeight - 28},
                               {kMapOnScreen, kMapOnScreen}, {1, 1});
  Image& rim = frame.Add<Image>();
  rim.sprite = CircleSprite();
  rim.color = Rgba(palette::kUiPanel);
  rim.raycastTarget = false;
  SceneObject& window = Element("MiniMapMask", frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                {kMapOnScreen - 14, kMapOnScreen - 14});
  Image& disc = window.Add<Image>();
  disc.sprite = CircleSprite();
  disc.raycastTarget = false;
  window.Add<Mask>().showMaskGraphic = false;
  SceneObject& picture = Fill("MiniMapImage", window);
  RawImage& raw = picture.Add<RawImage>();
  raw.texture = cam.targetTexture;
  raw.raycastTarget = false;
  // North tick on the rim would lie while the map turns; a small "view" wedge marks ahead instead.
  SceneObject& ahead = Element("Ahead", frame, {0.5f, 1}, {0.5f, 1}, {0, -2}, {34, 20}, {0.5f, 1});
  Image& aheadImage = ahead.Add<Image>();
  aheadImage.sprite = IconSprite(textures::Icon::ArrowUp);
  aheadImage.color = Rgba(palette::kUiText);
  aheadImage.raycastTarget = false;
  return map;
}

}  // namespace bay
