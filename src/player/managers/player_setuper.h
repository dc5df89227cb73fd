#pragma once
/// What a player template says about itself when it takes control (`PlayerSetuperHelper`), and the steps that hand
/// the scene's managers and the HUD over to it (`PlayerSetuper`): used when a power-up puts another character in
/// the hero's place and when the hero comes back.

#include <array>
#include <string>
#include <vector>

#include "camera_input/controls/controls.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"

namespace bay {

class AnimationController;
class Player;
class PlayerInitializer;
class SceneObject;
class WeaponController;

/// The set-up record on a player template. Unset parts are found on its own object.
class PlayerSetuperHelper : public Component {
 public:
  Ref<Player> PlayerScript;
  Ref<bay::WeaponController> WeaponController;
  Ref<bay::AnimationController> AnimationController;
  Ref<PlayerInitializer> Initializer;
  Modes::Type CameraModeType = Modes::Type::ThirdPerson;  ///< The view this character is followed with.
  std::string CollisionConfigName = "Default";           ///< The camera collision set for it.
  bool Rope = false, SuperFly = false, SuperKick = false;  ///< Powers this character can have.
  std::vector<ControlsType> TransformationControlsPanels;  ///< Panels that get its transform button.

  /// Fills the unset parts from the record's own object.
  void FindParts();
};

struct PlayerSetuper {
  static constexpr std::array<ControlsType, 6> allControlsPanels{ControlsType::Moto,   ControlsType::Car,
                                                                  ControlsType::Copter, ControlsType::Mech,
                                                                  ControlsType::Mech,   ControlsType::Tank};

  /// The view and the minimap follow the record's player; the upgrade screen takes its tab panels from the HUD
  /// root (`UIGO`, else the scene's HUD set-up).
  static void SetUpManagers(PlayerSetuperHelper& playerSetupHelperInstance, SceneObject* UIGO);
  /// The record's player takes the HUD links of the default player's: bars, weapon picture and rounds, sprint, and
  /// the buttons of the powers it can have. Those of powers it cannot have are hidden.
  static void SetUpUI(PlayerSetuperHelper& playerSetupHelperInstance, PlayerSetuperHelper& defaultHelper,
                      SceneObject* UIGO);
};

}  // namespace bay
