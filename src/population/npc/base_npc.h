#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"

namespace bay {

enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };

/// The combat logic of an NPC. Only what respawners set exists so far.
class SmartHumanoidController : public Component {
 public:
  bool IsManiac = false;  ///< Attacks the player on its own.
  bool backToDummyLogicRequested = false;
  /// Schedules the return to calm, non-combat logic.
  void InitBackToDummyLogic() { backToDummyLogicRequested = true; }
};

/// The NPC shell with swappable controllers. Only the controller kinds exist so far: a smart controller is kept on
/// the NPC's object, a simple one needs nothing more yet.
class BaseNPC : public Component {
 public:
  NPCControllerType QuietControllerType = NPCControllerType::None;  ///< The kind it returns to when calm.
  NPCControllerType CurrentControllerType = NPCControllerType::None;

  virtual ~BaseNPC() = default;
  /// Switches to a controller of the kind; gives the controller now in charge (nullptr when it is not a component).
  virtual Component* ChangeController(NPCControllerType type) {
    CurrentControllerType = type;
    if (type == NPCControllerType::Smart) return &Owner().GetOrAdd<SmartHumanoidController>();
    return nullptr;
  }
};

/// The damage entity of a humanoid NPC.
class HumanoidStatusNPC : public HitEntity {};

}  // namespace bay
