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

/// A pooled mission point entered by vehicle: it tells its task each time the player drives in, and stays.
///
/// The player has arrived as soon as any part of the car he drives is in the point, as a driver sees his car on the
/// ring, not only once his seat is; and a point placed round a car that already stands in it counts that car too.
class QwestVehiclePoint : public Component {
 public:
  BaseTask* Task = nullptr;

  /// Sets the radius (m) of the point's sphere trigger; a point without one keeps its template's trigger.
  void SetRadius(float triggerRadius);
  /// The sphere trigger's radius (m), or 0 without one.
  float TriggerRadius() const;
  /// A trigger contact, new or lasting, of the object of the collider that touches the point: the first one of the
  /// player's presence in a vehicle (his seated marker or any part of the vehicle he drives) tells the task.
  void OnTouchedBy(SceneObject& touching);
  void OnTriggerEnter(Collider& other);
  void OnTriggerStay(Collider& other);
  void OnPhysicsStep();
  void OnEnable();
  void OnDisable();

 private:
  bool PlayersPresence(const SceneObject& touching) const;

  bool inside = false;   ///< The player's vehicle touched the point during the last physics step.
  bool touched = false;  ///< ...during this one.
  /// Placed while an arrival was being told, since the last step began: the contacts still to come in this step were
  /// found where the point stood before it went back to its pool, so a car that met one point would meet the next
  /// one there too.
  bool placed = false;
  static inline bool tellingAnArrival = false;  ///< A point's arrival is being told to the tasks.
  struct Telling;
};

}  // namespace bay
