#pragma once
/// The kinds of damage, the factions and the hit effects shared by everything that fights. Stored as 32-bit ints.

#include <string_view>

namespace bay {

enum class DamageType : int { Instant = 0, MeleeHit = 1, Bullet = 2, Explosion = 3, Water = 4, Collision = 5, Energy = 6 };

enum class Faction : int {
  NoneFaction = 0,
  Player = 1,
  Civilian = 2,
  Gang = 3,
  Police = 4,
  Military = 5,
  Rednecks = 6,
  Mafia = 7,
  Yakuza = 8,
  Transformer = 9,
  Boss = 10,
};

enum class HitEffectType : int { Blood = 0, Sparks = 1 };

std::string_view EnumName(DamageType value);
/// The kind of damage as the player reads it ("Melee", not the member's name).
std::string_view ShownName(DamageType value);
std::string_view EnumName(Faction value);

}  // namespace bay
