#pragma once
/// What the city drops besides money and rounds: health packs of three sizes and energy, with their sounds; a few
/// health packs laid out along the hero's street; and a bat left lying by the houses' metro.

#include <string>

#include "platform/core/scene_object.h"
#include "platform/render/mesh_data.h"

namespace bay {

class PickUpManager;

namespace content {

/// How a spinning pick-up looks and where it is taken (m).
struct SpinningPickUpShape {
  std::string name;  ///< The template's.
  MeshData mesh;
  std::string material;
  std::string modelName = "Model";
  float radius = 0.6f;         ///< The trigger's.
  float triggerHeight = 0.4f;  ///< The trigger's centre above the ground.
  float lift = 0.4f;           ///< The spin centre above the ground.
  float scale = 1;             ///< Of the model.
  Vec3 glow{0};                ///< Light the model gives off, display colour (none by default).
};

/// A pick-up template: a trigger, and the model on a child "Spin" that the pick-up turns. Returns that child.
SceneObject& BuildSpinningModel(SpinningPickUpShape shape);

/// The template of `BuildSpinningModel` with the pick-up component `T` turning its spin centre.
template <class T>
T& SpinningPickUp(SpinningPickUpShape shape) {
  SceneObject& spin = BuildSpinningModel(std::move(shape));
  T& pickup = spin.Parent()->Add<T>();
  pickup.RotateCenter = &spin;
  return pickup;
}

/// Adds the templates and sounds to the scene's pick-up manager.
void AddPickUpKinds(PickUpManager* pickups);
/// Puts respawning health packs of each size by the spawn and the hospital.
void PlaceHealthPacks();
/// Puts a respawning bat by the houses' metro: a first weapon for a hero who walks the city rather than shops.
void PlaceWeaponPickUps();

}  // namespace content
}  // namespace bay
