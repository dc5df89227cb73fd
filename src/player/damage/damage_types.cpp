/*
 * Turns damage types and factions into text by using the enum's number as an index into a fixed
 * table, so each table must keep the order of its enum.
 */
#include "player/damage/damage_types.h"

#include <array>

namespace bay {

std::string_view EnumName(DamageType value) {
  static constexpr std::array<std::string_view, 7> names{"Instant", "MeleeHit", "Bullet", "Explosion",
                                                         "Water",   "Collision", "Energy"};
  int i = static_cast<int>(value);
  // A number outside the table, such as one read from stored data, gives "?" instead of an
  // out-of-range read: 3 gives "Explosion", 7 gives "?".
  return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string_view("?");
}

std::string_view ShownName(DamageType value) {
  return value == DamageType::MeleeHit ? std::string_view("Melee") : EnumName(value);
}

std::string_view EnumName(Faction value) {
  static constexpr std::array<std::string_view, 11> names{"NoneFaction", "Player", "Civilian", "Gang",
                                                          "Police",      "Military", "Rednecks", "Mafia",
                                                          "Yakuza",      "Transformer", "Boss"};
  int i = static_cast<int>(value);
  return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : std::string_view("?");
}

}  // namespace bay
