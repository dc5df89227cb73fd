#pragma once

#include "platform/core/component.h"

namespace bay {

class BaseTask;

/// A pooled mission point reached on foot: it tells its task and goes back to its pool.
class QwestPoint : public Component {
 public:
  BaseTask* Task = nullptr;
  /// A trigger contact; `touching` is the object of the collider that touched it.
  void OnTouchedBy(SceneObject& touching);
};

/// A pooled mission point entered by vehicle: it tells its task each time and stays.
class QwestVehiclePoint : public Component {
 public:
  BaseTask* Task = nullptr;
  float TriggerRadius = 2;  ///< Radius (m) of the sphere trigger; the physics trigger reads it.
  bool HasSphereTrigger = true;

  void SetRadius(float triggerRadius) {
    if (HasSphereTrigger) TriggerRadius = triggerRadius;
  }
  void OnTouchedBy(SceneObject& touching);
};

}  // namespace bay
