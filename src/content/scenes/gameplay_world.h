#pragma once
/// The world a gameplay scene stands on: the city, the hero at the spawn with the player manager, and the camera
/// rig following him with the on-foot controls.

#include <vector>

namespace bay {

class Scene;
class SceneObject;

/// The city's car templates in the line-up's order, made once.
const std::vector<SceneObject*>& CityCarTemplates();

/// Returns the hero's object.
SceneObject& BuildGameplayWorld(Scene& scene);

}  // namespace bay
