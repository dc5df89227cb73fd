#pragma once
/// The sound settings panel: music and sound switches, kept among the plain saved values (`SaveData`) and applied
/// to the mixer's "Music" and "Sound" groups.

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Button;
class Toggle;

class Settings : public Component {
 public:
  static constexpr float kOnDb = 0;
  static constexpr float kOffDb = -80;

  AudioMixer* audioMixer = &AudioMixer::Main();  ///< The mixer whose "Music" and "Sound" groups the switches set.
  Ref<Toggle> musicToggle, soundToggle;

  /// Puts the stored switches on the game's mixer; the game calls it at start-up, so muted audio stays muted after a
  /// restart without the panel being opened.
  static void ApplyStored();
  static bool Music();
  static bool Sound();

  void OnEnable();
  void SetMusic(bool on);
  void SetSound(bool on);
  /// The close button: hides the panel and asks for the closing interstitial behind the ad-break notice.
  void Cross();
};

}  // namespace bay
