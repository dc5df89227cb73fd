#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class AudioClip;
class AudioSource;
class Scene;

/// The persistent music source: random menu clips in the menu once the benchmark has run, the looping timed-mission
/// clip during a timed mission, and the source the radio borrows. What plays in the game goes through a mixer group
/// of its own, which a standing game lowers with the world's sounds; the menu clips keep the source's own group.
class BackgroundMusic : public Component {
 public:
  static constexpr float kDefaultMusicVolumeFactor = 0.5f;

  std::vector<std::shared_ptr<AudioClip>> Clips;  ///< The menu music.
  std::shared_ptr<AudioClip> TimeQuestClip;       ///< The timed-mission music.
  bool PlayBackgroundInGameScene = false;         ///< Kept for the scenes; nothing reads it.
  float MusicVolumeFactor = kDefaultMusicVolumeFactor;
  std::string InPlayGroup;  ///< Mixer group of the radio and the timed-mission clip; empty: the source's own.

  static BackgroundMusic* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();

  void PlayTimeQuestClip();
  void StopTimeQuestClip();
  /// Whether the timed-mission clip is set and looping.
  bool TimeQuestClipPlaying() const;
  /// The stored source, else the one on this object.
  AudioSource* GetAudioSource() const;
  /// The source, set to play through `InPlayGroup`: what the radio borrows.
  AudioSource* LendSource();
  bool PlayClips() const { return playClips; }

  void OnMusicChanged(float value);
  void OnSceneLoaded(Scene& scene);

 private:
  static bool ShouldPlayClips();
  void PlayNextClip();

  Ref<AudioSource> _thisAudio;
  std::string menuGroup;  ///< The source's own group, which the menu clips play through.
  bool playClips = false;
  bool registered = false;
  int lastClip = -1;
  static inline Ref<BackgroundMusic> instance;
};

}  // namespace bay
