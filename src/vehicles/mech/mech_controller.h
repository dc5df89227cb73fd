#pragma once
/// The pilot's pooled controllers of the walking mechs: the plain walker, the "Bigfoot" with quarter-turn buttons
/// and turn sounds, and the spider that clings to the surface under it and turns its turret with the view.

#include <memory>

#include "platform/core/ref.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/mech/drivable_mech.h"

namespace bay {

class AudioClip;
class InputManager;

class MechController : public VehicleController {
 public:
  static constexpr const char* kSteerAxeName = "Horizontal";
  static constexpr const char* kThrottleAxeName = "Vertical";
  static constexpr const char* kLaserShootStateName = "Fire";

  MechController() { VehicleType = bay::VehicleType::Mech; }

  int32_t GroundMask = 0;
  std::shared_ptr<AudioClip> FootStepsClip, IdleClip, StadUp, SitDown;
  float IdlePitch = 0.8f;
  float minMovePitch = 0.4f;
  float maxMovePitch = 1.2f;
  float timerForSpecialSound = 0;  ///< s left of a special sound.
  Ref<DrivableMech> drivableMech;
  Ref<MechAnimationController> animationController;
  Ref<InputManager> inputManager;
  MechInputs inputs;

  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void OnPhysicsStep() override;
  virtual void Footsteps();

 protected:
  void PlayAtMech(const std::shared_ptr<AudioClip>& clip);
};

class MechBigfootController : public MechController {
 public:
  static constexpr float kTurnBackInputValue = -0.8f;

  std::shared_ptr<AudioClip> toSideRotation, toBackRotation;

  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void Footsteps() override;

 private:
  void PlaySpecial(const std::shared_ptr<AudioClip>& clip);
};

class MechSpiderController : public MechController {
 public:
  static constexpr float kRayDistance = 2;     ///< m.
  static constexpr float kCameraOffset = -100;  ///< m along the camera's forward axis the turret looks at.
  static constexpr float kAlignRate = 5;        ///< Share of the way to the surface rotation per second.

  Ref<SceneObject> cameraObject;  ///< The drawing camera.
  Quat targetRotation = kQuatIdentity;

  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void OnPhysicsStep() override;
  void OnFrame();
  void DetermineTargetRotation();
};

}  // namespace bay
