#pragma once
/// `DrivableVehicle` is the world object of every vehicle: it keeps the body's centre of mass and inertia, holds
/// the brakes while nobody drives, and attaches the player's pooled controller on `Drive` and lets it go on `GetOut`.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/pools/i_initable.h"
#include "runtime/profile/corsava_serializier.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/controllers/vehicle_sound.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/vehicle_source.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class DummyDriver;
class Material;
class MeshRenderer;
class Rigidbody;
class SceneObject;
class Transform;
class VehicleController;
class VehicleSound;
class VehicleSource;
class WaterSensor;
class VehicleSpecific;
class VehicleStatus;
class WheelCollider;

template <>
struct ProfileEnum<VehicleList> {
  static constexpr std::string_view kTypeName = "Game.Vehicle.VehicleList";
  static const std::array<std::pair<VehicleList, std::string_view>, 32>& Members();
};

std::string_view EnumName(VehicleList value);

struct VehiclePointsContainer {
  Ref<SceneObject> CenterOfMass;
  Ref<SceneObject> DriverPosition;
  Ref<SceneObject> TrafficDriverPosition;
  /// 0 driver's door (−x), 1 the +x side, 2 a forced-out driver, 3 the drag-out spot, 4 a dead driver.
  std::vector<Ref<SceneObject>> EnterFromPositions;
  Ref<SceneObject> JumpOutPosition;
};

class DrivableVehicle : public Component, public IInitable {
 public:
  static constexpr float kMaxSpeedToEnter = 20;  ///< m/s.
  static constexpr float kMagicConstant = 0.083f;
  static constexpr float kBrakeTorqueOnStart = 10;    ///< N·m.
  static constexpr float kWaterCheckPeriod = 0.5f;    ///< s.
  /// Share of its speed per second that the water takes from a vehicle deep in it: one that leaves a quay at full
  /// speed comes to rest a car's length or two out, and sinks no faster than about 4 m/s.
  static constexpr float kWaterResistance = 2.5f;
  static constexpr float kVerySlowUpdatePeriod = 10;  ///< s.
  static constexpr float kNoWater = -1000;
  static constexpr float kLoudImpactSpeed = 7;     ///< m/s: people and vehicles below it make no sound.
  static constexpr float kStrongImpactSpeed = 30;  ///< m/s.
  static constexpr float kLightObjectSpeed = 2;    ///< m/s.
  static constexpr float kLightObjectMass = 5;     ///< kg.

  /// Layer numbers by name, looked up at the creation of a vehicle while still 0.
  static inline int chatacterLayerNumber = 0, smallDynamicLayerNumber = 0, terrainLayerNumber = 0,
                    complexStaticObjectLayerNumber = 0, staticObjectLayerNumber = 0, bigDynamicLayerNumber = 0,
                    defaultLayerNumber = 0;
  /// The scene's layer table, by which the numbers above are found; set by the content.
  static void SetLayerLookup(int (*nameToLayer)(std::string_view)) { layerLookup = nameToLayer; }

  std::string carName;    ///< The template's name, by which logs and game events know the vehicle.
  std::string shownName;  ///< The name the player reads, as on the kill-chain line; `carName` when empty.
  Ref<SceneObject> VehicleSubstrateColider;
  Ref<SceneObject> Wheels;
  Ref<SceneObject> VehicleControllerPrefab;  ///< Template of the player's controller; required.
  Ref<VehicleSpecific> VehicleSpecificPrefab;
  Ref<VehicleSound> SoundsPrefab;
  Ref<SceneObject> SimpleModel;
  std::vector<Ref<MeshRenderer>> BodyRenderers;
  std::vector<std::shared_ptr<Material>> BodyMaterials;
  bool Tuning = false;
  bool OnGround = false;
  float Acceleration = 1;
  float MaxSpeed = 100;       ///< km/h.
  float DamagePerSpeed = 10;  ///< Health per m/s of impact.
  float SpeedForImpact = 7;   ///< m/s.
  bool DamagingFromCollision = true;
  VehiclePointsContainer VehiclePoints;
  float MaxAcceptableWaterHigh = 0.8f;  ///< m above the origin.
  float ToSitPositionLerpTic = 0.15f;
  bool AnimateGetInOut = true;
  bool DeepInWater = false;
  int bodyMaterialIndex = -1;
  float waterDepth = kNoWater;  ///< Surface height of the water the vehicle's sensor is in, each step.
  Ref<bay::WaterSensor> WaterSensor;  ///< Found among the children on the first `Init` when not set.
  float hitTimer = 1;
  bool isTransformer = false;
  Ref<VehicleSource> vehicleSource;
  Ref<VehicleController> controller;
  float ExitRightMinDistance = 1.5f;  ///< m.
  float ExitLeftMinDistance = 1.5f;   ///< m.
  float ExitUpMinDistance = 3;        ///< m.
  Ref<VehicleController> oldController;
  Ref<VehicleStatus> vehStatus;
  Ref<Rigidbody> mainRigidbody;
  Ref<HitEntity> CurrentDriver;         ///< Damage proxy of whoever drives; none when nobody does.
  VehicleType Kind = VehicleType::Car;  ///< What the base kind reports; the kinds report their own.
  Ref<bay::DummyDriver> DummyDriver;    ///< The NPC at the wheel; none when nobody or the player drives.

