#pragma once

#include "economy/pickups/pick_up_manager.h"
#include "missions/events/i_event.h"

namespace bay {

class BaseTask;

/// A quest item dropped for a collect task. Only its kind, its task and the taking exist so far.
class QuestPickUp : public PickUp {
 public:
  QwestPickupType PickupType = QwestPickupType::Phone;
  BaseTask* RelatedTask = nullptr;

  void DeInit() { RelatedTask = nullptr; }
  /// Tells the missions which item of which task was taken, then goes back to its pool.
  void Take();
};

}  // namespace bay
