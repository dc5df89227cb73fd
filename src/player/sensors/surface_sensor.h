#pragma once
/// A water sensor with a downward ray probe that finds the ground and the water surface below it.

#include <array>
#include <vector>

#include "platform/physics/physics.h"
#include "player/sensors/water_sensor.h"

namespace bay {

class SurfaceSensor : public WaterSensor {
 public:
  static constexpr int kHitBufferSize = 10;

  bool PSS_DebugLog = false;
  int32_t SurfaceLayerMask = LayerMask::kNone;  ///< Ground layers and the water layer; authored.
  Vec3 TransformPositionOffset{0};              ///< Ray origin from the sensor's position (m), default 0.
  float CheckingRayLenght = 3;                  ///< Probe length downwards (m), default 3.

  void OnCreate() override;
  void CheckSurface() override;

  bool AboveGround() const { return currSurfaceStatePack.AboveGround; }
  void SetAboveGround(bool on) { currSurfaceStatePack.AboveGround = on; }
  float CurrGroundSurfaceHeight() const { return groundHeight; }
  const SurfaceStatePack& CurrSurfaceStatePack() const { return currSurfaceStatePack; }
  void Reset() override;

 protected:
  std::vector<RaycastHit> surfaceRaycastHits;
  std::array<RaycastHit, kHitBufferSize> currentHits{};
  float groundHeight = defaultSurfaceHeight;
};

}  // namespace bay
