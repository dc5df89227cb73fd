/*
 * Counts water volumes entered and not yet left, and derives InWater from that count. The trigger
 * callbacks change the count, the height and the last trigger, while the flag follows at the next
 * CheckSurface, which the physics step runs. Both callbacks return at once while the water layer
 * number is negative, so OnCreate looks it up first.
 */
#include "player/sensors/water_sensor.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"

namespace bay {

void WaterSensor::LookUpWaterLayer() {
  if (WaterLayerNumber == -1) WaterLayerNumber = LayerNames::NameToLayer("Water");
}

void WaterSensor::OnCreate() {
  LookUpWaterLayer();
  waterHeight = defaultSurfaceHeight;
  if (!sensorCollider) sensorCollider = Ref<Collider>(Owner().Get<Collider>());
}

void WaterSensor::OnStart() { gameIsStarted = true; }

void WaterSensor::OnEnable() {
  if (DebugLog) Log::Info("Water sensor woke up.");
}

void WaterSensor::OnDisable() {
  lastEnteredTrigger = nullptr;
  waterTriggersCount = 0;
  currSurfaceStatePack.InWater = false;
}

void WaterSensor::OnPhysicsStep() { CheckSurface(); }

void WaterSensor::OnTriggerEnter(Collider& other) {
  if (WaterLayerNumber < 0 || other.Owner().layer != WaterLayerNumber) return;
  // A repeated enter from the volume entered last must not count twice, or a single exit would
  // leave the count at 1 and the sensor in water.
  if (lastEnteredTrigger.Get() == &other) return;
  waterHeight = other.Owner().transform.Position().y;
  ++waterTriggersCount;
  lastEnteredTrigger = Ref<Collider>(&other);
  if (DebugLog) Log::Info("Entered the trigger: {} {}", waterTriggersCount, other.Owner().name);
}

void WaterSensor::OnTriggerExit(Collider& other) {
  if (WaterLayerNumber < 0 || other.Owner().layer != WaterLayerNumber) return;
  if (lastEnteredTrigger.Get() == &other) lastEnteredTrigger = nullptr;
  // OnDisable and Reset zero the count even when the collider is still inside a volume, so a later
  // exit must not take it below zero.
  if (waterTriggersCount > 0) --waterTriggersCount;
  if (DebugLog) Log::Info("Left the trigger: {}", waterTriggersCount);
}

void WaterSensor::Init() { CheckSurface(); }

void WaterSensor::Reset() {
  lastEnteredTrigger = nullptr;
  waterHeight = defaultSurfaceHeight;
  waterTriggersCount = 0;
  currSurfaceStatePack.SetTypePack(false, false, false);
}

void WaterSensor::CheckSurface() { currSurfaceStatePack.InWater = waterTriggersCount > 0; }

}  // namespace bay
