#pragma once
/// The scenes of the start-up road: the splash, the main menu and the gameplay scene with its HUD.

namespace bay {

class Scene;

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMenuScene = "Menu";  ///< Also loaded as "MainMenu".
inline constexpr const char* kGameScene = "Game";  ///< Also loaded as "GamePlay".

void BuildSplashScene(Scene& scene);
void BuildMenuScene(Scene& scene);
void BuildGameScene(Scene& scene);

}  // namespace bay
