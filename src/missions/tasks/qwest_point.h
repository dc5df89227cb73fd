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
  void OnTriggerEnter(Collider& other);
};

/// A pooled mission point entered by vehicle: it tells its task each time and stays.
class QwestVehiclePoint : public Component {
 public:
  BaseTask* Task = nullptr;

  /// Sets the radius (m) of the point's sphere trigger; a point without one keeps its template's trigger.
  void SetRadius(float triggerRadius);
  /// The sphere trigger's radius (m), or 0 without one.
  float TriggerRadius() const;
  void OnTouchedBy(SceneObject& touching);
  void OnTriggerEnter(Collider& other);
};

}  // namespace bay
