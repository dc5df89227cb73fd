#pragma once
/// A pooled one-shot blast: flash and sound, damage falling off linearly with the distance to each target's
/// bounds, pushes for props, ragdoll limbs and bodies, targets behind blockers spared; it returns to its pool
/// before its set-off call ends.

#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "player/damage/damage_types.h"
#include "player/damage/hit_entity.h"

namespace bay {

class HitEntity;
class Rigidbody;
class SceneObject;

/// Impulse factors by kind of target.
struct ForceMultipliers {
  float none = 1.5f;
  float car = 2;
  float motorcycle = 1.5f;
  float human = 5;
  float ragdoll = 5;
  float PDO = 1.5f;
  float hevyVehicle = 0.3f;
};

enum class ExplodableTypes { None = 0, Rigidbody = 1, HitEntity = 2, BodyPartDMGReceiver = 3, PDO = 4, Ragdoll = 5 };

/// The base of pooled effects.
class Effect : public Component {
 public:
  virtual ~Effect() = default;
  virtual void Init() {}
  virtual void DeInit() {}
};

class Explosion : public Effect {
 public:
  static constexpr float MinMassToBeExploded = 4.5f;  ///< Lighter bodies are not pushed (kg).
  static constexpr float kNoDirectionDistance = 1e-5f;
  static constexpr size_t kExplodedCapacity = 100;

  int32_t AffectedLayerMask = ~0;
  int32_t ExplosionBlockerLayerMask = 0;
  Ref<SceneObject> ExplosionFxPrefab;  ///< None: the emitter's own particles play.
  float ExplosionRange = 10;           ///< (m)
  float MaxDamage = 100;               ///< At distance 0.
  bay::DamageType DamageType = bay::DamageType::Explosion;
  bool ChangeHumanOnRagdoll = false;
  float MaxForce = 1000;  ///< Impulse at distance 0 (N·s).
  bay::ForceMultipliers ForceMultipliers;

  using Ignored = std::span<SceneObject* const>;
  void Init(HitEntity* initiator, Ignored ignore = {});
  void Init(HitEntity* initiator, float maxDamage, float range, Ignored ignore = {});
  void Init(HitEntity* initiator, float maxDamage, float range, float force, Ignored ignore = {});

 private:
  void Blast(Ignored ignore);
  bool Blocked() const;
  void Push(Rigidbody* body, const Vec3& force, const Vec3& torque) const;
  void StrikeEntity(HitEntity* entity);
  /// The entity a collider's object answers for; none for a bone of a corpse, which is pushed as a ragdoll.
  static HitEntity* LivingEntity(SceneObject& o);
  /// With `ChangeHumanOnRagdoll`: knocks a person over into a ragdoll that gets up, pushes a lying body and lifts
  /// and spins a vehicle.
  void Throw(HitEntity& entity);

  Ref<HitEntity> explosionInitiator;
  Vec3 currentTargetPos{0};
  Vec3 currentDirection{0};
  float currentMaxDamage = 0, currentForce = 0, currentDistance = 0, currentDamage = 0;
  std::vector<Ref<HitEntity>> explodedEntities;
};

}  // namespace bay
