#include "content/scenes/scene_sound.h"

#include <map>
#include <string>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/hud_minimap.h"
#include "content/ui/theme.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "runtime/performance/auto_frame_rate_manager.h"
#include "runtime/performance/garbage_memory_manager.h"
#include "runtime/performance/quality_settings_adjuster_script.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/world_sound_duck.h"

namespace bay {

namespace {

constexpr float kPointSoundVolume = 1;
constexpr float kLowFrameRateSeconds = 10;  ///< Slow seconds before the resolution steps down.
constexpr int kTargetFrameRate = 60;
constexpr float kPointSoundMaxDistance = 120;  ///< m.

struct KindClips {
  TypeOfSound type;
  const char* clips[2];
  float volume;
};
const KindClips kKindClips[] = {
    {TypeOfSound::Explosion, {"Explosion", "ExplosionSmall"}, 1.0f},
    {TypeOfSound::hit, {"HitPunch", "HitBullet"}, 0.8f},
    {TypeOfSound::CarHit, {"CarCrash", nullptr}, 0.8f},
    {TypeOfSound::CarHitHuman, {"HitKick", nullptr}, 0.9f},
    {TypeOfSound::CarHitCar, {"CarCrash", "HitMetal"}, 0.9f},
    {TypeOfSound::Klaxon, {"Klaxon", "Horn"}, 0.7f},
    {TypeOfSound::StrongCarHit, {"CarCrash", nullptr}, 1.0f},
    {TypeOfSound::KickHumen, {"HitKick", nullptr}, 0.9f},
    {TypeOfSound::KickCar, {"HitMetal", nullptr}, 0.9f},
    {TypeOfSound::KickObj, {"HitPunch", nullptr}, 0.8f},
    {TypeOfSound::NormalLanding, {"Landing", nullptr}, 0.6f},
    {TypeOfSound::HardLanding, {"HitSuperKick", nullptr}, 0.9f},
    {TypeOfSound::RopeShoot, {"RopeShoot", nullptr}, 0.7f},
    {TypeOfSound::Mech, {"MechStomp1", "MechStomp2"}, 1.0f},
    {TypeOfSound::TransformationMain, {"FlyWhoosh", nullptr}, 0.9f},
    {TypeOfSound::GetAchievment, {"LevelUp", nullptr}, 0.8f},
    {TypeOfSound::GetCollectionItem, {"PickUpItem", nullptr}, 0.8f},
    {TypeOfSound::Fail, {"QwestFailed", nullptr}, 0.8f},
};

struct Station {
  const char* name;
  const char* songs[3];
  Vec3 outer, inner;  ///< Logo colours: the disc and its waves.
  int waves;          ///< Rings of the logo.
};
const Station kStations[] = {
    {"Bay FM", {"BayFM_SunnySide", "BayFM_Boardwalk", "BayFM_Headlights"}, {0.98f, 0.55f, 0.18f}, {1, 0.93f, 0.6f}, 3},
    {"Harbour Groove",
     {"HarbourGroove_Dockside", "HarbourGroove_LateShift", "HarbourGroove_Saltwater"},
     {0.13f, 0.45f, 0.72f},
     {0.55f, 0.95f, 0.9f},
     2},
};

constexpr int kLogoPixels = 128;
constexpr Vec2 kRadioPanelSize{520, 100};
/// The panel's top right corner from the screen's top right: just left of the minimap and below the wanted stars and
/// the bars (which reach the middle on a 4:3 or upright screen), where it covers neither the car ahead of the view
/// nor the road round it. On a landscape phone's screen it also stands right of the view's middle, so that the light
/// of a race's next checkpoint straight down the road stays in sight. The kill-chain meter comes up under it.
constexpr float kRadioPanelClearOfMap = 24;
constexpr Vec2 kRadioPanelTop{-(theme::kMargin + kMiniMapOnScreen + kRadioPanelClearOfMap), -224};
/// The tuning arrows: as large as the panel's height leaves them, for a thumb that taps them while steering.
constexpr float kRadioArrow = 96;

/// A station's badge: a disc in its colour with waves spreading from a dot low on the left, as from a mast.
std::shared_ptr<const Sprite> StationLogo(const Station& station) {
  auto image = std::make_shared<ImageData>();
  image->width = image->height = kLogoPixels;
  image->pixels.resize(static_cast<size_t>(kLogoPixels * kLogoPixels) * 4);
  const Vec2 mast{-0.45f, -0.45f};
  for (int y = 0; y < kLogoPixels; ++y)
    for (int x = 0; x < kLogoPixels; ++x) {
      Vec2 p{(x + 0.5f) / kLogoPixels * 2 - 1, 1 - (y + 0.5f) / kLogoPixels * 2};
      float d = glm::length(p);
      float r = glm::length(p - mast);
      bool wave = r < 0.14f;
      for (int i = 1; i <= station.waves; ++i)
        wave = wave || (std::abs(r - 0.32f * static_cast<float>(i)) < 0.055f && p.x > mast.x && p.y > mast.y);
      Vec3 c = wave ? station.inner : station.outer;
      float alpha = Clamp01((0.98f - d) * kLogoPixels * 0.5f);
      uint8_t* px = &image->pixels[static_cast<size_t>(y * kLogoPixels + x) * 4];
      px[0] = static_cast<uint8_t>(255 * c.x);
      px[1] = static_cast<uint8_t>(255 * c.y);
      px[2] = static_cast<uint8_t>(255 * c.z);
      px[3] = static_cast<uint8_t>(255 * alpha);
    }
  return Sprite::FromImage(image, {}, 1, station.name);
}

struct Zone {
  const char* name;
  const char* landmark;
  Vec3 offset;
  AmbientSoundPoint::ZoneType type;
  float radius;
  Vec3 box;
  const char* clip;
  float minVolume, maxVolume;
};
/// Under the whole island, a low city bed so that no street is silent; it gives way (fades out) to any zone within
/// it that plays.
constexpr float kCityBedHeight = 100;  ///< m: from below the quays to above the roofs.
constexpr float kCityBedMargin = 20;   ///< m beyond the coast, so the bed reaches the piers.
const Zone kCityBed{"CityZone", nullptr, {0, 10, 0}, AmbientSoundPoint::ZoneType::Box, 0, Vec3(0), "AmbientCity",
                    0, 0.4f};
const Zone kZones[] = {
    {"SeaZone", "Beach", {0, 0, 0}, AmbientSoundPoint::ZoneType::Sphere, 70, Vec3(0), "AmbientSea", 0.05f, 0.9f},
    {"ParkZone", "Park", {0, 0, 0}, AmbientSoundPoint::ZoneType::Sphere, 45, Vec3(0), "AmbientPark", 0.05f, 0.8f},
    // A box zone takes its radius from its box, and its flat source is heard alike wherever he is in it.
    {"DowntownZone",
     "PlayerSpawn",
     {40, 0, 0},
     AmbientSoundPoint::ZoneType::Box,
     0,
     {120, 40, 90},
     "AmbientCity",
     0.1f,
     0.7f},
};
/// The shore all round: strips of sea sound along each coast, reaching this far inland and out to sea.
constexpr int kShorePiecesPerSide = 4;
constexpr float kShoreInland = 45;  ///< m.
constexpr float kShoreOut = 25;     ///< m.
constexpr float kShoreHeight = 40;  ///< m.
constexpr float kShoreMinVolume = 0.05f, kShoreMaxVolume = 0.6f;

SceneObject& SoundTemplate(const char* name, float spatialBlend, bool loop) {
  SceneObject& t = SceneObject::CreateTemplate(name);
  AudioSource& s = t.Add<AudioSource>();
  s.spatialBlend = spatialBlend;
  s.loop = loop;
  s.playOnEnable = false;
  s.maxDistance = kPointSoundMaxDistance;
  s.mixerGroup = kWorldSoundGroup;
  return t;
}

PoolManager& Pools() {
  if (PoolManager* p = SceneObject::FindOfType<PoolManager>()) return *p;
  return SceneObject::Create("PoolManager").Add<PoolManager>();
}

void AddStations(RadioManager& radio) {
  for (const Station& s : kStations) {
    RadioManager::RadioStation station;
    station.Name = s.name;
    station.LogoSprite = StationLogo(s);
    for (const char* song : s.songs)
      if (auto clip = SharedClip(song)) station.AudioClips.push_back(clip);
    radio.Stations.push_back(std::move(station));
  }
}

}  // namespace

std::shared_ptr<AudioClip> SharedClip(std::string_view name) {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  const sounds::Entry* entry = sounds::Find(name);
  if (!entry) return nullptr;
  auto clip = AudioClip::Create(entry->clip);
  clips.emplace(std::string(name), clip);
  return clip;
}

void BuildGameplaySound(Scene&) {
  Pools();
  SceneObject& flat = SoundTemplate("PointSound", 0.6f, false);
  SceneObject& placed = SoundTemplate("PointSound3D", 1, false);
  SceneObject& holder = SceneObject::CreateTemplate("PointSoundManager");
  PointSoundManager& manager = holder.Add<PointSoundManager>();
  manager.pointSound = flat;
  manager.SamplePointSound3D = placed;
  manager.Volume = kPointSoundVolume;
  for (const KindClips& k : kKindClips)
    for (const char* clip : k.clips)
      if (clip) manager.AudioClips.push_back({clip, {}, SharedClip(clip), k.volume, k.type});
  Instantiate(holder).name = "PointSoundManager";

  AddStations(SceneObject::Create("RadioManager").Add<RadioManager>());
  SceneObject::Create("LocalSoundManager").Add<LocalSoundManager>();
  WorldSoundDuck& duck = SceneObject::Create("WorldSoundDuck").Add<WorldSoundDuck>();
  duck.Group = kWorldSoundGroup;
  duck.MusicGroup = kWorldMusicGroup;
}

RadioManager& RadioStationsTemplate() {
  RadioManager& radio = SceneObject::CreateTemplate("RadioStations").Add<RadioManager>();
  AddStations(radio);
  return radio;
}

namespace {

AmbientSoundPoint& AddZone(const Zone& z, const Vec3& at, SceneObject& parent, SceneObject& sphereSource,
                           SceneObject& boxSource) {
  SceneObject& o = SceneObject::Create(z.name, &parent);
  o.transform.SetPosition(at);
  AmbientSoundPoint& zone = o.Add<AmbientSoundPoint>();
  zone.CurrZoneType = z.type;
  zone.SwitchingDistance = z.radius;
  zone.BoxRect = z.box;
  zone.AmbiantPointPrefab = z.type == AmbientSoundPoint::ZoneType::Box ? boxSource : sphereSource;
  zone.AmbientPoints.push_back(
      {.Name = z.clip, .AmbientSound = SharedClip(z.clip), .MaxVolume = z.maxVolume, .MinVolume = z.minVolume});
  return zone;
}

/// Boxes along the four coasts, each a stretch of shore as long as a side's share: far from a zone's middle a box
/// fades down, so a side is cut into pieces short enough to be heard evenly.
void AddShore(const CityPlan& plan, SceneObject& bed, SceneObject& sphereSource, SceneObject& boxSource) {
  const Vec2 half = plan.islandHalfSize;
  const float depth = kShoreInland + kShoreOut, middle = (kShoreInland - kShoreOut) * 0.5f;
  int n = 0;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;  // the north and south coasts run along x
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const float length = 2 * (alongX ? half.x : half.y), piece = length / kShorePiecesPerSide;
    for (int k = 0; k < kShorePiecesPerSide; ++k) {
      const float along = -length * 0.5f + piece * (static_cast<float>(k) + 0.5f);
      const float across = sign * ((alongX ? half.y : half.x) - middle);
      const Vec3 at = alongX ? Vec3(along, 0, across) : Vec3(across, 0, along);
      const Vec3 box = alongX ? Vec3(piece, kShoreHeight, depth) : Vec3(depth, kShoreHeight, piece);
      std::string name = "ShoreZone" + std::to_string(++n);
      AddZone({name.c_str(), nullptr, Vec3(0), AmbientSoundPoint::ZoneType::Box, 0, box, "AmbientSea", kShoreMinVolume,
               kShoreMaxVolume},
              at, bed, sphereSource, boxSource);
    }
  }
}

}  // namespace

