#pragma once
/// The hero as a template: a parentless body tagged "Player" with its pivot at the feet, a 75 kg rigid body, a
/// 2 m capsule, the motor, the animator and the player, the figure's bones under "Model", and the surface sensor.

#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "player/stats/stats_manager.h"

namespace bay {

/// Tuned values of the hero (the motor's built-in ones are the general defaults).
namespace hero {
inline constexpr float kMass = 75;             ///< (kg).
inline constexpr float kCapsuleHeight = 2.0f;  ///< (m).
inline constexpr float kCapsuleRadius = 0.3f;  ///< (m).
inline constexpr float kJumpPower = 7;         ///< Launch speed (m/s): a flat jump lands below the hurt limit 10.
inline constexpr float kHeadShotFactor = 2;    ///< A shot to the head counts this many times.
inline constexpr float kTriggerSpeed = 8;      ///< Superhero landing speed, above the jump's (m/s).
inline constexpr float kClimbVelocity = 10;    ///< Vault smoothing factor; 1 would teleport onto the wall.
/// Turn rate at a stand (degrees per second for each radian still to turn): he faces a key at his side in about a
/// tenth of a second and runs off that way, rather than turning on the spot for a third of one. On the run the
/// general rate stays.
inline constexpr float kStationaryTurnSpeed = 720;
inline constexpr float kSensorRise = 0.5f;     ///< The ground probe starts this far above the feet (m).
inline constexpr float kSensorReach = 0.75f;   ///< And ends a quarter metre below them (m).
inline constexpr float kSensorTriggerRadius = 0.3f;
inline constexpr float kSensorTriggerHeight = 0.9f;  ///< Centre of the water-sensing sphere above the feet (m).
inline constexpr float kClimbTopRay = 1.7f;          ///< Head-high wall ray; a climb over the top ends this high (m).
inline constexpr float kClimbBottomRay = 0.6f;       ///< Waist-high wall ray (m).
inline constexpr float kRopeWidth = 0.035f;          ///< (m)
inline constexpr float kRopeStaminaCost = 10;        ///< Per shot that hits.
inline constexpr Vec3 kKickZoneSize{1.6f, 1.8f, 2.4f};  ///< The kick trigger box (m).
inline constexpr float kKickZoneAhead = 1.3f;         ///< Its centre ahead of the feet (m).
inline constexpr float kVehicleReach = 2.2f;  ///< A vehicle body this near the hero's middle is offered for boarding (m).
inline constexpr float kDriverProxySize = 0.5f;     ///< The seated hero's box that shots find (m).
inline constexpr float kGunPickUpRadius = 0.35f;    ///< The sensor that gun stands answer to (m).
/// Weapon slots past the one of each kind: a spare slot bought with gems, and two slots that hold loaned guns,
/// opened by a rewarded video or by taking the gun from a stand.
inline constexpr int kGemSlot = 5;
inline constexpr int kLoanSlots[] = {6, 7};
}  // namespace hero

/// The hero's stat values at each upgrade level, for every stat that the game reads.
std::vector<StatsMas> HeroStatTable();
/// Builds the hero template once; later calls return the same one.
SceneObject& HeroTemplate();
/// Another character with the hero's body, motor and rules in an outfit of the table, built once per outfit: the
/// one a character changer puts in control.
SceneObject& StandInTemplate(std::string_view outfit);
/// The robot the hero becomes with the robot suit: the hero's body in the robot's plating, folding into a car on
/// the `Action` input. Built once.
SceneObject& RobotHeroTemplate();
/// Names every physics layer and applies the collision matrix, as the game's boot does.
void ApplyContentLayers();

}  // namespace bay
