#pragma once

#include <vector>

#include "combat/weapons/ammo_types.h"
#include "platform/core/component.h"

namespace bay {

class GameItemAmmo;

/// The ammunition reserves, one container per ammunition type, kept in the bought-items store under the type's
/// ammunition item. Only what the items, the shop and the pick-ups use exists so far.
class AmmoManager : public Component {
 public:
  struct AmmoContainer {
    AmmoTypes AmmoType = AmmoTypes::None;
    Ref<GameItemAmmo> Item;
    int Amount = 0;  ///< Rounds in reserve.
  };

  /// The registered manager, else the scene's one; may be none.
  static AmmoManager* Instance();
  /// Makes the type's container unless one exists: the stored reserve when there is one, else one stack.
  void CreateContainer(GameItemAmmo& item);
  /// One stack more, kept in the store; -1 does nothing.
  void AddAmmo(AmmoTypes type);
  /// The container's reserve becomes what the store holds.
  void UpdateAmmo(AmmoTypes type);
  /// Writes the live reserve into the store.
  void SaveAmmo(AmmoTypes type);
  AmmoContainer* Container(AmmoTypes type);
  int Reserve(AmmoTypes type);
  /// Rounds fired; the reserve never goes below 0.
  void Consume(AmmoTypes type, int rounds);

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  std::vector<AmmoContainer> containers;
  static inline Ref<AmmoManager> instance;
};

}  // namespace bay
