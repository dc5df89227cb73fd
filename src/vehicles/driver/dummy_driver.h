#pragma once
/// `DummyDriver` is the seat of an NPC vehicle's driver: while the vehicle drives, a posed model with a small hit
/// proxy on its hips; when the driver gets out, is thrown out or is pulled out, a real pooled pedestrian NPC takes
/// its place, and a driver killed at the wheel slumps there and stops the car.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"

namespace bay {

class DrivableVehicle;
class DriverStatus;
class HitEntity;
class HumanoidStatusNPC;
class SceneObject;
class Transform;

class DummyDriver : public Component {
 public:
  using DummyEvent = Event<>;
  static constexpr float DropForce = 20000;  ///< Push on a thrown-out driver's hips, for one physics step.
  static constexpr const char* kPrefixedHips = "rig:Hips";
  static constexpr const char* kMetarig = "metarig";
  static constexpr const char* kHips = "hips";
  static constexpr float kWaterHeightBelowSurface = 1.6f;
  static constexpr int kNormalExit = 0, kFarSideExit = 1, kForcedExit = 2, kDeadExit = 4;

  Ref<SceneObject> DriverModel;            ///< Template of the seated model.
  Ref<SceneObject> DriverNPC;              ///< Template of the pedestrian the driver becomes.
  Ref<SceneObject> DriverVehStatusPrefab;  ///< Template of the hit proxy, carrying a `DriverStatus`.
  bool DriverDead = false;
  Ref<DriverStatus> driverStatus;
  Ref<SceneObject> driverIdeal;
  Ref<SceneObject> initedDriverModel;
  Ref<SceneObject> driverStatusGO;
  Ref<DrivableVehicle> localDrivableVehicle;
  Ref<HumanoidStatusNPC> initedStatusNpc;
  bool driverOnVehicle = false;
  DummyEvent DummyExitEvent;  ///< Raised once when the driver has got out.
  bool isPrefixedRig = false;
  bool isDebug = false;
  /// Layers that leave no room to stand at a way out of the car: walls, other cars.
  int32_t ExitBlockingLayers = 0;

  bool HaveDriver() const { return bool(initedDriverModel); }
  HumanoidStatusNPC* InitedStatusNPC() const;
  DriverStatus* Status() const;

  void InitDriver(DrivableVehicle& drivableVehicle);
  void DeInitDriver();
  void DeInitTrafficDriver();
  void DriverDie();
  void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);
  void DropRagdoll(HitEntity* disturber, const Vec3& direction, bool canWakeUp, bool isOnWater, float waterHight);
  void CopyTransformRecurse(const Transform& idealModelTransform, SceneObject& newModel);

 private:
  Routine GetOut(bool force, Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
  SceneObject* TakeNpc();
  void ReturnModel();
  void Leave();
  /// Where a driver thrown along `direction` from `seat` starts to fall, and the push that throws him from there.
  struct Throw {
    Vec3 start;
    Vec3 push;
  };
  Throw ThrowStart(const Vec3& seat, const Vec3& direction) const;
};

}  // namespace bay
