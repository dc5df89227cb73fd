#pragma once
/// A person's water sensor: on top of counting the water volumes it is in, it tells its entity four times a
/// second, with the surface's height, while the entity stands deeper than `drowningDepth` below the surface, and
/// otherwise that it is dry.

#include "platform/core/ref.h"
#include "player/sensors/water_sensor.h"

namespace bay {

class HitEntity;

class CharacterWaterSensor : public WaterSensor {
 public:
  static constexpr float kCheckPeriod = 0.25f;  ///< s between reports.

  float drowningDepth = 1.6f;  ///< m of water over the entity's feet that count as deep.
  Ref<HitEntity> entity;

  /// Starts the sensor for `hitEntity`.
  void Init(HitEntity& hitEntity);
  void OnPhysicsStep() override;

 private:
  float timer = 0;
};

}  // namespace bay
