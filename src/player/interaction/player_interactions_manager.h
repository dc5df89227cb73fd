#pragma once

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class Player;
class SceneObject;
class DrivableVehicle;

/// The player's interactions with vehicles and the world. Only the player-position query, the vehicle the player
/// last drove, the teleport and the start of a death in a vehicle exist so far; the position query reads the object
/// this component sits on.
class PlayerInteractionsManager : public Component {
 public:
  /// The cached manager, else the first one in the scene, cached; may be nullptr.
  static PlayerInteractionsManager* Instance();
  /// Where the player is: its vehicle while driving, its ragdoll's hips, else its own position.
  Vec3 GetPlayerPosition() const;

  Ref<bay::Player> Player;                   ///< The character in control.
  Ref<DrivableVehicle> LastDrivableVehicle;  ///< The vehicle the player last drove.
  bool sitInVehicle = false;
  bool inVehicle = false;
  Ref<SceneObject> GetInButton;            ///< The HUD's get-in button.
  Ref<SceneObject> GetOutButton;           ///< The HUD's get-out button.
  bool outFromCar = false;                 ///< An exit is under way: the buttons change only after the wait.
  static constexpr float kButtonWait = 5;  ///< Delay of a waiting button change (s).

  /// The last vehicle exists and has a controller attached.
  bool IsDrivingAVehicle() const;
  /// False without a player; otherwise replaces a running teleport by one to the pose and answers true at once.
  bool TeleportPlayerToPosition(const Vec3& position, const Quat& rotation);
  /// Shows or hides the get-in and get-out buttons, at once or, with `wait` or during an exit, after 5 s.
  void SwitchInOutVehicleButtons(bool vehicleIn, bool vehicleOut, bool wait);
  /// The final death while seated: the death sequence runs with the vehicle death flag set.
  void DieInCar();

  void OnCreate();
  void OnDestroy();

 private:
  Routine Teleport(Vec3 position, Quat rotation);
  Routine InVehicleButton();
  Routine OutVehicleButton(bool key);
  bool currentStateForGetInButton = false;
  RoutineHandle teleport;
  static inline Ref<PlayerInteractionsManager> instance;
};

}  // namespace bay
