/*
 * Keeps one pooled object at a fixed spot and decides when the next is due. Respawn takes it from
 * the pool once the clock in lostControllTime has run out, PrepareSpawned fits it out by type, and
 * a hook on its return to the pool leads to OnControlledReturn, which restarts the clock only
 * after a kill or a take. Enabling starts the cycle, and pick-ups and spots with a named quest
 * look again while enabled. The boss variant waits for its task instead of spawning on enabling.
 */
#include "runtime/respawn/object_respawner.h"

#include "combat/entities/entity_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/entry/rewarded_video_check.h"

namespace bay {

void ObjectRespawner::Awake() {
  // Several paths call this, but the steps must run once: a second pass would drop the next child
  // and reset the clock.
  if (awaked) return;
  // The first child is the placeholder model that shows the spot in the scene. It leaves at once; its memory goes at
  // the end of the frame, since the activation that runs this step may still hold it among the children to wake.
  if (SceneObject* placeholder = Owner().Child(0)) {
    placeholder->SetActive(false);
    placeholder->SetParent(nullptr, false);
    SceneObject::Destroy(*placeholder);
  }
  // Backdated so that the first spawn is due at once: at time 5 with a wait of 60 this gives -55,
  // and -55 + 60 is 5.
  lostControllTime = Time::Now() - RespawnTime;
  if (ObjectPrefab && ObjectPrefab->Get<CollectionPickup>()) ObjectType = RespawnedObjectType::CollectionItem;
  awaked = true;
  if (debug) Log::Info("isTaken = {}", isTaken);
}

void ObjectRespawner::Respawn() {
  Awake();
  if (!controlledObject && Time::Now() >= lostControllTime + RespawnTime) {
    if (ObjectType == RespawnedObjectType::CollectionItem && isTaken) return;
    SceneObject* spawned = ObjectPrefab ? PoolManager::Instance().GetFromPool(*ObjectPrefab, GetTransform().Position(),
                                                                              GetTransform().Rotation())
                                        : nullptr;
    controlledObject = spawned;
    if (spawned) {
      PrepareSpawned(*spawned);
      PoolManager::Instance().AddBeforeReturnEvent(
          spawned, PoolEventProcessor::PoolEvent::Of(this, &ObjectRespawner::OnControlledReturn));
    }
  }
  if (SceneObject* object = controlledObject.Get()) {
    // Under the respawner's parent, switching the respawner off leaves the object alone.
    object->SetParent(Owner().Parent(), true);
    object->SetActive(true);
  }
  if (ObjectType == RespawnedObjectType::CollectionItem)
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
      collections->OnPickupCreate(*this, controlledObject.Get());
  if (debug) {
    Log::Info("controlledObject = {}", controlledObject ? controlledObject->Path() : std::string("null"));
    Log::Info("respawner = {}", Owner().Path());
  }
}

void ObjectRespawner::PrepareSpawned(SceneObject& object) {
  // Cleared first, because a reference left from the previous spawn would make OnControlledReturn
  // ask about the wrong object.
  controlledPickUp = nullptr;
  controlledEntity = nullptr;
  if (ObjectType == RespawnedObjectType::Pickup || ObjectType == RespawnedObjectType::CollectionItem) {
    controlledPickUp = object.Get<PickUp>();
    // The pool may hand out a drop that streamed away, still counted among the drops.
    if (PickUp* pickUp = controlledPickUp.Get()) PickUpManager::Instance().OnSpotPlaced(*pickUp);
    return;
  }
  if (ObjectType != RespawnedObjectType::Entity) return;
  controlledEntity = object.GetInChildren<HitEntity>(true);
  if (auto* npc = object.Get<BaseNPC>()) {
    npc->QuietControllerType = NPCControllerType::Simple;
    Component* controller = npc->ChangeController(SpawnGuardNpc ? NPCControllerType::Smart : NPCControllerType::Simple);
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(controller)) {
      if (!SpawnGuardNpc) smart->InitBackToDummyLogic();
      if (SpawnManiacNpc || SpawnGuardNpc) smart->IsManiac = true;
    }
  }
  if (homeVehicle || rewardedVehicle) {
    // A pooled vehicle may still carry the marker from an earlier spawn, hence GetOrAdd. With both
    // flags set, rewardedVehicle is applied last and rewardedVideoBool ends up false.
    auto& marker = object.GetOrAdd<RewardedVideoCheck>();
    if (homeVehicle) {
      marker.rewardedVideoBool = true;
      marker.homeVehicle = true;
    }
    if (rewardedVehicle) marker.rewardedVideoBool = false;
  }
}

