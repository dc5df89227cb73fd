#pragma once
/// The scene and menu-state enumerations that screens pass around, and their names as the scene list knows them.

#include <string>

namespace bay {

struct Constants {
  enum class Scenes { Menu = 0, Game = 1, PerformanceDetecting = 2 };
  enum class MenuState { None = 0, Levels = 1 };

  /// The member's name, which is the scene's name: Menu -> "Menu".
  static std::string SceneName(Scenes scene) {
    switch (scene) {
      case Scenes::Menu:
        return "Menu";
      case Scenes::Game:
        return "Game";
      case Scenes::PerformanceDetecting:
        return "PerformanceDetecting";
    }
    return "Menu";
  }
};

}  // namespace bay
