#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/insertion_map.h"
#include "runtime/profile/json_value.h"

namespace bay {

/// Where a skin is worn: body slots 0 to 11 are drawn by renderers, accessory slots 100 to 110 by placeholders.
enum class SkinSlot : int {
  Head = 0,
  Face = 1,
  Body = 2,
  Arms = 3,
  Forearms = 4,
  Hands = 5,
  Thighs = 6,
  Shins = 7,
  Foots = 8,
  ExternalBody = 9,
  ExternalFoots = 10,
  ExternalForearms = 11,
  Hat = 100,
  Glass = 101,
  Mask = 102,
  LeftBracelet = 103,
  RightBracelet = 104,
  LeftHuckle = 105,
  RightHuckle = 106,
  LeftPalm = 107,
  RightPalm = 108,
  LeftToe = 109,
  RightToe = 110,
};

/// The hero's saved equipment: item ids (0 is empty) per weapon slot, skin slot and ability slot.
struct Loadout {
  static constexpr std::string_view kProfileType = "Game.Shop.Loadout";
  static constexpr std::string_view WeaponsKeyPrefix = "WeaponSlot";
  static constexpr int fromBase = 10;
  static constexpr size_t kActiveSlots = 3;
  static constexpr size_t kPassiveSlots = 5;

  InsertionMap<std::string, int> Weapons;  ///< Only slots ever written have a key.
  InsertionMap<std::string, int> Skin;     ///< Always the 23 skin keys.
  std::array<int, kActiveSlots> ActiveSuperpowers{};
  std::array<int, kPassiveSlots> PasiveSuperpowers{};

  /// Empty weapons, the 23 skin keys at 0, both arrays of zeros.
  Loadout();

  static std::string KeyFromWeaponSlot(int slotIndex);
  /// The decimal index behind the prefix; -1 when it is not a number.
  static int WeaponSlotFromKey(std::string_view key);
  static const std::map<SkinSlot, std::string>& KeyFromSkinSlot();
  static const std::map<std::string, SkinSlot, std::less<>>& SkinSlotFromKey();
  /// The skin keys in the order a new record receives them.
  static const std::vector<std::pair<std::string, SkinSlot>>& SkinKeysInOrder();

  /// The skin ids in map order, then the weapon ids.
  std::vector<int> AllValues() const;

  void WriteMembers(JsonValue& out) const;
  /// Takes what is stored and sound: unknown skin keys and non-numbers are skipped, missing entries stay 0.
  void ReadMembers(const JsonValue& in);
};

}  // namespace bay
