#pragma once

#include "economy/pickups/pick_up_manager.h"
#include "missions/events/i_event.h"

namespace bay {

class BaseTask;

/// A quest item dropped for a collect task: taking it tells the missions which item of which task was taken.
class QuestPickUp : public PickUp {
 public:
  float QuestItemSpawnY = 0;  ///< Not read.
  QwestPickupType PickupType = QwestPickupType::Phone;
  BaseTask* RelatedTask = nullptr;  ///< Set by the mission task that placed it.

  void DeInit() { RelatedTask = nullptr; }
  void TakePickUp() override;
  void Take() { TakePickUp(); }
};

}  // namespace bay
