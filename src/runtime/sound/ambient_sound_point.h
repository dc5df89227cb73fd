#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class AudioClip;
class AudioSource;
class BoxCollider;
class Collider;
class PlayerInteractionsManager;

/// A placed ambient zone: starts its looping sounds when the player comes near (sphere) or walks in (box), fades
/// them up and down smoothly, and fades down while a zone nested in it plays.
class AmbientSoundPoint : public Component {
 public:
  enum class ZoneType : int { Sphere = 0, Box = 1 };

  static constexpr const char* AmbiantSoundLayerName = "AmbiantSound";
  static constexpr const char* PointsParetName = "AudioSorses";
  static constexpr float MuteLerpSpeed = 0.5f;        ///< Fraction of the gap per second.
  static constexpr float DetectTimeOut = 0.5f;        ///< Detection period (s of game time).
  static constexpr float MuteLerpSensitivity = 0.9f;  ///< Beyond this fraction of the radius the zone fades down.
  static constexpr float SwithOfset = 20;             ///< A box trigger is on within its size plus this (m).
  static constexpr float kInitDelay = 0.5f;           ///< s.
  static constexpr float kFadeTolerance = 0.001f;

  struct AmbientPoint {
    std::string Name;
    Ref<bay::AudioSource> AudioSource;
    std::string AudioMixer;  ///< The source's output group, recorded at set-up.
    float CurrentVolume = 0;
    std::shared_ptr<AudioClip> AmbientSound;
    float MaxVolume = 1;
    float MinVolume = 0;
  };

  ZoneType CurrZoneType = ZoneType::Sphere;
  Ref<BoxCollider> BoxTrigger;
  float SwitchingDistance = 10;  ///< Sphere radius (m); a box zone replaces it by the mean of its sides.
  Vec3 BoxRect{10};              ///< Box size (m).
  Ref<SceneObject> AmbiantPointPrefab;
  std::vector<AmbientPoint> AmbientPoints;
  bool IsPlaing = false;
  Vec4 GizmosColor{0, 1, 1, 1};

  static inline int ambiantSoundLayer = -1;
  static inline bool AllGizmos = false;

  void OnStart();
  void OnDestroy();
  void OnFrame();
  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);
  void OnGameSoundChanged(float value);

  /// Runs the set-up now (the start schedules it by name).
  void Init();
  bool Muting() const { return muting; }

 private:
  Routine Detect();
  Routine SoftStop();
  void StartSources();
  void StopSources();
  /// One fade step towards the minimum or the maximum; true once the fade has arrived.
  bool FadeStep(bool down);
  float DistanceToPlayer() const;

  Ref<PlayerInteractionsManager> player;
  Ref<SceneObject> pointsParent;
  bool muting = false;
  std::vector<Ref<AmbientSoundPoint>> ambientSoundPoints;
  float currentVolume = 0;
  bool listening = false;
  RoutineHandle softStop;
};

/// Sits beside a box zone's trigger so that the trigger keeps reporting the player while he stays inside.
class ActivateOnTriggerStayHack : public Component {
 public:
  void OnTriggerStay(Collider&) {}
};

}  // namespace bay
