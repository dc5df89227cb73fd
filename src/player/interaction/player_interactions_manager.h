#pragma once

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class Player;
class DrivableVehicle;

/// The player's interactions with vehicles and the world. Only the player-position query, the vehicle the player
/// last drove and the teleport exist so far; the position query reads the object this component sits on.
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

  /// The last vehicle exists and has a controller attached.
  bool IsDrivingAVehicle() const;
  /// False without a player; otherwise replaces a running teleport by one to the pose and answers true at once.
  bool TeleportPlayerToPosition(const Vec3& position, const Quat& rotation);

  void OnCreate();
  void OnDestroy();

 private:
  Routine Teleport(Vec3 position, Quat rotation);
  RoutineHandle teleport;
  static inline Ref<PlayerInteractionsManager> instance;
};

}  // namespace bay
