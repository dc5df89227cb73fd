#pragma once
/// The world a gameplay scene stands on: the city, the hero at the spawn with the player manager, and the camera
/// rig following him with the on-foot controls.

namespace bay {

class Scene;
class SceneObject;

/// Returns the hero's object and, through `view`, the game camera's.
SceneObject& BuildGameplayWorld(Scene& scene, SceneObject** view = nullptr);

}  // namespace bay
