#pragma once

#include "platform/core/component.h"

namespace bay {

class ObjectRespawner;
class GameItemVehicle;

/// The player's garage. Only its main respawn point and the choice of its vehicle exist so far.
class GarageManager : public Component {
 public:
  Ref<ObjectRespawner> MainRespawner;

  /// The registered manager, else the scene's one; may be none.
  static GarageManager* Instance();
  /// Makes the item's vehicle the one the main respawn point spawns.
  void SetVehicle(const GameItemVehicle& item);

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  static inline Ref<GarageManager> instance;
};

}  // namespace bay
