#pragma once
/// The scene and menu-state enumerations that screens pass around, and their names as the scene list knows them.

#include <string>

namespace bay {

/// The names the scene list registers the menu and the gameplay scene under.
inline constexpr const char* kMenuScene = "Menu";  ///< Also loaded as "MainMenu".
inline constexpr const char* kGameScene = "Game";  ///< Also loaded as "GamePlay".

struct Constants {
  enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
  enum class MenuState { None = 0, Levels = 1 };

  /// The member's name, which is the scene's name: Menu -> "Menu".
  static std::string SceneName(Scenes scene) {
    switch (scene) {
      case Scenes::Menu:
        return kMenuScene;
      case Scenes::Game:
        return kGameScene;
      case Scenes::PerformanceDetecting:
        return "PerformanceDetecting";
    }
    return kMenuScene;
  }
};

}  // namespace bay
