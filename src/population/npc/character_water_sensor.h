#pragma once
/// A person's water sensor: on top of counting the water volumes it is in, it tells its entity four times a
/// second, with the surface's height, while the entity stands deeper than `DepthForDrowning` below the surface, and
/// otherwise that it is dry; a splash, when set, shows on the surface while the water is over its feet.

#include "platform/core/ref.h"
#include "player/sensors/water_sensor.h"

namespace bay {

class HitEntity;
class ParticleSystem;
class SceneObject;

class CharacterWaterSensor : public WaterSensor {
 public:
  static constexpr float slowUpdateTime = 0.25f;  ///< s between reports.
  static constexpr float kSplashDepth = 0.2f;     ///< m of water over the feet from which the splash shows.

  bool CWS_DebugLog = false;          ///< Not read.
  Ref<ParticleSystem> WaterEffect;    ///< Optional splash on the surface.
  float DepthForDrowning = 1.6f;      ///< m of water over the entity's feet that count as deep.
  int DrowningDamageMult = 1;         ///< Not read: the entity's own drowning damage applies.
  Ref<HitEntity> currentHitEntity;
  /// Where the depth is measured: the entity's own place unless set. A lying body's root stays where it fell while
  /// its bones move, so its sensor measures at the bone it rides on.
  Ref<SceneObject> DepthFrom;

  /// Starts the sensor for `hitEntity`.
  void Init(HitEntity& hitEntity);
  void OnPhysicsStep() override;

 private:
  void Splash(float depth);
  float slowUpdateTimer = 0;
};

}  // namespace bay
