#pragma once

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

/// A weapon that the player can own; the class-wide figures scale the shop's comparison bars.
class GameItemWeapon : public GameItem, public IPooledParts {
 public:
  static constexpr float kMaxDamageCap = 300;  ///< The damage bar's full length.
  static inline float maxDamage = 0;
  static inline float minAttackDelay = 0;  ///< Seconds; 0 until a weapon with a delay registers.

  float DamageLimit = 0;  ///< Not read.
  Ref<bay::Weapon> Weapon;
  /// The weapon, which the hero's slot takes from the pools when he equips it.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  WeaponSlotTypes TargetSlot = WeaponSlotTypes::Universal;  ///< Used when there is no template.
  AmmoTypes AmmoType = AmmoTypes::None;                     ///< Used when there is no template.

  GameItemWeapon() { Type = ItemsTypes::Weapon; }
  /// The template's ammunition kind, else `AmmoType`.
  AmmoTypes WeaponAmmoType() const;
  void Init() override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

/// A rideable animal; owning it is recorded by the shop, nothing equips it.
class GameItemAnimal : public GameItem {
 public:
  static inline float maxDamage = 0;
  static inline float minAttackDelay = 0;

  float DamageLimit = 0;    ///< Not read.
  Ref<bay::Weapon> Weapon;  ///< The animal's attack.

  GameItemAnimal() { Type = ItemsTypes::Animal; }
  void Init() override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
