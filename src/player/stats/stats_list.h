/*
 * Numbers the stats and pairs each with the text that StatsManager uses as its profile key. The
 * lookup searches the table by member, so the order of the rows does not matter, but their text
 * does: levels already stored under a name are no longer found once that name changes.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace bay {

/// The player's upgradable stats; member names are profile keys of their upgrade levels.
enum class StatsList {
  // Lies outside the run 0 to 21 used by the real stats, and serves as the default of records that
  // have no stat yet.
  None = -1,
  Health = 0,
  HealthRegeneration = 1,
  Stamina = 2,
  StaminaRegeneration = 3,
  DrivingMaxSpeed = 4,
  CarAcceleration = 5,
  MeleeWeaponDamage = 6,
  MeleeWeaponAttackSpeed = 7,
  ScatterBullets = 8,
  SpecialWeaponDamage = 9,
  SpecialWeaponStaminaCost = 10,
  SuperFlySpeedMult = 11,
  SuperFlySprintStaminaCost = 12,
  ExplosionDamageMult = 13,
  ExplosionForceMult = 14,
  BulletsDefence = 15,
  EnergyDefence = 16,
  ExplosionsDefence = 17,
  SpecialStat1 = 18,
  SpecialStat2 = 19,
  SpecialStat3 = 20,
  CarHealth = 21,
};

// The 23 rows are None plus the 22 stats. A new member needs a row and a larger size here; without
// the row its key falls back to its number, so a member with value 22 would be stored under "22".
inline constexpr std::array<std::pair<StatsList, std::string_view>, 23> kStatsListNames{{
    {StatsList::None, "None"},
    {StatsList::Health, "Health"},
    {StatsList::HealthRegeneration, "HealthRegeneration"},
    {StatsList::Stamina, "Stamina"},
    {StatsList::StaminaRegeneration, "StaminaRegeneration"},
    {StatsList::DrivingMaxSpeed, "DrivingMaxSpeed"},
    {StatsList::CarAcceleration, "CarAcceleration"},
    {StatsList::MeleeWeaponDamage, "MeleeWeaponDamage"},
    {StatsList::MeleeWeaponAttackSpeed, "MeleeWeaponAttackSpeed"},
    {StatsList::ScatterBullets, "ScatterBullets"},
    {StatsList::SpecialWeaponDamage, "SpecialWeaponDamage"},
    {StatsList::SpecialWeaponStaminaCost, "SpecialWeaponStaminaCost"},
    {StatsList::SuperFlySpeedMult, "SuperFlySpeedMult"},
    {StatsList::SuperFlySprintStaminaCost, "SuperFlySprintStaminaCost"},
    {StatsList::ExplosionDamageMult, "ExplosionDamageMult"},
    {StatsList::ExplosionForceMult, "ExplosionForceMult"},
    {StatsList::BulletsDefence, "BulletsDefence"},
    {StatsList::EnergyDefence, "EnergyDefence"},
    {StatsList::ExplosionsDefence, "ExplosionsDefence"},
    {StatsList::SpecialStat1, "SpecialStat1"},
    {StatsList::SpecialStat2, "SpecialStat2"},
    {StatsList::SpecialStat3, "SpecialStat3"},
    {StatsList::CarHealth, "CarHealth"},
}};

}  // namespace bay
