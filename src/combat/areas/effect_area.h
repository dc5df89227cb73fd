#pragma once
/// Volumes that keep track of what is inside them for a while: an area with a trigger, one whose sphere grows or
/// shrinks, and one that hurts every damage entity inside it at a fixed period (a poison cloud, burning ground).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "player/damage/damage_types.h"
#include "player/damage/hit_entity.h"

namespace bay {

class BaseFX;

class EffectArea : public Component {
 public:
  static constexpr float kPermanent = 0.001f;  ///< Durations below this: the area lives while its object is enabled.

  virtual ~EffectArea() = default;

  bool DebugLog = false;
  Ref<Collider> TriggerCollider;  ///< The collider on the same object when unset.
  float EffectDuration = 5;       ///< (s)
  int32_t AffectedLayers = ~0;
  Ref<BaseFX> VisualEffects;

  std::vector<Ref<Collider>> affectedColliders;
  bool effectIsActive = false;
  std::vector<Ref<Collider>> ignoreColliders;
  float activationTime = 0;
  Ref<HitEntity> areaInitiator;

  bool IsActive() const { return effectIsActive; }
  bool Permanent() const { return EffectDuration < kPermanent; }

  virtual void OnCreate();
  void OnEnable();
  void OnDisable();
  virtual void OnPhysicsStep();
  virtual void Activate();
  void Activate(HitEntity* initiator);
  virtual void Deactivate();
  virtual void StartEffect();
  virtual void StopEffect() {}
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerExit(Collider& other);
  std::vector<Collider*> CheckTrigger(Collider* sensorCollider) const;
  void SetIgnorable(std::vector<Ref<Collider>> ignorableObjects) { ignoreColliders = std::move(ignorableObjects); }

 protected:
  void UpdateAffectedColliders(Collider* c, bool add);
  void BaseActivate();
};

class EffectGrowingArea : public EffectArea {
 public:
  bool DebugLog_EGArea = false;
  float MinRadius = 1;
  float MaxRadius = 1;
  float GrowPerSecond = 0;
  bool StartFromMin = true;
  float defaultRadius = 1;
  float currRadius = 1;
  Ref<SphereCollider> sphereTriggerCollider;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void Activate() override;
  void SetAreaRadius(float radius);

 protected:
  void ResetRadius();
  void GrowStep();
};

class DamageOverTimeArea : public EffectGrowingArea {
 public:
  bool DebugLog_DoTArea = false;
  float TicPeriod = 1;  ///< (s)
  float DamagePerTic = 100;
  bay::DamageType DamageType = bay::DamageType::Instant;
  std::vector<Ref<HitEntity>> affectedHitEntities;
  std::vector<Ref<HitEntity>> ignoreHitEntities;
  float lastTicTime = 0;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void Activate() override;
  void Deactivate() override;
  void StartEffect() override {}
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void SetIgnorable(std::vector<Ref<HitEntity>> ignorableObjects) { ignoreHitEntities = std::move(ignorableObjects); }

 private:
  void ListEntity(HitEntity* e, bool add);
  void HitThemAll();
};

}  // namespace bay
