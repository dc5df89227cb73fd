#pragma once
/// The upper-body fighting layer that the hero and the armed townspeople share.

#include <span>
#include <vector>

#include "combat/weapons/weapon_kinds.h"
#include "platform/animation/animator_controller.h"

namespace bay {

/// Guns held alike: one aim pose ("Aim" + `name`) and one shooting loop ("Shoot" + `name`) serve every kind listed.
/// A group that is `carried` also has a pose for when it is not aimed ("Carry" + `name`): long guns, which hung from
/// one hand would point at the ground.
struct GunPoseGroup {
  const char* name;
  std::vector<RangedWeaponType> kinds;
  bool carried = false;
};

/// The groups of the clip library: pistols, rifles, launchers, the minigun, and the eyes (the fire eyes, fired with the
/// hands down).
std::span<const GunPoseGroup> PistolAndRifleGunPoses();
std::span<const GunPoseGroup> AllGunPoses();

/// What the holder's side of the layer brings: its swing and shot behaviours, and the parameter whose fall ends a
/// shooting loop (at the loop's end) back into the aim pose.
struct ArmsLayerShape {
  StateBehaviourFactory meleeAssistant;
  StateBehaviourFactory shootingAssistant;
  const char* shootingHeldBy = "RangedWeaponShoot";
  std::span<const GunPoseGroup> guns;
  /// Adds state "Smash", entered on "DoSmash": the two-armed swing, whose "Smash" event sets off the blast.
  bool smash = false;
  /// When set, the float parameter the swings play at: the holder's upgraded melee speed quickens the blow itself.
  const char* meleeSpeedParameter = nullptr;
  /// When set, the bool parameter that lets a carried group's gun be carried; without it such guns hang from the
  /// hand like the rest.
  const char* carryHeldBy = nullptr;
  StateBehaviourFactory smashAssistant;  ///< Optional: put on the smash state.
};

/// Adds layer "Arms" over the spine: rest state "Empty"; one state per swing id ("Melee" + id, tagged "Melee"), entered
/// on "DoMelee" with "Melee" equal to the id; per gun group an aim pose entered on "Strafe" with a listed
/// "RangedWeaponType" and a one-second shooting loop at speed "ShootSpeed" while "RangedWeaponShoot" holds. Another
/// gun (or none) in hand goes back to rest, from where the new gun's pose starts. A carried group's gun, not aimed,
/// is carried while `carryHeldBy` holds.
void BuildArmsLayer(AnimatorController& c, const ArmsLayerShape& shape);

/// The factory that `AnimatorState::Behaviour<T>` would add.
template <class T>
StateBehaviourFactory MakeBehaviour() {
  return []() -> std::unique_ptr<StateBehaviour> { return std::make_unique<T>(); };
}

}  // namespace bay
