#pragma once

#include <set>

#include "platform/core/component.h"

namespace bay {

/// A pick-up lying in the world.
class PickUp : public Component {};

/// Drops and tracks pick-ups; made on demand. Only the set of taken pick-ups exists so far.
class PickUpManager : public Component {
 public:
  static PickUpManager& Instance();
  void MarkTaken(const PickUp& pickUp) { taken.insert(pickUp.Id()); }
  bool PickupWasTaked(const PickUp& pickUp) const { return taken.contains(pickUp.Id()); }
  void OnCreate();
  void OnDestroy();

 private:
  std::set<ObjectId> taken;
  static inline Ref<PickUpManager> instance;
};

}  // namespace bay
