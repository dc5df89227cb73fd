#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/math/math.h"
#include "runtime/sound/background_music.h"

namespace bay {

class AudioClip;

/// Kinds of one-shot sounds.
enum class TypeOfSound : int {
  None = -1,
  Explosion = 0,
  hit = 1,
  CarHit = 2,
  CarHitHuman = 3,
  CarHitCar = 4,
  Klaxon = 5,
  StrongCarHit = 6,
  KickHumen = 7,
  KickCar = 8,
  KickObj = 9,
  NormalLanding = 10,
  HardLanding = 11,
  RopeShoot = 12,
  Mech = 13,
  TransformationMain = 14,
  GetAchievment = 15,
  GetCollectionItem = 16,
  Fail = 17,
};
inline constexpr int kTypeOfSoundCount = 18;

/// Plays one-shot sounds at world positions on pooled sound objects, which go back to their pool when the clip
/// has ended. Sounds are chosen by kind (a random configured clip), by configured name, or given directly. At most
/// `kMostPlaying` play at once: a new one beyond them cuts the oldest short, so a car grinding along a wall, which
/// strikes it anew every few steps, neither piles up sounds nor makes the pools grow. The sound objects are pooled
/// as the manager is made, as many as can play at once and one spare.
class PointSoundManager : public Component {
 public:
  struct AudioClipConfig {
    std::string name;
    Ref<SceneObject> specificPointSound;  ///< Sound-object template; none: `pointSound`.
    std::shared_ptr<AudioClip> clip;
    float volume = 0;  ///< Factor; 0 is silence, so each config sets it.
    TypeOfSound type = TypeOfSound::None;
  };
  /// One sound that started, for the debug view and tests.
  struct Played {
    Vec3 position;
    std::string clip;  ///< The configured name, else the clip's name.
    float volume = 0;
  };
  static constexpr size_t kPlayedHistory = 32;
  static constexpr int kMostPlaying = 16;  ///< Sounds heard at once.

  Ref<SceneObject> pointSound;          ///< Template of the default sound object (an object with an audio source).
  Ref<SceneObject> SamplePointSound3D;  ///< Template of the 3D sound object.
  float Volume = 0;                     ///< The manager's own factor; set in the scene, 0 is silence.
  std::vector<AudioClipConfig> AudioClips;

  /// The registered manager, or nullptr (logged); callers skip the sound then.
  static PointSoundManager* Instance();

  void OnCreate();
  void OnDestroy();
  void OnGameSoundChanged(float value);

  void PlaySoundAtPoint(const Vec3& position, TypeOfSound type) { PlaySoundAtPoint(position, type, Random::Shared()); }
  /// The same, picking the clip with the caller's own random numbers, so a caller that joins late leaves the
  /// shared sequence as it was.
  void PlaySoundAtPoint(const Vec3& position, TypeOfSound type, Random& picks);
  void PlaySoundAtPoint(const Vec3& position, std::shared_ptr<AudioClip> clip, float soundVolume);
  void PlaySoundAtPoint(const Vec3& position, const std::string& soundName);
  void PlaySoundAtPoint(const Vec3& position, const char* soundName) {
    PlaySoundAtPoint(position, std::string(soundName));
  }
  void PlayCustomClipAtPoint(const Vec3& position, std::shared_ptr<AudioClip> clip, SceneObject* soundTemplate);
  void Play3DSoundOnPoint(const Vec3& position, std::shared_ptr<AudioClip> clip);
  void PlaySound(std::shared_ptr<AudioClip> clip, const Vec3& position, float volume, SceneObject* soundTemplate,
                 const std::string& label = "");

  float CurrentVolume() const { return currentVolume; }
  const std::vector<Played>& PlayedSounds() const { return played; }

 private:
  void PoolSoundObjects() const;

  float currentVolume = 0;
  std::vector<Played> played;
  std::deque<Ref<SceneObject>> playing;  ///< Sound objects taken, oldest first; some may have gone home since.
  static inline Ref<PointSoundManager> instance;
};

}  // namespace bay
