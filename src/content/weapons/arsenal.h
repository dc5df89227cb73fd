#pragma once
/// What the gameplay scene needs for fighting: the combat effect services, the weapon templates, the ammunition
/// reserves, the weapon and ammunition items that the loadout names, and the money that fallen people drop.

#include "content/weapons/weapon_templates.h"

namespace bay {

namespace content {

/// Item ids of the arsenal; the loadout stores them.
namespace arsenal_ids {
inline constexpr int kBat = 301;
inline constexpr int kPistol = 302;
inline constexpr int kRifle = 303;
inline constexpr int kShotgun = 304;
inline constexpr int kLauncher = 305;
inline constexpr int kRounds9mm = 311;
inline constexpr int kRoundsRifle = 312;
inline constexpr int kShells = 313;
inline constexpr int kRockets = 314;
}  // namespace arsenal_ids

struct Arsenal {
  CombatEffects effects;
  WeaponTemplates weapons;
  SceneObject* items = nullptr;  ///< The item tree holding the weapons and rounds.
};

/// Places the arsenal in the running scene. The shop's services are made when the scene has none, so the
/// loadout's weapons reach the hero's hands as the scene wakes.
Arsenal PlaceArsenal();

}  // namespace content
}  // namespace bay
