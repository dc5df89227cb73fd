#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"
#include "runtime/profile/corsava_serializier.h"

namespace bay {

/// Vehicle kinds.
enum class VehicleType : int {
  None = -1,
  Car = 0,
  Any = 1,
  Motorbike = 2,
  Bicycle = 3,
  Tank = 4,
  Copter = 5,
  Boat = 6,
  Plane = 7,
  Mech = 8
};

/// Vehicle models.
enum class VehicleList : int {
  None = 0,
  F80Guard = 1,
  Pregunta = 2,
  Alpine = 3,
  SteelSnake = 4,
  ZBird = 5,
  Arancione = 6,
  SkyRay = 7,
  Cervo = 8,
  Bike = 9,
  MamasCar = 10,
  Jeep = 11,
  Van = 12,
  Universal = 13,
  Ambulance = 14,
  Police = 15,
  Helicopter = 16,
  MotoCrosser = 17,
  ShadowFighter = 18,
  RateSpacer = 19,
  Avalanche = 20,
  Longcarr = 21,
  Hammster = 22,
  Taxi = 23,
  Bigfoot = 24,
  Spider = 25,
  Steam = 26,
  Skull = 27,
  NimbusOver9K = 28,
  HoneyBadger = 29,
  Tesla = 30,
  MisterSmall = 31,
};

template <>
struct ProfileEnum<VehicleList> {
  static constexpr std::string_view kTypeName = "Game.Vehicle.VehicleList";
  static const std::array<std::pair<VehicleList, std::string_view>, 32>& Members();
};

std::string_view EnumName(VehicleList value);

/// The per-model settings of a vehicle. Only the model name and the mission arrow's offset exist so far.
struct VehicleSpecific {
  VehicleList Name = VehicleList::None;
  Vec3 ArrowPosOffset{0};
};

/// The controller attached while the player drives. Only its readiness flag exists so far.
class VehicleController : public Component {
 public:
  bool IsInitialized = false;
};

/// The damage entity of a vehicle.
class VehicleStatus : public HitEntity {};

/// A vehicle in the world. Only what missions and achievements read exists so far.
class DrivableVehicle : public Component {
 public:
  Ref<VehicleController> controller;  ///< Attached while the player drives; none until then.
  Ref<SceneObject> MainRigidbody;     ///< The object carrying the body; none: the vehicle's own object.
  VehicleSpecific VehicleSpecificPrefab;
  VehicleType Kind = VehicleType::Car;
  float MaxSpeed = 100;     ///< km/h.
  float Acceleration = 10;  ///< m/s².

  virtual ~DrivableVehicle() = default;
  VehicleStatus* GetVehicleStatus() const { return Owner().GetInChildren<VehicleStatus>(true); }
  virtual VehicleType GetVehicleType() const { return Kind; }
  Vec3 MainRigidbodyPosition() const {
    SceneObject* body = MainRigidbody.Get();
    return body ? body->transform.Position() : GetTransform().Position();
  }
};

/// The tank kind.
class DrivableTank : public DrivableVehicle {
 public:
  VehicleType GetVehicleType() const override { return VehicleType::Tank; }
};

}  // namespace bay
