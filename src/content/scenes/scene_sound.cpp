#include "content/scenes/scene_sound.h"

#include <map>
#include <string>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "runtime/performance/auto_frame_rate_manager.h"
#include "runtime/performance/garbage_memory_manager.h"
#include "runtime/performance/quality_settings_adjuster_script.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/radio_manager.h"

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
    {TypeOfSound::Mech, {"FootstepMetal1", "FootstepMetal2"}, 1.0f},
    {TypeOfSound::TransformationMain, {"FlyWhoosh", nullptr}, 0.9f},
    {TypeOfSound::GetAchievment, {"LevelUp", nullptr}, 0.8f},
    {TypeOfSound::GetCollectionItem, {"PickUpItem", nullptr}, 0.8f},
    {TypeOfSound::Fail, {"QwestFailed", nullptr}, 0.8f},
};

struct Station {
  const char* name;
  const char* songs[3];
};
const Station kStations[] = {
    {"Bay FM", {"BayFM_SunnySide", "BayFM_Boardwalk", "BayFM_Headlights"}},
    {"Harbour Groove", {"HarbourGroove_Dockside", "HarbourGroove_LateShift", "HarbourGroove_Saltwater"}},
};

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
const Zone kZones[] = {
    {"SeaZone", "Beach", {0, 0, 0}, AmbientSoundPoint::ZoneType::Sphere, 70, Vec3(0), "AmbientSea", 0.05f, 0.9f},
    {"ParkZone", "Park", {0, 0, 0}, AmbientSoundPoint::ZoneType::Sphere, 45, Vec3(0), "AmbientPark", 0.05f, 0.8f},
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

SceneObject& SoundTemplate(const char* name, float spatialBlend, bool loop) {
  SceneObject& t = SceneObject::CreateTemplate(name);
  AudioSource& s = t.Add<AudioSource>();
  s.spatialBlend = spatialBlend;
  s.loop = loop;
  s.playOnEnable = false;
  s.maxDistance = kPointSoundMaxDistance;
  s.mixerGroup = "Sound";
  return t;
}

PoolManager& Pools() {
  if (PoolManager* p = SceneObject::FindOfType<PoolManager>()) return *p;
  return SceneObject::Create("PoolManager").Add<PoolManager>();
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

  SceneObject& radio = SceneObject::Create("RadioManager");
  RadioManager& r = radio.Add<RadioManager>();
  for (const Station& s : kStations) {
    RadioManager::RadioStation station;
    station.Name = s.name;
    for (const char* song : s.songs)
      if (auto clip = SharedClip(song)) station.AudioClips.push_back(clip);
    r.Stations.push_back(std::move(station));
  }
  SceneObject::Create("LocalSoundManager").Add<LocalSoundManager>();
}

void BuildAmbientZones(Scene&) {
  Pools();
  SceneObject& sources = SceneObject::Create(AmbientSoundPoint::PointsParetName);
  (void)sources;
  SceneObject& source = SoundTemplate("AmbientSource", 1, true);
  source.Get<AudioSource>()->minDistance = 5;
  BaseSoundController& controller = source.Add<BaseSoundController>();
  controller.IsInGameSound = true;
  const CityPlan& plan = SharedCityPlan();
  SceneObject& zones = SceneObject::Create("AmbientZones");
  for (const Zone& z : kZones) {
    const Landmark* l = plan.FindLandmark(z.landmark);
    Vec3 at = (l ? Vec3(l->position.x, 0, l->position.y) : Vec3(0)) + z.offset;
    SceneObject& o = SceneObject::Create(z.name, &zones);
    o.transform.SetPosition(at);
    AmbientSoundPoint& zone = o.Add<AmbientSoundPoint>();
    zone.CurrZoneType = z.type;
    zone.SwitchingDistance = z.radius;
    zone.BoxRect = z.box;
    zone.AmbiantPointPrefab = source;
    zone.AmbientPoints.push_back(
        {.Name = z.clip, .AmbientSound = SharedClip(z.clip), .MaxVolume = z.maxVolume, .MinVolume = z.minVolume});
  }
}

SceneObject& BuildBackgroundMusic() {
  SceneObject& o = SceneObject::Create("BackgroundMusic");
  AudioSource& source = o.Add<AudioSource>();
  source.mixerGroup = "Music";
  source.spatialBlend = 0;
  BackgroundMusic& music = o.Add<BackgroundMusic>();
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

}  // namespace bay
