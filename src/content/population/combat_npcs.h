#pragma once
/// The city's fighters: the combat brain with its sight, side sensors, weapon hands and animator, the weapon sets
/// of each kind of NPC, the voices, and the police officer and gang member bodies built on the civilian kit.

#include <memory>
#include <vector>

#include "population/smart/npc_senses.h"

namespace bay {

class AnimatorController;
class BaseControllerNPC;
class SceneObject;

namespace population {

inline constexpr float kSightRadius = 22;      ///< m: the combat brain notices people this far.
inline constexpr float kPoliceFireDistance = 16;
inline constexpr float kGangFireDistance = 12;
inline constexpr int kPoliceReserveRounds = 60;
inline constexpr float kGangHealth = 120;

/// The combat brain's parts on `brain`: the decision and frame layers, locomotion, weapon hands, agent, sight
/// sphere, aim-assist trigger and the three side sensors.
BaseControllerNPC& AddSmartBrain(SceneObject& brain);
/// The animator of a fighting NPC: locomotion by "Forward" with a strafing blend while aiming, and an arms layer
/// with aim and looping shoot poses per gun group and one re-entered state per melee swing.
std::shared_ptr<AnimatorController> SmartNpcAnimator();
/// The fighting animator of a robot: as a townsman's, with a ground smash on "DoSmash" whose clip calls the
/// body's smash halfway through.
std::shared_ptr<AnimatorController> RobotNpcAnimator();
/// The weapon sets (made once per scene): bare fists; a pistol and fists; a bat and a pistol.
SceneObject& FistsSet();
SceneObject& PoliceWeaponSet();
SceneObject& GangWeaponSet();
/// The yard guards' hands: a pistol for range and the fists up close.
SceneObject& GuardWeaponSet();
/// The voice of a city NPC: a shout when alarmed, a cry when fleeing, a yell when attacking, a greeting, each in two
/// takes, pitched `voice` times a man's.
std::vector<TalkingObject::Phrase> NpcPhrases(float voice);
/// A police officer with a pistol who fights whoever the police are hostile to.
SceneObject& BuildPoliceOfficer();
/// A gang member in street clothes with a bat and a pistol; walks the sidewalks and fights back when provoked.
SceneObject& BuildGangMember();

}  // namespace population
}  // namespace bay
