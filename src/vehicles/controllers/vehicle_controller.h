#pragma once
/// `VehicleController` is the base of the player's pooled controllers: attached under a vehicle while the player
/// drives it, it borrows the model's specific, runs the engine sound and turns the engine off in deep water.

#include <functional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class AudioSource;
class DrivableVehicle;
class Rigidbody;
class VehicleSpecific;
struct Collision;

class VehicleController : public Component {
 public:
  static constexpr float kMagicConstant = 0.083f;
  static constexpr const char* kDrowningMessage = "You are drowning.";
  /// m/s under which a vehicle nobody controls counts as stopped and is held on its brakes.
  static constexpr float kHandsOffStopSpeed = 0.28f;

  int CameraModeType = 1;  ///< The camera mode while this controller drives (the vehicle chase mode).
  std::string ConfigName = "Default";
  bay::VehicleType VehicleType = bay::VehicleType::Car;
  Ref<AudioSource> EngineAudioSource;
  Ref<AudioSource> BrakeAudioSource;
  bool IsInitialized = false;
  Ref<Rigidbody> MainRigidbody;
  Ref<bay::DrivableVehicle> DrivableVehicle;
  Vec3 primordialCenterOfMass{0};
  Ref<bay::VehicleSpecific> VehicleSpecific;
  bool engineEnabled = true;

  virtual bay::VehicleType GetVehicleType() const { return VehicleType; }
  virtual void Init(bay::DrivableVehicle& drivableVehicle);
  /// Opens the on-screen controls this controller drives by: the panel of its kind of vehicle.
  virtual void ShowControls();
  virtual void Animate(bay::DrivableVehicle& /*drivableVehicle*/) {}
  void DeInit() { DeInit({}); }
  virtual void DeInit(std::function<void()> callbackAfterDeInit);
  virtual void StopVehicle(bool /*inMoment*/) {}
  virtual void Particles(const Collision& /*collision*/) {}
  virtual bool EnabledToExit() { return true; }
  virtual void EnableEngine() { engineEnabled = true; }
  virtual void DisableEngine() { engineEnabled = false; }
  virtual void Drowning() { DisableEngine(); }
  /// The driven vehicle is on fire: its engine is dead until the fire is put out.
  bool Burning() const;
  /// Throws the rider off a two-wheeler; nothing on the other kinds.
  virtual void DropFrom() {}
  void SetInitialization(bool value) { IsInitialized = value; }
  /// Nobody is at the controls: a card or an ad over play holds the game's keys. Each kind then brings its vehicle
  /// to a stop, or holds it where it hovers, instead of letting it run on unseen, and drives on with what the keys
  /// hold once the panel goes.
  static bool HandsOff();
  /// The camera follows the vehicle in this controller's mode and parameter set.
  virtual void SetCameraFollowTarget(bay::DrivableVehicle& drivableVehicle);

  /// The engine idles from the moment the player takes the controls: its loop starts on the model's first clip.
  void StartEngineLoop(const bay::DrivableVehicle& drivableVehicle);
  /// The step that every controller runs first: the driver's stamina and health go on regenerating, and the engine
  /// turns off while the vehicle is deep in water or burns. Returns whether it is deep in water. `resting`: false
  /// while the ride itself costs the driver his breath, which then does not come back meanwhile.
  bool StepBase(bool resting = true);
  virtual void OnPhysicsStep() { StepBase(); }

 protected:
  /// The vehicle is going under: the warning "You are drowning." shows and the radio goes quiet. The warning goes
  /// with `EndDrowningWarning`, or when the ride ends.
  void WarnOfDrowning();
  void EndDrowningWarning();

 private:
  /// Turns the engine off while the vehicle is deep in water or on fire; returns whether it is deep in water.
  bool StepWater();
  bool drowningShown = false;  ///< This controller raised the drowning warning.
};

}  // namespace bay
