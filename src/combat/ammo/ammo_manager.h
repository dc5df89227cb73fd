#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace bay {

/// The kinds of ammunition; -1 is none.
enum class AmmoTypes : int {
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9
};

inline std::string_view EnumName(AmmoTypes value) {
  constexpr std::string_view names[] = {"mm9",    "Magnum357",    "NATO556mm", "mm762",   "cal12",
                                        "Rocket", "HomingRocket", "Grenade",   "Battery", "HVBattery"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 10 ? names[i] : std::string_view("None");
}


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
  /// Stacks added per type since the manager was made.
  int Stacks(AmmoTypes type) const {
    auto it = stacks.find(type);
    return it == stacks.end() ? 0 : it->second;
  }

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  std::vector<AmmoContainer> containers;
  std::map<AmmoTypes, int> stacks;
  static inline Ref<AmmoManager> instance;
};

}  // namespace bay
