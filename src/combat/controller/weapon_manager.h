#pragma once
/// The scene's muzzle-flash service: a light parented under the firing muzzle for a moment, the shot particles of
/// each kind, and the bullet traces.

#include "combat/effects/gun_sfx.h"
#include "combat/weapons/weapon_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"

namespace bay {

class GunSFX;
class Light;
class SceneObject;
class Transform;

class WeaponManager : public Component {
 public:
  static constexpr float TracerDestroyTime = 1.0f;

  Ref<Light> FlashLight;
  Ref<GunSFX> GunShotSfx;
  Ref<GunSFX> LaserShotSfx;
  Ref<GunSFX> AlternativeLaserShotSfx;
  bool DoFlash = true;
  float FlashDuration = 0.1f;  ///< (s)
  Ref<SceneObject> chooseWeaponPanel;

  static WeaponManager* Instance() { return instance.Get(); }
  void OnCreate();
  void OnFrame();

  void StartShootSFX(Transform& muzzle, ShotSFXType type);
  void StopShootSFX();
  GunSFX* GetShotSFX(ShotSFXType type) const;
  void StartTraceSfx(Transform& muzzle, const Vec3& shootDirection, float traceLength);
  void ResetShootSFX();
  /// Hides the weapon wheel and lets the game run again.
  void CloseWeaponPanel();
  bool IsFlashing() const { return isFlashing; }

 private:
  static inline Ref<WeaponManager> instance;
  float flashTimeout = 0;
  bool isFlashing = false;
};

}  // namespace bay
