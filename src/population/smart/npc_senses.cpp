/*
 * Turns trigger contacts into calls on an NPC's combat brain and plays its spoken phrases. Sight
 * contacts become added or removed targets once the brain is initialised, while touch contacts go
 * on as steering information with the sensor's side. Speech stands apart from both: a call picks a
 * random clip, rolls for it and then blocks further calls for a time.
 */
#include "population/smart/npc_senses.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {

namespace {
HitEntity* EntityOf(Collider& other) { return other.Owner().GetInParent<HitEntity>(); }
bool DebugSwitch() { return GameManager::ShowDebugs; }
}  // namespace

// One contact can add several targets: the entity itself, then the driver or the vehicle's status,
// then that status again when vehicles are targets themselves.
void NPCSensor::OnTriggerEnter(Collider& other) {
  SmartHumanoidController* brain = SmartNpcController.Get();
  if (!brain || !brain->IsInited()) return;
  if (HitEntity* entity = EntityOf(other)) brain->AddTarget(entity, false);
  DrivableVehicle* vehicle = other.Owner().GetInParent<DrivableVehicle>();
  if (!vehicle) return;
  if (HitEntity* driver = vehicle->CurrentDriver.Get()) {
    // An exposed driver is targeted in person; otherwise the vehicle's status stands in for him.
    if (vehicle->DriverIsVulnerable())
      brain->AddTarget(driver, true);
    else if (VehicleStatus* status = vehicle->GetVehicleStatus())
      brain->AddTarget(status, false);
  }
  if (brain->VehiclesAsTargets) {
    if (VehicleStatus* status = vehicle->GetVehicleStatus())
      brain->AddTarget(status, true);
    else if (DebugSwitch())
      Log::Debug("{}: vehicle {} has no status", Owner().name, vehicle->Owner().name);
  }
}

void NPCSensor::OnTriggerExit(Collider& other) {
  SmartHumanoidController* brain = SmartNpcController.Get();
  if (!brain || !brain->IsInited()) return;
  HitEntity* entity = EntityOf(other);
  if (!entity) return;
  brain->RemoveTarget(entity, true);
  if (DebugLog && DebugSwitch()) Log::Debug("{} left the sight of {}", entity->Owner().name, Owner().name);
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(Collider& other) {
  SmartHumanoidController* brain = HumanoidController.Get();
  if (!brain) return;
  // The brain comes from its pool and hangs under the body it drives, so its sensors are not part of that body and
  // would feel it: an NPC blocked on all sides by itself only turns on the spot.
  if (const BaseNPC* npc = brain->CurrentControlledNpc.Get()) {
    const Transform& body = npc->Owner().transform;
    const Transform& touched = other.GetTransform();
    if (&touched == &body || touched.IsChildOf(body)) return;
  }
  brain->UpdateSensorInfo(SensorType, other);
}

void TalkingObject::OnCreate() { audioSource = Owner().Get<AudioSource>(); }

// The parent is looked up on first use and kept, and a failed lookup is tried again on the next
// call.
bool TalkingObject::IsGreetingAvaible() const {
  if (!parentNPC) parentNPC = Owner().GetInParent<BaseNPC>();
  const BaseNPC* npc = parentNPC.Get();
  return npc && npc->CurrentControllerType() == NPCControllerType::Simple;
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
  if (Time::Now() < nextAvaibleTalkTime) return;
  const Phrase* phrase = nullptr;
  for (const Phrase& p : Phrases)
    if (p.Type == type) {
      phrase = &p;
      break;
    }
  // Leaving here sets no pause, so a missing or empty phrase does not delay the next one.
  if (!phrase || phrase->Clips.empty()) return;
  Random& random = Random::Shared();
  const int index = random.Range(0, static_cast<int>(phrase->Clips.size()));
  const std::shared_ptr<AudioClip>& clip = phrase->Clips[static_cast<size_t>(index)];
  if (!clip) return;
  float pause = clip->Length();
  // A failed roll still costs a pause: a 3 s clip blocks speech for 3 s when the roll fails and
  // for 6 s when it succeeds.
  if (random.Value() <= phrase->ChanceToProc) {
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
    pause *= SuccessfulPhraseCooldownCounter;
  }
  nextAvaibleTalkTime = Time::Now() + pause;
}

}  // namespace bay
