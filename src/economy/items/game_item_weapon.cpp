/*
 * Collects the highest damage and shortest attack delay as weapon and animal items are
 * initialised, and matches both kinds in catalogue searches by weapon address.
 */
#include "economy/items/game_item_weapon.h"

#include <algorithm>

#include "combat/weapons/weapon.h"

namespace bay {
namespace {

void GrowFigures(const Weapon* weapon, float& maxDamage, float& minAttackDelay) {
  if (!weapon) return;
  if (weapon->Damage > maxDamage) maxDamage = weapon->Damage;
  // Capped at every step, so one extreme weapon cannot push the maximum past `kMaxDamageCap`.
  maxDamage = std::min(maxDamage, GameItemWeapon::kMaxDamageCap);
  // Zero means no delay recorded yet: delays of 0.5, 0.3 and 0.4 in turn leave 0.5, 0.3 and 0.3.
  if (minAttackDelay == 0 || minAttackDelay > weapon->AttackDelay) minAttackDelay = weapon->AttackDelay;
}

bool IsWeapon(std::span<const ItemParam> parametrs, const Weapon* weapon) {
  return !parametrs.empty() && std::get<const Weapon*>(parametrs[0]) == weapon;
}

}  // namespace

// The item's own `AmmoType` counts only when no weapon is attached.
AmmoTypes GameItemWeapon::WeaponAmmoType() const { return Weapon ? Weapon->AmmoType : AmmoType; }

void GameItemWeapon::Init() { GrowFigures(Weapon.Get(), maxDamage, minAttackDelay); }

bool GameItemWeapon::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return IsWeapon(parametrs, Weapon.Get());
}

void GameItemAnimal::Init() { GrowFigures(Weapon.Get(), maxDamage, minAttackDelay); }

bool GameItemAnimal::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return IsWeapon(parametrs, Weapon.Get());
}

void GameItemWeapon::ListPooledParts(std::vector<PooledPart>& parts) const {
  if (Weapon) parts.push_back({&Weapon->Owner()});
}

}  // namespace bay