void BuildAmbientZones(Scene&) {
  Pools();
  SceneObject::Create(AmbientSoundPoint::PointsParetName);
  SceneObject& source = SoundTemplate("AmbientSource", 1, true);
  source.Get<AudioSource>()->minDistance = 5;
  source.Add<BaseSoundController>().IsInGameSound = true;
  // A box zone is heard evenly all over its box, whose trigger starts and stops it: a source placed at its middle
  // would fade with his distance from there and be faint in the box's far corners.
  SceneObject& boxSource = SoundTemplate("AmbientBoxSource", 0, true);
  boxSource.Add<BaseSoundController>().IsInGameSound = true;
  const CityPlan& plan = SharedCityPlan();
  SceneObject& zones = SceneObject::Create("AmbientZones");
  Zone bed = kCityBed;
  bed.box = Vec3(2 * (plan.islandHalfSize.x + kCityBedMargin), kCityBedHeight,
                 2 * (plan.islandHalfSize.y + kCityBedMargin));
  // The other zones sit inside the bed's object, so that it hands over to them.
  SceneObject& cityBed = AddZone(bed, bed.offset, zones, source, boxSource).Owner();
  for (const Zone& z : kZones) {
    const Landmark* l = plan.FindLandmark(z.landmark);
    Vec3 at = (l ? Vec3(l->position.x, 0, l->position.y) : Vec3(0)) + z.offset;
    AddZone(z, at, cityBed, source, boxSource);
  }
  AddShore(plan, cityBed, source, boxSource);
}