void ObjectRespawner::OnControlledReturn(SceneObject&) {
  bool gone = false;
  if (HitEntity* entity = controlledEntity.Get()) {
    gone = EntityManager::Instance().EntityWasKilled(entity);
  } else if (PickUp* pickUp = controlledPickUp.Get()) {
    gone = PickUpManager::Instance().PickupWasTaked(*pickUp);
  }
  // A kill at 100 with a RespawnTime of 60 makes the next spawn due from 160. A return without a
  // kill or take keeps the old stamp, so the next Respawn can bring the object back at once.
  if (gone) lostControllTime = Time::Now();
  controlledObject = nullptr;
  AwaitPickUpReturn();
}

void ObjectRespawner::AwaitPickUpReturn() {
  // A taken pick-up lies at a spot the hero may never leave for long; its return cannot wait for the next enabling.
  if (ObjectType != RespawnedObjectType::Pickup || controlledObject || !IsActiveAndEnabled()) return;
  // Taken at 100 with a RespawnTime of 60 and enabled again at 130, the spot has 30 left to wait.
  // Zero or less schedules nothing here.
  const double wait = lostControllTime + RespawnTime - Time::Now();
  // A delay rounded short finds the spawn not yet due and waits again.
  if (wait > 0) Invoke(kPickUpReturnName, static_cast<float>(wait), [this] {
      Respawn();
      AwaitPickUpReturn();
    });
}

void ControlableObjectRespawner::SetNewObject(SceneObject* prefab, RespawnedObjectType newType, bool instantReturn) {
  if (!prefab) return;
  if (controlledObject && instantReturn) PoolManager::Instance().ReturnToPool(controlledObject.Get());
  ObjectPrefab = prefab;
  if (newType != RespawnedObjectType::None) ObjectType = newType;
  // Stamped after the return above, whose handler may set the clock to now; going back two periods
  // makes the new spawn due. An old object kept with instantReturn false still holds the spot, so
  // the new prefab waits until it goes.
  lostControllTime = Time::Now() - 2.0 * RespawnTime;
  if (IsActiveAndEnabled()) Respawn();
}

void ObjectRespawner::OnEnable() {
  Respawn();
  AwaitPickUpReturn();
  // Respawn checks the clock itself, so looking every second brings nothing out early, and a
  // standing object is not doubled.
  if (!QuestName.empty()) InvokeRepeating(kCheckName, kCheckPeriod, kCheckPeriod, [this] {
      if (TaskIsCurrent()) Respawn();
    });
}

bool ObjectRespawner::TaskIsCurrent() const {
  std::string found;
  if (GameEventManager* events = GameEventManager::TryInstance())
    for (Qwest* qwest : events->ActiveQwests)
      if (qwest && qwest->Name == QuestName && qwest->GetCurrentTask() && qwest->GetCurrentTask()->TaskText == TaskName)
        found = TaskName;
  return found == TaskName;
}

void ObjectBossRespawner::OnEnable() {
  Awake();
  InvokeRepeating(kCheckName, 0, kCheckPeriod, [this] { CheckTheTask(); });
}

void ObjectBossRespawner::CheckTheTask() {
  SceneObject* prefab = ObjectPrefab.Get();
  auto* boss = prefab ? prefab->GetInChildren<HumanoidStatusNPC>(true) : nullptr;
  // A prefab that is not a boss NPC ends each look here, and the polling goes on until the
  // component is disabled.
  if (!boss || boss->faction != Faction::Boss || !prefab->Get<BaseNPC>()) return;
  if (TaskIsCurrent()) {
    Log::Info("{}", TaskName);
    CancelInvoke(kCheckName);
    Respawn();
  }
}

void ObjectRespawner::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({ObjectPrefab.Get()}); }

}  // namespace bay
