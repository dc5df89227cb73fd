#pragma once
/// Templates of the vehicle kinds beyond the car: a motorbike, a water scooter, a bicycle, a helicopter with a minigun and rocket
/// pods, and a tank with a hinged turret. Each is made by code, as the cars are, with its own pooled controller.

#include <string>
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
/// A water scooter whose hull is `body` (the rideable shark), about 2.7 m long with its belly near y = 0.
SceneObject& BuildRideableScooter(const std::string& name, MeshData body);

}  // namespace bay
