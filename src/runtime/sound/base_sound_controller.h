#pragma once

#include "platform/core/component.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

class Slider;
class Toggle;
class AudioSource;

/// Keeps the audio source on its object at the volume of a channel times its own factor.
class BaseSoundController : public Component {
 public:
  float VolumeEffect = 1;      ///< The source's own factor (0..1, default 1).
  bool IsInGameSound = false;  ///< Follow the game-sound channel (silent while the player lies dead), else sound.
  bool IsMusicPlayer = false;  ///< Also scale by the music volume.

  void OnCreate();
  void OnDestroy();
  void OnValueChanged(float value);
  /// Moves the source to the game-sound channel (or back) once it already listens, at that channel's volume now.
  void SetInGameSound(bool inGame);

 private:
  SoundManager::SoundType Channel() const {
    return IsInGameSound ? SoundManager::SoundType::GameSound : SoundManager::SoundType::Sound;
  }
  bool listening = false;
};

/// A settings switch of one channel: on shows the channel audible; switching it sets the channel's volume and
/// moves the matching slider.
class SoundButtonToggle : public Component {
 public:
  /// Volume a switch turned on brings when the channel stands at 0 and no level was silenced by the switch.
  static constexpr float kDefaultOnVolume = 0.5f;

  Ref<Slider> ValueSlider;  ///< Optional.
  SoundManager::SoundType Type = SoundManager::SoundType::Sound;

  void OnCreate();
  void OnStart();
  void OnDestroy();
  /// Bound to the toggle. Off keeps the level it silences in the profile; on brings that level back.
  void ToggleAction(bool on);
  void OnValueChanged(float value);

 private:
  void Show(float value);
};

/// A settings slider of one channel: shows the stored volume when made.
class SoundSliderController : public Component {
 public:
  SoundManager::SoundType SoundType = SoundManager::SoundType::Sound;
  void OnCreate();
};

/// The settings screen's volume entry points; at start it re-announces both volumes so a fresh scene starts in step.
class LocalSoundManager : public Component {
 public:
  void OnStart();
  void SetSoundVolume(float value);
  void SetMusicVolume(float value);
};

}  // namespace bay
