/*
 * Plays one-shot sounds by taking a sound object from a pool, setting up its audio source and
 * scheduling its return after the clip's length. The variants that look up or receive a clip
 * settle volume and template, then meet in PlaySound, which keeps the `playing` queue within its
 * cap. They scale from `currentVolume`, which follows the game-sound channel times the manager's
 * own factor.
 */
#include "runtime/sound/point_sound_manager.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

PointSoundManager* PointSoundManager::Instance() {
  PointSoundManager* m = instance.Get();
  if (!m) Log::Info("PointSoundManager is no initialized");
  return m;
}

void PointSoundManager::OnCreate() {
  // The first manager stays registered; a second one made meanwhile still pools and listens, but
  // Instance() does not return it.
  if (!instance) instance = this;
  PoolSoundObjects();
  SoundManager& m = SoundManager::Instance();
  currentVolume = m.GetSoundValue() * Volume;
  m.GameSoundChanged.Add(this, &PointSoundManager::OnGameSoundChanged);
}

void PointSoundManager::OnDestroy() {
  SoundManager::Instance().GameSoundChanged.Remove(this, &PointSoundManager::OnGameSoundChanged);
  if (instance.Get() == this) instance = nullptr;
}

// Affects sounds started from now on; sources already playing are not touched here.
void PointSoundManager::OnGameSoundChanged(float value) { currentVolume = Volume * value; }

void PointSoundManager::PlaySoundAtPoint(const Vec3& position, TypeOfSound type, Random& picks) {
  std::vector<const AudioClipConfig*> matching;
  for (const AudioClipConfig& c : AudioClips)
    if (c.type == type) matching.push_back(&c);
  if (matching.empty()) {
    Log::Warning("Wrong type");
    return;
  }
  // The upper bound is exclusive, so three matches draw index 0, 1 or 2.
  const AudioClipConfig& c =
      *matching[static_cast<size_t>(picks.Range(0, static_cast<int>(matching.size())))];
  PlaySound(c.clip, position, currentVolume * c.volume, c.specificPointSound.Get(), c.name);
}

void PointSoundManager::PlaySoundAtPoint(const Vec3& position, std::shared_ptr<AudioClip> clip, float soundVolume) {
  PlaySound(std::move(clip), position, currentVolume * soundVolume, nullptr);
}

void PointSoundManager::PlaySoundAtPoint(const Vec3& position, const std::string& soundName) {
  for (const AudioClipConfig& c : AudioClips) {
    if (c.name != soundName) continue;
    // A configured name without a clip ends in the same warning as an unknown one; later entries
    // of that name are not tried.
    if (!c.clip) break;
    PlaySound(c.clip, position, currentVolume * c.volume, c.specificPointSound.Get(), c.name);
    return;
  }
  Log::Warning("Wrong sound name");
}

void PointSoundManager::PlayCustomClipAtPoint(const Vec3& position, std::shared_ptr<AudioClip> clip,
                                              SceneObject* soundTemplate) {
  PlaySound(std::move(clip), position, currentVolume, soundTemplate);
}

void PointSoundManager::Play3DSoundOnPoint(const Vec3& position, std::shared_ptr<AudioClip> clip) {
  PlaySound(std::move(clip), position, currentVolume, SamplePointSound3D.Get());
}

void PointSoundManager::PlaySound(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume,
                                  SceneObject* soundTemplate, const std::string& label) {
  if (!clip) return;
  if (!soundTemplate) soundTemplate = pointSound.Get();
  PoolManager* pools = PoolManager::TryInstance();
  if (!soundTemplate || !pools) return;
  // Objects destroyed or already back in their pool are dropped before counting. Otherwise
  // finished sounds would fill the cap, and the one sent home below might not be playing at all.
  std::erase_if(playing, [&](const Ref<SceneObject>& s) { return !s || !pools->IsInUse(*s); });
  // With 16 still out, the oldest goes home, leaving 15, and the new sound makes 16 again.
  if (playing.size() >= static_cast<size_t>(kMostPlaying)) {
    pools->ReturnToPool(playing.front().Get());
    playing.pop_front();
  }
  SceneObject* sound = pools->GetFromPool(*soundTemplate);
  if (!sound) return;
  // One that went home and came out again is a new sound, no longer the older one.
  std::erase(playing, Ref<SceneObject>(sound));
  playing.emplace_back(sound);
  sound->transform.SetPosition(position);
  AudioSource* source = sound->Get<AudioSource>();
  if (!source) {
    pools->ReturnToPool(sound);
    return;
  }
  // A pooled source may still carry its previous sound, so it is stopped before clip and volume
  // are replaced.
  source->Stop();
  source->clip = clip;
  source->volume = volume;
  source->Play();
  pools->ReturnToPoolWithDelay(sound, clip->Length());
  played.push_back({position, label.empty() ? clip->Name() : label, volume});
  // The 33rd entry pushes out the oldest, leaving the latest 32.
  if (played.size() > kPlayedHistory) played.erase(played.begin());
}

void PointSoundManager::PoolSoundObjects() const {
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools) return;
  auto pool = [&](const SceneObject* t) {
    // Each template gets the full 17, since all the sounds playing at once may share one template.
    if (t) pools->InitPoolingPrefab(*t, kMostPlaying + 1);
  };
  pool(pointSound.Get());
  pool(SamplePointSound3D.Get());
  for (const AudioClipConfig& c : AudioClips) pool(c.specificPointSound.Get());
}

}  // namespace bay
