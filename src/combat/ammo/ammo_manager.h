#pragma once
/// The player's ammunition reserves: one container per ammunition type, a child object of the manager, whose count
/// of rounds outside the cartridges lives in the shop's value store under the type's ammunition item.

#include <map>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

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

/// One ammunition type's reserve of the player.
class JointAmmoContainer : public Component {
 public:
  Ref<GameItemAmmo> Item;  ///< The type's ammunition item: its id keys the stored count, its stack size the refills.
  int Amount = 0;          ///< Rounds in reserve.
  virtual ~JointAmmoContainer() = default;

  AmmoTypes AmmoType() const;
  virtual int GetAmmoCount() const { return Amount; }
  /// Writes the count into the store.
  void SaveAmmo() const;
  /// The count becomes what the store holds, and the HUD follows when the current gun uses it.
  void UpdateAmmo();
};

class AmmoManager : public Component {
 public:
  using AmmoContainer = JointAmmoContainer;
  static constexpr int kExecutionOrder = -600;  ///< The ammunition items make their containers as the registry wakes.

  /// The registered manager, else the scene's one; may be none.
  static AmmoManager* Instance();
  /// Once: lists the containers placed under the manager and loads their stored counts.
  void Init();
  /// The first container of the type; none without one.
  JointAmmoContainer* GetContainer(AmmoTypes type);
  JointAmmoContainer* Container(AmmoTypes type) { return GetContainer(type); }
  /// Makes the type's container unless one exists: the stored reserve when there is one, else one stack.
  void CreateContainer(GameItemAmmo& item);
  /// The container of the item gains one stack, or is made.
  void AddContainer(GameItemAmmo& item);
  /// One stack more for the type, kept in the store; the HUD follows when the current gun uses it.
  void AddAmmo(AmmoTypes type);
  /// The container's reserve becomes what the store holds.
  void UpdateAmmo(AmmoTypes type);
  /// Writes the live reserve into the store.
  void SaveAmmo(AmmoTypes type);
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
  void RefreshHud(AmmoTypes type);
  std::vector<Ref<JointAmmoContainer>> containers;
  std::map<AmmoTypes, int> stacks;
  bool inited = false;
  static inline Ref<AmmoManager> instance;
};

}  // namespace bay
