#pragma once
/// A debug scene of the city where the hero walks where the screen is tapped or clicked, along the navigation
/// mesh, with the ground marker under each destination.

namespace bay {

class Scene;

inline constexpr const char* kClickToMoveScene = "ClickToMoveDemo";

void BuildClickToMoveDemoScene(Scene& scene);

}  // namespace bay
