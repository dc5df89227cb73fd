#pragma once
/// Timed visual effects that buffs and effect areas start and stop: particle systems played for a while, objects
/// switched on for a while, trails on the hands, and a cloud whose particles follow an area's radius.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"

namespace bay {

class AnimationController;
class Player;

class BaseFX : public Component {
 public:
  virtual ~BaseFX() = default;

  bool DebugLog = false;
  float EffectDuration = 5;  ///< (s); 0: runs until its owner stops it.
  bool StackableDuration = false;
  bool effectIsActive = false;
  float timeToStop = 0;  ///< Game time of the end; 0: not running.

  bool IsActive() const { return effectIsActive; }

  virtual void OnPhysicsStep();
  virtual void StartEffect();
  virtual void StopEffect();
  virtual void ActivateFX() {}
  virtual void DeactivateFX() {}

 protected:
  void BaseStart();
  void BaseStop();
  /// The end-time check of every kind.
  void CheckEnd();
};

/// Plays its particle systems while running.
class BaseParticlesVFX : public BaseFX {
 public:
  bool DebugLog_BaseParticlesVFX = false;
  std::vector<Ref<ParticleSystem>> ParticleEffects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};

/// As its base, and a single particle from each one-shot system at every start.
class BaseComboVFX : public BaseParticlesVFX {
 public:
  bool DebugLog_BaseComboVFX = false;
  std::vector<Ref<ParticleSystem>> OneshotParticles;

  void ActivateFX() override;
};

/// As its base, with trails switched on while running.
class TrailedComboVFX : public BaseComboVFX {
 public:
  bool DebugLog_TrailedComboVFX = false;
  std::vector<Ref<TrailRenderer>> Trails;

  void ActivateFX() override;
  void DeactivateFX() override;
};

/// Switches objects on while running.
class BaseGameObjectsVFX : public BaseFX {
 public:
  bool DebugLog_BaseGameObjectsVFX = false;
  std::vector<Ref<SceneObject>> GameObjects;

  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void DeactivateFX() override;
};

/// A cloud: the particle systems of its objects scaled with a radius that grows, or follows a sphere collider.
class AreaVFX : public BaseFX {
 public:
  static constexpr int kMaxSystems = 10;

  bool DebugLog_AreaVFX = false;
  std::vector<Ref<SceneObject>> GameObjects;
  Vec3 ScaleMultiplier{1, 1, 1};  ///< A component of 0 keeps that axis at scale 1.
  Ref<SphereCollider> SampleCollider;
  float MinRadius = 1;
  float MaxRadius = 1;
  float GrowPerSecond = 0;
  bool StartFromMin = true;
  std::vector<Ref<ParticleSystem>> particleSystems;
  float defaultRadius = 1;
  float currRadius = 1;

  void OnStart();
  void OnPhysicsStep() override;
  void StartEffect() override;
  void StopEffect() override;
  void ActivateFX() override;
  void CollectSystems();
  void DeactivateFX() override;

  void SetAreaRadius(float radius);
  void StopAndClearParticleSystems();
};

/// Plays particle systems on demand.
class TriggerableVFX : public Component {
 public:
  virtual ~TriggerableVFX() = default;

  bool ShowDebug = false;
  std::vector<Ref<ParticleSystem>> ParticleSystems;

  virtual void OnStart();
  void OnDestroy();
  virtual void SetTriggerEvent() {}
  virtual void UnsetTriggerEvent() {}
  void StartVFX();
  void StopVFX();
};

/// Plays while the hero flies: from the start of each flight to its end, and stops when he is switched off or on.
class VFXTriggerableOnFly : public TriggerableVFX {
 public:
  void OnStart() override;
  void SetTriggerEvent() override;
  void UnsetTriggerEvent() override;

 private:
  Ref<Player> player;
  Ref<AnimationController> motor;
};

}  // namespace bay
