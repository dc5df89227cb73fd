#pragma once
/// The scene's aiming service: casts a shot's ray against the shooting layers and says what it met, so that every
/// gun resolves its hits the same way. It deals no damage.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "player/damage/hit_entity.h"

namespace bay {

class HitEntity;
class RangedWeapon;
class SceneObject;

enum class TargetType { Enemy = 0, Default = 1, UseObject = 2, None = 3 };

/// What one cast found; the service's single result is valid until its next cast.
struct CastResult {
  Ref<SceneObject> TargetObject;
  Vec3 HitPosition{0};
  bay::TargetType TargetType = bay::TargetType::None;
  Ref<bay::HitEntity> HitEntity;
  Vec3 HitVector{0};
  float RayLength = 0;
};

class TargetManager : public Component {
 public:
  static constexpr float kDefaultFarDistance = 1000;  ///< Ray length without a camera (m).

  int32_t ShootingLayerMask = ~0;     ///< Layers that shots test.
  Vec3 WeaponHoldOffset{0, 1.3f, 0};  ///< From the owner's position to where a held gun fires (m).

  static TargetManager* Instance() { return instance.Get(); }
  void OnCreate() { instance = this; }

  /// From the weapon's muzzle (or the owner's hold point) towards the point under the screen centre.
  const CastResult& ShootFromCamera(HitEntity* owner, const Vec3& scatterVector, Vec3* shotDirVector,
                                    float maxShotDistance, RangedWeapon* customWeapon, bool humanoidShoot);
  const CastResult& ShootAt(HitEntity* owner, const Vec3& direction, float maxShootDistance);
  const CastResult& ShootFromAt(HitEntity* owner, const Vec3& fromPos, const Vec3& direction, float maxShootDistance);

 private:
  static inline Ref<TargetManager> instance;
  CastResult result;
};

}  // namespace bay
