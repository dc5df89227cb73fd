/*
 * Keeps one swappable brain on an NPC body: a brain object is taken from the pool, parented to the
 * body and bound to it, then unbound and handed back on a switch or when the body is shut down.
 * Init starts the quiet brain, OnAlarm trades it for the smart one, and DeInit lets go of
 * whichever runs. OnCreate makes the slow timer that the physics step drives. That timer's check
 * sends the body home when the player is in the metro, or when the body is outside the active
 * sectors and out of sight.
 */
#include "population/npc/base_npc.h"

#include <stdexcept>

#include "platform/animation/animator.h"
#include "population/factions/factions_manager.h"
#include "population/npc/character_water_sensor.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {

std::string_view NPCControllerTypeName(NPCControllerType type) {
  switch (type) {
    case NPCControllerType::None:
      return "None";
    case NPCControllerType::Simple:
      return "Simple";
    case NPCControllerType::Smart:
      return "Smart";
    case NPCControllerType::Pedestrian:
      return "Pedestrian";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer.
  return "Unknown";
}

void BaseControllerNPC::Init(BaseNPC& controlledNPC) {
  CurrentControlledNpc = &controlledNPC;
  isInited = true;
  if (Animator* own = AnimatorWithController.Get(); own && own->Controller())
    if (Animator* body = controlledNPC.NPCAnimator.Get()) body->SetController(own->Controller());
}

void BaseControllerNPC::DeInit() {
  CurrentControlledNpc = nullptr;
  isInited = false;
}

BaseNPC::BaseNPC() = default;

void BaseNPC::OnCreate() {
  // The callback holds this object's own address, so a copied body needs a timer of its own; a
  // shared one would run the check on another body.
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { SlowUpdate(); }, kSlowUpdatePeriod);
  if (!WaterSensor) WaterSensor = Owner().GetInChildren<CharacterWaterSensor>(true);
}

void HumanoidNPC::OnCreate() {
  BaseNPC::OnCreate();
  if (Animator* animator = NPCAnimator.Get()) animator->BindEvent(kSmashEvent, [this] { Smash(); }, this);
}

void HumanoidNPC::Smash() {
  auto* smart = dynamic_cast<SmartHumanoidController*>(CurrentController());
  SmartHumanoidAnimationController* animation = smart ? smart->AnimationController.Get() : nullptr;
  if (!animation) return;
  SceneObject* spared[] = {&Owner()};
  animation->Smash(StatusNpc.Get(), spared);
}

void BaseNPC::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseNPC::Init() {
  // With the quiet type left at None on a body without a brain, the types already match, so no
  // template is looked up and nothing is thrown.
  ChangeController(QuietControllerType);
  toCheckSectorTimer = ToCheckSectorTime;
}

void BaseNPC::DeInit() { ReleaseController(); }

void BaseNPC::ReleaseController() {
  // The fields are cleared before the brain is shut down and returned, so code run by either step
  // already sees a body without a brain and can't release it twice.
  BaseControllerNPC* running = currentNpcController.Get();
  currentNpcController = nullptr;
  currentControllerType = NPCControllerType::None;
  if (!running) return;
  running->DeInit();
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(running->Owner()))
    pools->ReturnToPool(&running->Owner());
}

BaseControllerNPC* BaseNPC::ChangeController(NPCControllerType newControllerType) {
  if (newControllerType == currentControllerType) return currentNpcController.Get();
  ReleaseController();
  const SceneObject* brainTemplate = nullptr;
  for (const auto& link : Controllers) {
    if (link.ControllerType != newControllerType) continue;
    brainTemplate = link.Controller.Get();
    break;
  }
  if (!brainTemplate)
    throw std::runtime_error("Controller type '" + std::string(NPCControllerTypeName(newControllerType)) +
                             "' for NPC '" + Owner().name + "' not assigned!");
  SceneObject* brainObject =
      PoolManager::Instance().GetFromPool(*brainTemplate, Owner().transform.Position(), Owner().transform.Rotation());
  // No object, or one without a brain component, ends the switch with the type still None, so a
  // later request for the same type tries again.
  if (!brainObject) return nullptr;
  auto* brain = brainObject->Get<BaseControllerNPC>();
  if (!brain) {
    PoolManager::Instance().ReturnToPool(brainObject);
    return nullptr;
  }
  brainObject->SetParent(&Owner(), true);
  // Reference and type are set before the brain's Init, so anything it calls that asks the body
  // for its controller finds this brain.
  currentNpcController = brain;
  currentControllerType = newControllerType;
  brain->Init(*this);
  return brain;
}

void BaseNPC::OnAlarm(HitEntity* disturber) {
  if (!disturber || !StatusNpc) return;
  if (FactionsManager* factions = FactionsManager::TryInstance();
      factions && factions->GetRelations(disturber->faction, StatusNpc->faction) == Relations::Friendly)
    return;
  // If the smart brain already runs it comes back as it is, so a second alarm adds a target
  // without restarting it.
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(ChangeController(NPCControllerType::Smart))) {
    smart->AddPersonalTarget(disturber);
    smart->InitBackToDummyLogic();
  }
}

void BaseNPC::TryTalk(TalkingObject::PhraseType type) {
  if (TalkingObject* voice = NPCPhrases.Get()) voice->TalkPhraseOfType(type);
}

void BaseNPC::SlowUpdate() {
  // With slow steps of 1 s, the first takes the timer from 1 to 0 and returns; the second makes
  // the first real check.
  if (toCheckSectorTimer > 0) {
    toCheckSectorTimer -= slowUpdateProc->DeltaTime();
    return;
  }
  // Without a sector manager the body never counts as outside, and only the metro can send it
  // home.
  SectorManager* sectors = SectorManager::TryInstance();
  // Once the player is down in the metro, the streets he left are emptied: he comes up somewhere else.
  const bool playerInMetro = MetroManager::InstanceExists() && MetroManager::Instance().InMetro;
  const Vec3 at = Owner().transform.Position();
  // One who walked out of the waking part stays while the player would see him vanish, as a car does.
  const bool outOfTheWakingPart = sectors && !sectors->IsInActiveSector(at) && !sectors->IsSeenWithinReach(at);
  if (playerInMetro || outOfTheWakingPart)
    if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner()))
      pools->ReturnToPool(&Owner());
}

}  // namespace bay
