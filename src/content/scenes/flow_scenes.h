#pragma once
/// The scenes of the start-up road: the splash, then the main menu and the gameplay scene with its HUD.

#include "content/scenes/game_scene.h"
#include "content/scenes/menu_scene.h"
#include "runtime/flow/constants.h"

namespace bay {

class Scene;

inline constexpr const char* kSplashScene = "Splash";

void BuildSplashScene(Scene& scene);

}  // namespace bay
