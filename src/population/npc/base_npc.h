#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"
#include "population/npc/base_controller_npc.h"
#include "population/smart/action_type.h"
#include "population/smart/npc_senses.h"
#include "runtime/pools/i_initable.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class Animator;
class Collider;
class Rigidbody;
class SpecificNPCLinks;
class BaseStatusNPC;
class CharacterWaterSensor;

enum class NPCControllerType { None = -1, Simple = 0, Smart = 1, Pedestrian = 2 };
std::string_view NPCControllerTypeName(NPCControllerType type);

/// The shell on an NPC body's root: links to the body's parts, and one swappable brain taken from its own pool.
/// Sends the body home when it leaves the streamed part of the city.
class BaseNPC : public Component, public IInitable {
 public:
  static constexpr float ToCheckSectorTime = 1;  ///< s before the first streaming check after spawning.
  static constexpr float kSlowUpdatePeriod = 1;  ///< s.

  struct NPCControllerLink {
    NPCControllerType ControllerType = NPCControllerType::None;
    Ref<SceneObject> Controller;  ///< Brain template; its root carries a `BaseControllerNPC` kind.
  };

  std::vector<NPCControllerLink> Controllers;                       ///< The first link of a type wins.
  NPCControllerType QuietControllerType = NPCControllerType::None;  ///< The kind it returns to when calm.
  Ref<Rigidbody> NPCRigidbody;
  Ref<Animator> NPCAnimator;
  Ref<SceneObject> RootModel;  ///< Holds the visible model; ragdolls copy their pose from it.
  Ref<SpecificNPCLinks> SpecificNpcLinks;
  Ref<BaseStatusNPC> StatusNpc;
  Ref<TalkingObject> NPCPhrases;  ///< The voice, or none.
  Ref<CharacterWaterSensor> WaterSensor;  ///< Found among the children on creation when not set.

  BaseNPC();
  virtual ~BaseNPC() = default;

  void OnCreate();
  void OnPhysicsStep();

  virtual void OnAlarm(HitEntity* disturber);
  void Init() override;
  void DeInit() override;
  /// Switches the brain; gives the one now running (the same one when the type already runs). Throws when no
  /// template is linked for the type, leaving the NPC without a brain.
  virtual BaseControllerNPC* ChangeController(NPCControllerType newControllerType);

  /// Says a phrase of the type when the NPC has a voice (`TalkingObject::PhraseType`).
  void TryTalk(TalkingObject::PhraseType type);

  BaseControllerNPC* CurrentController() const { return currentNpcController.Get(); }
  NPCControllerType CurrentControllerType() const { return currentControllerType; }

 protected:
  void ReleaseController();
  void SlowUpdate();

 private:
  NPCControllerType currentControllerType = NPCControllerType::None;
  Ref<BaseControllerNPC> currentNpcController;
  std::shared_ptr<SlowUpdateProc> slowUpdateProc;  ///< Remade by each copy's `OnCreate`.
  float toCheckSectorTimer = 0;
};

/// The shell of humanoid bodies.
class HumanoidNPC : public BaseNPC {
 public:
  static constexpr const char* kSmashEvent = "Smash";  ///< Clip event of the moment a robot's fists meet the ground.

  void OnCreate();
  /// A robot's ground smash while its combat brain runs: a blast ahead of the body, owned by the NPC and sparing
  /// its own body. Any other brain does nothing.
  void Smash();
};

/// Editor links of a body that its brains read.
class SpecificNPCLinks : public Component {
 public:
  Ref<SceneObject> Hips;
  Ref<SceneObject> Head;
  Ref<SceneObject> LeftHand;
  Ref<SceneObject> RightHand;
  std::vector<Ref<Collider>> ModelColliders;
  Ref<SceneObject> UsingWeapons;  ///< Template of the weapon set the combat brain takes from its pool.
  ActionType SmartActionType = ActionType::Coward;
  float SmartSprintTime = 2;  ///< s of sprint when fleeing.
  float SmartRunSpeed = 1;    ///< The combat brain's run factor for this body (1: a fighter's run).
};

}  // namespace bay

#include "population/npc/base_status_npc.h"
#include "population/smart/smart_humanoid_controller.h"
