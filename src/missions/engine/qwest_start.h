#pragma once

#include "platform/core/component.h"

namespace bay {

class Qwest;

/// The pooled start trigger of a mission: the player walking in on foot starts it, and the trigger is spent.
class QwestStart : public Component {
 public:
  bay::Qwest* Qwest = nullptr;

  /// A trigger contact; `touching` is the object of the collider that touched it.
  void OnTouchedBy(SceneObject& touching);
  void OnTriggerEnter(Collider& other);
};

}  // namespace bay
