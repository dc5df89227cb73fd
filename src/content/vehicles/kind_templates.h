#pragma once
/// Templates of the vehicle kinds beyond the car: a motorbike, a water scooter, a bicycle, a helicopter with a minigun and rocket
/// pods, and a tank with a hinged turret. Each is made by code, as the cars are, with its own pooled controller.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/render/mesh_data.h"

namespace bay {

namespace content {
struct WeaponTemplates;
}

struct KindTemplates {
  SceneObject* motorbike = nullptr;
  SceneObject* bicycle = nullptr;
  SceneObject* helicopter = nullptr;
  SceneObject* tank = nullptr;
  SceneObject* waterScooter = nullptr;  ///< A boat on the motorbike's frame.
  std::vector<SceneObject*> All() const { return {motorbike, bicycle, helicopter, tank, waterScooter}; }
};

/// Builds every kind once; the guns fire rockets of `weapons` when given (none: the helicopter has only the
/// minigun and the tank no gun).
KindTemplates BuildKindTemplates(const content::WeaponTemplates* weapons);
/// A rideable animal: its body on four hidden wheels at the hooves, legs that swing with its pace, a saddle with the
/// rider's pose, and a ground controller on the drive controls.
struct RideableAnimalSpec {
  std::string name;
  MeshData body;                                 ///< Without the legs; its feet at y = 0.
  std::vector<std::pair<Vec3, MeshData>> legs;   ///< Hip points and the legs hanging from them (front left first).
  Vec3 hullSize{1}, hullCentre{0};
  float mass = 500, health = 600;
  float topSpeed = 40;         ///< km/h.
  float hoofRadius = 0.3f;
  Vec2 hoofSpread{0.25f, 0.8f};  ///< Half the track and half the length between the hooves (m).
  float riderHips = 1.4f;        ///< Height of the seated rider's hips (m).
  float saddleZ = 0;
};
SceneObject& BuildRideableAnimal(RideableAnimalSpec spec);
/// A water scooter whose hull is `body` (the rideable shark), about 2.7 m long with its belly near y = 0; the player
/// reads it as `shown`.
SceneObject& BuildRideableScooter(const std::string& name, const std::string& shown, MeshData body);

}  // namespace bay
