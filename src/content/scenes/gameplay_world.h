#pragma once
/// The world a gameplay scene stands on: the city, the hero at the spawn with the player manager, and the camera
/// rig following him with the on-foot controls.

#include <vector>

#include "content/vehicles/kind_templates.h"
#include "content/weapons/weapon_templates.h"

namespace bay {

class PlayerDieManager;
class Scene;
class SceneObject;

/// The city's car templates in the line-up's order, made once.
const std::vector<SceneObject*>& CityCarTemplates();

struct GameplayWorld {
  SceneObject* hero = nullptr;
  SceneObject* view = nullptr;        ///< The game camera.
  content::WeaponTemplates weapons;   ///< The scene's weapon templates, which the shop sells and the hero holds.
  KindTemplates vehicleKinds;         ///< The helicopter, tank, motorbike, bicycle and water scooter.
  SceneObject* bus = nullptr;         ///< The city bus, called up by phone.
  SceneObject* controls = nullptr;    ///< The HUD's touch controls, one panel per way of moving.
  PlayerDieManager* deaths = nullptr; ///< The death sequence and the respawn points; the HUD gives it its panel.
};

GameplayWorld BuildGameplayWorld(Scene& scene);

}  // namespace bay
