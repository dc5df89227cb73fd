/*
 * Runs visual effects that switch on, last a while and switch off. StartEffect sets the end time
 * through BaseStart and shows the visuals through ActivateFX; on physics steps CheckEnd compares
 * the clock with that time and calls the virtual StopEffect, which undoes both. Derived combo
 * kinds call their base's ActivateFX first, so their visuals add up. The TriggerableVFX kinds keep
 * no timer and play or stop when called or when a subscribed event fires.
 */
#include "combat/fx/base_fx.h"

#include "player/character/player.h"
#include "player/motor/animation_controller.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "runtime/hub/game_manager.h"

namespace bay {

namespace {
float Now() { return static_cast<float>(Time::Now()); }
}  // namespace

// A restart while running either extends the old end or counts anew. With a duration of 5, started
// at 10 and again at 12, the effect ends at 20 if stackable and at 17 if not.
void BaseFX::BaseStart() {
  effectIsActive = true;
  if (timeToStop == 0) timeToStop = Now();
  timeToStop = (StackableDuration ? timeToStop : Now()) + EffectDuration;
}

void BaseFX::BaseStop() {
  timeToStop = 0;
  effectIsActive = false;
}

// Without the duration test, a duration of 0 would end the effect on the next step, as its end
// equals its start. The timeToStop test spares an effect marked active without BaseStart, as
// AreaVFX::OnStart does.
void BaseFX::CheckEnd() {
  if (effectIsActive && EffectDuration != 0 && timeToStop != 0 && Now() >= timeToStop) StopEffect();
}

void BaseFX::OnPhysicsStep() { CheckEnd(); }
void BaseFX::StartEffect() { BaseStart(); }
void BaseFX::StopEffect() { BaseStop(); }

void BaseParticlesVFX::StartEffect() {
  BaseStart();
  ActivateFX();
}
void BaseParticlesVFX::StopEffect() {
  BaseStop();
  DeactivateFX();
}
void BaseParticlesVFX::ActivateFX() {
  for (auto& p : ParticleEffects)
    if (p) p->Play();
}
void BaseParticlesVFX::DeactivateFX() {
  for (auto& p : ParticleEffects)
    if (p) p->Stop();
}

// DeactivateFX is not overridden, so stopping the effect leaves the one-shot systems alone.
void BaseComboVFX::ActivateFX() {
  BaseParticlesVFX::ActivateFX();
  for (auto& p : OneshotParticles)
    if (p) p->Emit(1);
}

void TrailedComboVFX::ActivateFX() {
  BaseComboVFX::ActivateFX();
  for (auto& t : Trails)
    if (t) t->Owner().SetActive(true);
}
void TrailedComboVFX::DeactivateFX() {
  BaseComboVFX::DeactivateFX();
  for (auto& t : Trails)
    if (t) t->Owner().SetActive(false);
}

void BaseGameObjectsVFX::StartEffect() {
  ActivateFX();
  BaseStart();
}
void BaseGameObjectsVFX::StopEffect() {
  DeactivateFX();
  BaseStop();
}
void BaseGameObjectsVFX::ActivateFX() {
  for (auto& o : GameObjects)
    if (o) o->SetActive(true);
}
void BaseGameObjectsVFX::DeactivateFX() {
  for (auto& o : GameObjects)
    if (o) o->SetActive(false);
}

void AreaVFX::OnStart() {
  // The collider's radius takes precedence over the configured limits; ActivateFX goes back to
  // this value at each start.
  defaultRadius = SampleCollider ? SampleCollider->Radius() : StartFromMin ? MinRadius : MaxRadius;
  currRadius = defaultRadius;
  CollectSystems();
  if (DebugLog_AreaVFX && GameManager::ShowDebugs) Log::Info("AreaVFX {} started", Owner().name);
  SetAreaRadius(currRadius);
  effectIsActive = true;
}

void AreaVFX::OnPhysicsStep() {
  CheckEnd();
  if (!effectIsActive) return;
  if (SampleCollider) {
    currRadius = SampleCollider->Radius();
  } else if (GrowPerSecond != 0 && currRadius >= MinRadius && currRadius <= MaxRadius) {
    // The limits are tested before the step, so the radius may pass one by a single step and then
    // stays there: with MaxRadius 5, 2 per second and a step of 0.02 s, 4.98 becomes 5.02 and
    // growth ends.
    currRadius += GrowPerSecond * Time::FixedDelta();
  }
  SetAreaRadius(currRadius);
}

void AreaVFX::StartEffect() {
  BaseStart();
  ActivateFX();
}
void AreaVFX::StopEffect() {
  BaseStop();
  DeactivateFX();
}
void AreaVFX::CollectSystems() {
  particleSystems.clear();
  for (auto& o : GameObjects) {
    // The cap counts systems found, so objects without one do not use it up.
    if (!o || static_cast<int>(particleSystems.size()) >= kMaxSystems) continue;
    if (ParticleSystem* ps = o->Get<ParticleSystem>()) particleSystems.emplace_back(ps);
  }
}

void AreaVFX::ActivateFX() {
  // An area taken from its pool and started at once starts its effect before this component's own start.
  if (particleSystems.empty()) CollectSystems();
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
  for (auto& p : particleSystems)
    if (p && !p->IsPlaying()) p->Play();
}
void AreaVFX::DeactivateFX() {
  for (auto& p : particleSystems)
    if (p) p->Stop();
}

// A radius of 4 with multipliers (0.5, 0, 1) gives the scale (2, 1, 4).
void AreaVFX::SetAreaRadius(float r) {
  auto axis = [r](float k) { return k == 0 ? 1.0f : k * r; };
  const Vec3 scale(axis(ScaleMultiplier.x), axis(ScaleMultiplier.y), axis(ScaleMultiplier.z));
  for (auto& p : particleSystems)
    if (p) p->Owner().transform.SetLocalScale(scale);
}

void AreaVFX::StopAndClearParticleSystems() {
  for (auto& p : particleSystems)
    if (p) p->Stop(true);
}

void TriggerableVFX::OnStart() {
  StopVFX();
  SetTriggerEvent();
}

// Unsubscribing here matters because the events were handed a pointer to this component.
void TriggerableVFX::OnDestroy() {
  StopVFX();
  UnsetTriggerEvent();
}

void TriggerableVFX::StartVFX() {
  if (ShowDebug && GameManager::ShowDebugs) Log::Info("We are starting..");
  for (auto& p : ParticleSystems)
    if (p) p->Play();
}

void TriggerableVFX::StopVFX() {
  if (ShowDebug && GameManager::ShowDebugs) Log::Info("We are stopping..");
  for (auto& p : ParticleSystems)
    if (p) p->Stop();
}

void VFXTriggerableOnFly::OnStart() {
  player = GetInParent<Player>();
  if (Player* p = player.Get()) motor = p->Get<AnimationController>();
  // Subscribing comes later, so a flight already under way has to be picked up here.
  if (Player* p = player.Get(); p && p->IsFlying()) StartVFX();
  SetTriggerEvent();
}

void VFXTriggerableOnFly::SetTriggerEvent() {
  // The handlers are members of TriggerableVFX, hence the base pointer; UnsetTriggerEvent must
  // pass the same pointer and method pairs to undo these.
  auto* self = static_cast<TriggerableVFX*>(this);
  if (AnimationController* m = motor.Get()) {
    m->StartSuperFlyEvent.Add(self, &TriggerableVFX::StartVFX);
    m->StopSuperFlyEvent.Add(self, &TriggerableVFX::StopVFX);
  }
  if (Player* p = player.Get()) {
    p->PlayerDisableEvent.Add(self, &TriggerableVFX::StopVFX);
    p->PlayerEnableEvent.Add(self, &TriggerableVFX::StopVFX);
  }
}

void VFXTriggerableOnFly::UnsetTriggerEvent() {
  auto* self = static_cast<TriggerableVFX*>(this);
  if (AnimationController* m = motor.Get()) {
    m->StartSuperFlyEvent.Remove(self, &TriggerableVFX::StartVFX);
    m->StopSuperFlyEvent.Remove(self, &TriggerableVFX::StopVFX);
  }
  if (Player* p = player.Get()) {
    p->PlayerDisableEvent.Remove(self, &TriggerableVFX::StopVFX);
    p->PlayerEnableEvent.Remove(self, &TriggerableVFX::StopVFX);
  }
}

}  // namespace bay