void AddPanelClick(SceneObject& switcher) {
  AudioSource& click = switcher.Add<AudioSource>();
  click.clip = SharedClip("UiClick");
  click.spatialBlend = 0;
  click.mixerGroup = kScreenSoundGroup;
  FollowSoundVolume(click);
}

SceneObject& BuildBackgroundMusic() {
  SceneObject& o = SceneObject::Create("BackgroundMusic");
  AudioSource& source = o.Add<AudioSource>();
  source.mixerGroup = "Music";
  source.spatialBlend = 0;
  BackgroundMusic& music = o.Add<BackgroundMusic>();
  music.InPlayGroup = kWorldMusicGroup;
  if (auto theme = SharedClip("MenuTheme")) music.Clips.push_back(theme);
  if (auto loop = SharedClip("HarbourGroove_LateShift")) music.TimeQuestClip = loop;
  return o;
}

void BuildQualitySettings(SceneObject& camera) {
  SceneObject& o = SceneObject::Create("QualitySettings");
  o.Add<QualityManager>();
  o.Add<GarbageMemoryManager>();
  DistanceCullingManager& culling = o.Add<DistanceCullingManager>();
  culling.mainCamera = camera.Get<Camera>();
  QualitySettingsAdjusterScript& adjuster = o.Add<QualitySettingsAdjusterScript>();
  adjuster.timerForFPS_Low = kLowFrameRateSeconds;
  SceneObject& frameRate = SceneObject::Create("AutoFrameRateManager");
  frameRate.Add<AutoFrameRateManager>().manualTargetFrameRate = kTargetFrameRate;
}

