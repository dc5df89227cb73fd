/*
 * Keeps the sound and music volumes with their mute flags and turns changes into announcements. A
 * volume setter raises the effective value, 0 while muted, then stores the unmuted one here and in
 * the profile. The mute setters change their flag and send the stored volume down the same path,
 * so unmuting brings the old level back.
 */
#include "runtime/sound/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "runtime/profile/base_profile.h"

namespace bay {

std::unique_ptr<SoundManager>& SoundManager::Slot() {
  static std::unique_ptr<SoundManager> manager;
  return manager;
}

SoundManager& SoundManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new SoundManager());
  return *slot;
}

// Destroys the previous manager, so references obtained from Instance() earlier must not be used
// afterwards.
void SoundManager::Reset() { Slot().reset(new SoundManager()); }

SoundManager::SoundManager() : soundValue(BaseProfile::SoundVolume()), musicValue(BaseProfile::MusicVolume()) {}

void SoundManager::SetSoundMuted(bool muted) {
  soundMuted = muted;
  SetSoundValue(soundValue);
}

void SoundManager::SetGameSoundMute(bool muted) {
  gameSoundMuted = muted;
  SetSoundValue(soundValue);
}

void SoundManager::SetMusicMuted(bool muted) {
  musicMuted = muted;
  SetMusicValue(musicValue);
}

void SoundManager::SetSoundValue(float value) {
  // Listeners run before `soundValue` is assigned, so they must use their argument; GetSoundValue
  // still returns the previous volume. With only game sound muted, 0.6 reaches SoundChanged as 0.6
  // and GameSoundChanged as 0, and 0.6 is stored.
  SoundChanged.Raise(soundMuted ? 0.0f : value);
  GameSoundChanged.Raise(gameSoundMuted ? 0.0f : value);
  soundValue = value;
  BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
  MusicChanged.Raise(musicMuted ? 0.0f : value);
  musicValue = value;
  BaseProfile::SetMusicVolume(value);
}

void SoundManager::SetValueByType(float value, SoundType type) {
  if (type == SoundType::Music)
    SetMusicValue(value);
  else
    SetSoundValue(value);
}

float SoundManager::GetValueByType(SoundType type) const { return type == SoundType::Music ? musicValue : soundValue; }

SoundManager::ValueChanged* SoundManager::ChannelByType(SoundType type) {
  switch (type) {
    case SoundType::Sound:
      return &SoundChanged;
    case SoundType::Music:
      return &MusicChanged;
    case SoundType::GameSound:
      return &GameSoundChanged;
  }
  return nullptr;
}

void SoundManager::PlaySoundAtPosition(std::shared_ptr<AudioClip> clip, const Vec3& position, SoundType type) {
  if (!clip) return;
  SoundManager& m = Instance();
  float volume = type == SoundType::Music ? m.musicValue : m.soundValue;
  AudioSource::PlayClipAtPoint(std::move(clip), position, volume, type == SoundType::Music ? "Music" : "World");
}

}  // namespace bay
