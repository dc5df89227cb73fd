#pragma once
/// A component that plays a clip, flat (2D) or placed in the world (3D) with a natural fall-off between its minimum
/// and maximum distance. Sources run on real time, so they play on at time scale 0. Deactivating the object stops it.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class AudioClip;

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.01f;  ///< Lower pitches are raised to this; playing backwards is not offered.
  static constexpr float kMaxPitch = 10.0f;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;  ///< 0..1.
  float pitch = 1;   ///< Playback speed, kMinPitch..kMaxPitch.
  bool loop = false;
  bool mute = false;
  bool playOnEnable = false;          ///< Starts playing whenever the component becomes active and enabled.
  float spatialBlend = 0;             ///< 0 flat (2D) .. 1 placed in the world (3D).
  float minDistance = 1;              ///< Full loudness within this range (m).
  float maxDistance = 500;            ///< Silent from this range on (m).
  std::string mixerGroup = "Master";  ///< Group of the main mixer the source plays through.

  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  void OnEnable();
  void OnDisable();

  /// Starts the clip from the position set while stopped, else from the start.
  void Play();
  /// Starts after `delay` real seconds; the source counts as playing meanwhile.
  void PlayDelayed(float delay);
  /// Plays a clip once over whatever plays, with the source's settings; Stop ends these too.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;

  /// Play position in seconds and in sample frames; setting it while stopped applies at the next Play.
  float Time() const;
  void SetTime(float seconds);
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  /// Plays a clip once at a world position from a placed source of its own, which is destroyed after the clip.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume = 1,
                                      std::string mixerGroup = "Master");

  /// Loudness of the natural fall-off at a distance: 1 within the minimum, 0 from the maximum on.
  static float Rolloff(float distance, float minDistance, float maxDistance);

  /// Host side: the enabled sources, and the per-frame step that frees finished voices and places the rest.
  static const std::vector<AudioSource*>& Active();
  void Step();
  /// Host side: the device went away; what played goes on silently.
  void DropVoices();

 private:
  enum class State { Stopped, Delayed, Playing, Paused };
  struct OneShot {
    unsigned voice;
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
  };
  bool StartVoice(float offsetSeconds);
  void ReleaseVoice();
  float VirtualTime() const;
  float ClampedPitch() const;

  State state = State::Stopped;
  unsigned voice = 0;       ///< Device source; 0 while silent.
  float pendingOffset = 0;  ///< Seconds, applied at the next Play.
  double delayedUntil = 0;  ///< Real time at which a delayed play starts.
  double virtualStart = 0;  ///< Silent play: real time at which position `virtualOffset` was reached.
  float virtualOffset = 0;
  float virtualPitch = 1;
  std::vector<OneShot> oneShots;
};

/// The ears of the scene: the latest enabled listener places every 3D source. `Volume` scales everything.
class AudioListener : public Component {
 public:
  ~AudioListener() override;
  void OnEnable();
  void OnDisable();

  static float Volume() { return volume; }
  static void SetVolume(float v);  ///< 0..1, default 1.
  /// The listener in use, or null.
  static AudioListener* Current();

 private:
  static inline float volume = 1;
};

}  // namespace bay
