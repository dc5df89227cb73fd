#pragma once
/// Debug scenes of the city: one where the hero walks where the screen is tapped or clicked, along the navigation
/// mesh, with the ground marker under each destination.

namespace bay {

class Scene;

inline constexpr const char* kClickToMoveScene = "ClickToMoveDemo";
/// A street of the city with two bone arms that reach for a circling ball, a crate pushed off by moon gravity, a
/// loose part that keeps up with its swinging body and a volume inside a building that puts the player outside.
inline constexpr const char* kLimbsDemoScene = "LimbsDemo";

void BuildClickToMoveDemoScene(Scene& scene);
void BuildLimbsDemoScene(Scene& scene);

}  // namespace bay
