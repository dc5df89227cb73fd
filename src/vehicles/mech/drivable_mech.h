#pragma once
/// Walking mechs: `DrivableMech` is the vehicle, moved by its animator's root motion rather than by wheels, and
/// `MechAnimationController` turns the pilot's stick and buttons into the animator's walk, turn, crouch and fire
/// parameters. Mech models face along their negative forward axis.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class Animator;
class MechAnimationController;
class MechGunController;

/// What a mech controller read from the pilot this step.
struct MechInputs {
  Vec3 camMove{0};
  Vec2 move{0};  ///< x turn, y forward, each -1..1.
  Vec3 lookPos{0};
  bool right90 = false;
  bool left90 = false;
  bool rotate180 = false;
  bool fire = false;
};

class DrivableMech : public DrivableVehicle, public IPooledParts {
 public:
  Ref<SceneObject> GunControllerPrefab;  ///< Template of the pooled gun controller.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  Ref<MechAnimationController> AnimationController;
  Ref<SceneObject> rotatedPart;  ///< The spider's turret.
  Ref<SceneObject> LasergunPoint1, LasergunPoint2;
  Ref<SceneObject> LauncherPoint1;  ///< The launcher's muzzle; the launcher hangs under its parent.
  Ref<MechGunController> gunControll;

  MechGunController* GunController() const;

  VehicleType GetVehicleType() const override { return VehicleType::Mech; }
  bool HasExitAnimation() const override { return false; }
  bool HasEnterAnimation() const override { return false; }
  void Init() override;
  void DeInit() override;
  void Drive(Component* driver) override;
  void GetOut() override;

 private:
  void ReturnGuns();
};

class MechAnimationController : public Component {
 public:
  static constexpr float kTurnBackInputValue = -0.9f;
  static constexpr float kStandingInput = 0.1f;       ///< Stick below this on both axes: the mech stands.
  static constexpr float kDisableAnimatorDelay = 2.8f;  ///< s after `Down`.

  bool isSpider = false;  ///< Only the walking parameters are driven.
  Ref<bay::Animator> animator;
  Ref<DrivableMech> drivableMech;
  bool makeShoot = false;
  bool buttonsAvailableForUse = true;

  void OnCreate();
  void Move(const MechInputs& inputs);
  void StandUp();
  void Down();
  void DisableAnimator();
};

}  // namespace bay
