#pragma once
/// Counts the water volumes (trigger colliders on the "Water" layer) its collider is inside; a volume's object
/// height is the water surface.

#include "platform/core/component.h"
#include "player/sensors/surface_state_pack.h"

namespace bay {

class Collider;

class WaterSensor : public Component {
 public:
  static constexpr float defaultSurfaceHeight = -1000;  ///< Height read until water is found (m).
  /// The "Water" layer's number, looked up once for all sensors; -1 until then or when unnamed.
  static inline int WaterLayerNumber = -1;

  bool DebugLog = false;
  Ref<Collider> sensorCollider;  ///< Default: the object's own collider.

  virtual ~WaterSensor() = default;

  virtual void OnCreate();
  virtual void OnStart();
  virtual void OnEnable();
  /// Forgets every volume: a sensor switched off inside water gets no exit, and would read "in water" for good.
  virtual void OnDisable();
  virtual void OnPhysicsStep();
  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);

  /// One `CheckSurface`; owners call it when they are set up.
  virtual void Init();
  /// Forgets all water: no volume, height -1000, every flag false.
  virtual void Reset();
  virtual void CheckSurface();
  void CheckWaterTriggers() {}

  bool InWater() const { return currSurfaceStatePack.InWater; }
  bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
  float CurrWaterSurfaceHeight() const { return waterHeight; }
  int WaterTriggersCount() const { return waterTriggersCount; }

  static void LookUpWaterLayer();

 protected:
  float waterHeight = defaultSurfaceHeight;
  SurfaceStatePack currSurfaceStatePack;
  int waterTriggersCount = 0;
  Ref<Collider> lastEnteredTrigger;
  bool gameIsStarted = false;
};

}  // namespace bay