void BuildRadioPanel(Scene& scene, SceneObject& hud) {
  // The scene is still being built, so its radio has not woken and is found among the scene's objects.
  RadioManager* radio = nullptr;
  for (SceneObject* root : scene.Roots())
    if (!radio) radio = root->Get<RadioManager>();
  if (!radio) return;
  using namespace theme;
  SceneObject& panel = Element("RadioPanel", hud, {1, 1}, {1, 1}, kRadioPanelTop, kRadioPanelSize, {1, 1});
  Panel(panel, Vec4(0.05f, 0.07f, 0.1f, 0.72f)).raycastTarget = false;
  SceneObject& logo = Element("RadioLogo", panel, {0, 0.5f}, {0, 0.5f}, {152, 0}, {88, 88});
  Image& logoImage = logo.Add<Image>();
  logoImage.preserveAspect = true;
  logoImage.raycastTarget = false;
  Text& name = AddLabel(panel, "RadioName", "", {0, 0}, {1, 1}, {56, 0}, {-320, 0}, kHeadingSize * 0.8f);
  name.face = FontFace::Bold;
  name.raycastTarget = false;
  // A station's name stays on one line between the logo and the arrow: a long one takes a smaller size instead.
  name.horizontalOverflow = HorizontalOverflow::Overflow;
  name.bestFit = true;
  name.bestFitMinSize = kCaptionSize * 0.75f;
  name.bestFitMaxSize = name.fontSize;
  // Tuning: a finger on an arrow, or the comma and full-stop keys, holds the radio axis; letting go changes the station.
  const std::pair<const char*, float> arrows[] = {{"RadioPrev", -1}, {"RadioNext", 1}};
  for (auto [label, direction] : arrows) {
    bool next = direction > 0;
    const float in = kRadioArrow / 2 + 4;
    Button& b = MakeButton(panel, label, "", ButtonStyle::Icon, {next ? 1.0f : 0.0f, 0.5f}, {next ? -in : in, 0},
                           {kRadioArrow, kRadioArrow}, next ? 0xe044 : 0xe045);
    b.Owner().Add<RadioTuneButton>().Direction = direction;
    b.Owner().Add<KeyShortcut>(next ? Key::Period : Key::Comma);
    // Its key cap on the top corner: the kill-chain meter comes up just under the panel.
    KeyCap(b.Owner(), next ? "." : ",", kTopRight);
  }
  if (SceneObject* prev = panel.FindDeep("RadioPrev")) prev->transform.SetSiblingIndex(0);
  radio->RadioPanel = panel;
  radio->RadioLogoImage = logoImage;
  radio->RadioNameText = name;
  panel.SetActive(false);
}

}  // namespace bay
