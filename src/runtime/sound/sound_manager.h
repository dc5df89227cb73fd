#pragma once

#include <memory>

#include "platform/core/event.h"
#include "platform/math/math.h"

namespace bay {

class AudioClip;

/// The game's three volume channels: the sound volume, the music volume and the game-sound channel (the sound
/// volume as heard in play, silenced while the player lies dead). The two volumes are kept in the profile store;
/// each channel announces its effective volume (0 while muted) to its listeners.
class SoundManager {
 public:
  enum class SoundType : int { Sound = 0, Music = 1, GameSound = 2 };
  using ValueChanged = Event<float>;

  /// The one manager, made on first use from the stored volumes.
  static SoundManager& Instance();
  /// Forgets listeners and mute flags and reads the stored volumes again, as a new launch does.
  static void Reset();

  ValueChanged SoundChanged;
  ValueChanged GameSoundChanged;
  ValueChanged MusicChanged;

  bool SoundMuted() const { return soundMuted; }
  bool GameSoundMuted() const { return gameSoundMuted; }
  bool MusicMuted() const { return musicMuted; }
  /// Each setter re-announces its channel with the current volume.
  void SetSoundMuted(bool muted);
  void SetGameSoundMute(bool muted);
  void SetMusicMuted(bool muted);

  void SetSoundValue(float value);
  void SetMusicValue(float value);
  /// Sound and GameSound both set the sound volume.
  void SetValueByType(float value, SoundType type);
  /// The stored volumes, mute flags not applied (0..1, default 1).
  float GetSoundValue() const { return soundValue; }
  float GetMusicValue() const { return musicValue; }
  float GetValueByType(SoundType type) const;

  /// The channel's event, or nullptr for an unknown type.
  ValueChanged* ChannelByType(SoundType type);
  /// Adds a member listener to a channel; an unknown type adds nothing.
  template <class T>
  void AddValueChangeByType(SoundType type, T* owner, void (T::*method)(float)) {
    if (ValueChanged* e = ChannelByType(type)) e->Add(owner, method);
  }
  template <class T>
  void RemoveValueChangeByType(SoundType type, T* owner, void (T::*method)(float)) {
    if (ValueChanged* e = ChannelByType(type)) e->Remove(owner, method);
  }

  /// Plays a clip once at a point: at the music volume for Music, else at the sound volume (mutes not applied).
  static void PlaySoundAtPosition(std::shared_ptr<AudioClip> clip, const Vec3& position, SoundType type);

 private:
  SoundManager();
  static std::unique_ptr<SoundManager>& Slot();

  bool soundMuted = false;
  bool gameSoundMuted = false;
  bool musicMuted = false;
  float soundValue = 1;
  float musicValue = 1;
};

}  // namespace bay
