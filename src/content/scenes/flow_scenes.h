#pragma once
/// The scenes of the start-up road: the splash, the main menu and the gameplay scene with its HUD.

#include "runtime/flow/constants.h"

namespace bay {

class Scene;

inline constexpr const char* kSplashScene = "Splash";

void BuildSplashScene(Scene& scene);
void BuildMenuScene(Scene& scene);
void BuildGameScene(Scene& scene);

}  // namespace bay