  // Kind hooks.
  virtual VehicleType GetVehicleType() const { return Kind; }
  virtual bool HasExitAnimation() const { return true; }
  virtual bool HasEnterAnimation() const { return true; }
  virtual bool IsControlsPlayerAnimations() const { return false; }
  virtual void ApplyStabilization(float /*force*/) {}
  virtual void CheckLocationOnGround() { OnGround = true; }
  void Init() override;
  void DeInit() override;
  virtual bool IsAbleToEnter();
  virtual bool PointOnTheLeft(const Vec3& pointPosition);
  virtual void ConstraintsSetup(bool /*isIn*/) {}
  /// Hands the vehicle to the player: takes the controller and initialises it. `driver` may be none in tests.
  virtual void Drive(Component* driver);
  virtual void SteerStabilization(float /*steer*/) {}
  virtual void GetOut();
  virtual void StopVehicle();
  /// Opens a door for someone getting in or out; only cars have doors to open.
  virtual void OpenVehicleDoor(VehicleDoor /*door*/, bool /*isGettingIn*/) {}
  virtual Vec3 GetExitPosition(bool toLeft);
  /// Whether the driver's side is blocked for getting out; `offset` is where to put the driver instead (from the
  /// driver's position). The column test over the driver's capsule is skipped with `horizontalCheckOnly`.
  virtual bool IsDoorBlockedOffset(int32_t blockedLayerMask, Transform& driver, Vec3* offset, bool horizontalCheckOnly);
  /// Whether someone the size of a person can stand at the exit point `index` of `VehiclePoints.EnterFromPositions`
  /// (0 the normal way out): true without such a point.
  bool ExitSpotFree(size_t index, int32_t blockedLayerMask) const;
  /// Where someone the size of a person can stand just behind the car, else just ahead of it, on its middle line:
  /// the way out for one let out of a car whose doors are both taken. None when both ends are taken too, or when
  /// the car has no hull box to measure it by.
  std::optional<Vec3> FreeSpotAtAnEnd(int32_t blockedLayerMask) const;

  Rigidbody* MainRigidbody();
  /// Where the body is: the rigid body's object, else the vehicle's own.
  Vec3 MainRigidbodyPosition() const;
  /// The model of the specific template; `None` without one.
  VehicleList ModelName() const { return VehicleSpecificPrefab ? VehicleSpecificPrefab->Name : VehicleList::None; }
  VehicleStatus* GetVehicleStatus();
  const std::string& ShownName() const { return shownName.empty() ? carName : shownName; }
  VehicleSource* GetVehicleSource() { return vehicleSource.Get(); }
  /// Signed forward speed (km/h).
  float Speed();
  void ChangeBodyColor(const std::vector<Ref<MeshRenderer>>& renderers);
  std::shared_ptr<Material> GetBodyMaterial();
  void ApplyCenterOfMass(Transform* newCenterOfMass);
  void CalculateInertiaTensor();
  void ChangeSubstrate(bool isSubstrate);
  /// Nobody drives any more: the vehicle is on nobody's side (a rideable animal keeps its own).
  void ResetDriver();
  /// An NPC at the wheel of a vehicle deep in water is thrown into the water as a ragdoll.
  void DrowningDummyDriver();
  /// Carves the navigation mesh with the detection box while the player walks to a door; false when already on.
  virtual bool AddObstacle();
  virtual void RemoveObstacle();
  /// Seats an NPC driver: its proxy becomes the current driver until the driver goes back to its pool.
  virtual void SetDummyDriver(bay::DummyDriver* driver);
  /// The player takes the wheel: the NPC at it is pulled out, and traffic or autopilot stop steering.
  void HandOverFromNpc(Component* driver);
  /// False while the vehicle's armour shields its driver.
  bool DriverIsVulnerable();
  /// Sends the vehicle home: through its traffic driver when it has one, else to its pool.
  void DestroyVehicle();
  /// Every 10 s: a vehicle outside the active sectors, other than a race car, despawns.
  void VerySlowUpdate();
  void CollectWheels(std::vector<WheelCollider*>& out) const;

  /// A new contact: the impact sound and particles, then damage to a rammed vehicle or to this one.
  virtual void OnCollisionEnter(const Collision& collision);
  virtual void OnCollisionSpecific(const Collision& /*collision*/) {}
  void Effects(const Collision& collision);
  /// Closing speed along the first contact's normal (m/s).
  static float ImpactSpeed(const Collision& collision);

  virtual void OnCreate();
  virtual void OnStart();
  virtual void OnEnable();
  virtual void OnDisable();
  virtual void OnPhysicsStep();

 private:
  void ReleaseController();
  static void LookUpLayers();
  float waterTimer = 0;
  float verySlowTimer = kVerySlowUpdatePeriod;
  Ref<Component> obstacle;
  static inline int (*layerLookup)(std::string_view) = nullptr;
};

/// Passes the contacts of a child collider with a body of its own to the vehicle.
class OnCollisionEnterRerouting : public Component {
 public:
  Ref<DrivableVehicle> Reciever;
  void OnCollisionEnter(const Collision& collision) {
    if (Reciever) Reciever->OnCollisionEnter(collision);
  }
};

}  // namespace bay
