#pragma once

#include <array>

#include "economy/loadout/loadout.h"
#include "platform/core/ref.h"

namespace bay {

class GameItemAbility;
class GameItemSkin;

/// The hero's three active and five passive super-power slots, kept for the whole run and mirrored into the
/// loadout; an ability works only while it sits in a slot.
class PlayerAbilityManager {
 public:
  static inline std::array<Ref<GameItemAbility>, Loadout::kActiveSlots> ActiveAbilities;
  static inline std::array<Ref<GameItemAbility>, Loadout::kPassiveSlots> PasiveAbilities;

  /// Fills the slots from the loadout; an id that names no ability of the slot's kind leaves it empty.
  static void LoadAbilities();
  static void EnableEbilities();
  static void AddAbility(GameItemAbility& ability, int slotNumber);
  static void RemoveAbility(GameItemAbility& ability);
  static void SaveAbilities();
  static bool IsAbilityAdded(const GameItemAbility& ability) { return GetSlotIndex(ability) != -1; }
  static int GetSlotIndex(const GameItemAbility& ability);
  static bool SkinCanBeRemoved(const GameItemSkin& skin, const GameItemAbility& ability);
};

}  // namespace bay
