#pragma once
/// What the gameplay scene needs for fighting: the combat effect services, the weapon templates, the ammunition
/// reserves and the money that fallen people drop. The shop's catalogue sells these weapons.

#include "content/weapons/combat_effects.h"
#include "content/weapons/weapon_templates.h"

namespace bay {

class ComboManager;

namespace content {

struct Arsenal {
  CombatEffects effects;
  WeaponTemplates weapons;
  ComboManager* combos = nullptr;  ///< The kill-chain counter whose meter the HUD draws.
};

/// Places the arsenal in the running scene. The shop's services are made when the scene has none, so the
/// loadout's weapons reach the hero's hands as the scene wakes.
Arsenal PlaceArsenal();

}  // namespace content
}  // namespace bay
