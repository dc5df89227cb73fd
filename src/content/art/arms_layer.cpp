/*
 * Builds the animator layer in which the upper body strikes, aims, fires and carries guns. Melee
 * and smash states leave "Empty" on their parameter and return near the end of their clip. Each
 * gun group adds an aim and a shoot state, plus a carry state when both the group and the shape
 * ask for it. Clips are fetched from the humanoid library by name, so a group's name must match
 * its "Aim", "Shoot" and "Carry" clips there.
 */
#include "content/art/arms_layer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/art/clips.h"

namespace bay {

namespace {
using R = RangedWeaponType;
const GunPoseGroup kGunPoses[] = {
    {"Pistol", {R::Pistol, R::Revolver, R::Lasergun}},
    {"Rifle", {R::Shotgun, R::SemiRiffle, R::AssaultRifle}, true},
    {"Heavy", {R::Launcher, R::RocketLauncher}, true},
    {"Minigun", {R::Minigun}, true},
    {"Eyes", {R::FireEyes}},
};
}  // namespace

// Relies on the pistol and rifle groups being the first two rows of the table.
std::span<const GunPoseGroup> PistolAndRifleGunPoses() { return std::span(kGunPoses).first(2); }
std::span<const GunPoseGroup> AllGunPoses() { return kGunPoses; }

void BuildArmsLayer(AnimatorController& c, const ArmsLayerShape& shape) {
  AnimatorLayer& arms = c.Layer("Arms").Mask({"spine"});
  arms.State("Empty", std::shared_ptr<const ClipData>());
  arms.Default("Empty");

  struct Swing {
    MeleeAttackState id;
    const char* clip;
  };
  for (const Swing& s :
       {Swing{MeleeAttackState::PunchLeft1, "Punch"}, Swing{MeleeAttackState::PunchRight1, "Punch"},
        Swing{MeleeAttackState::DoubleArmHit1, "MeleeSwing"}, Swing{MeleeAttackState::StabRight1, "MeleeSwing"}}) {
    // The id gives both the state's name and the value matched on "Melee": PunchRight1 is 3, so
    // its state is "Melee3". Attack ids outside this list get no state here.
    const int id = static_cast<int>(s.id);
    const std::string name = "Melee" + std::to_string(id);
    AnimatorState& state = arms.State(name, SharedHumanoidClip(s.clip)).Tag("Melee");
    if (shape.meleeSpeedParameter) state.SpeedParameter(shape.meleeSpeedParameter);
    state.behaviours.push_back(shape.meleeAssistant);
    arms.Transition("Empty", name).If("DoMelee").Equals("Melee", static_cast<float>(id)).FixedDuration(0.05f);
    arms.Transition(name, "Empty").ExitTime(0.95f).FixedDuration(0.1f);
  }

  if (shape.smash) {
    // Copied once and shared by later builds, since the library's clip is const and also serves
    // the plain swings. MeleeSwing lasts 0.8 s, so the event falls at 0.4 s. The library must
    // contain that clip, because the copy dereferences it.
    static const std::shared_ptr<const ClipData> smash = [] {
      auto clip = std::make_shared<ClipData>(*SharedHumanoidClip("MeleeSwing"));
      clip->name = "Smash";
      clip->events = {{clip->length * 0.5f, "Smash", "", 0, 0}};  // the fists come down
      return clip;
    }();
    AnimatorState& state = arms.State("Smash", smash).Tag("Melee");
    if (shape.smashAssistant) state.behaviours.push_back(shape.smashAssistant);
    arms.Transition("Empty", "Smash").If("DoSmash").FixedDuration(0.05f);
    arms.Transition("Smash", "Empty").ExitTime(0.95f).FixedDuration(0.1f);
  }

  for (const GunPoseGroup& g : shape.guns) {
    const std::string aim = std::string("Aim") + g.name, shoot = std::string("Shoot") + g.name;
    const bool carried = g.carried && shape.carryHeldBy;
    const std::string carry = std::string("Carry") + g.name;
    arms.State(aim, SharedHumanoidClip(aim));
    arms.State(shoot, SharedHumanoidClip(shoot))
        .SpeedParameter("ShootSpeed")
        .behaviours.push_back(shape.shootingAssistant);
    if (carried) arms.State(carry, SharedHumanoidClip(carry));
    auto toOtherGuns = [&](const std::string& from) {
      // Each foreign kind gets a transition of its own, since the conditions on one transition
      // must hold together. For the Pistol group that makes 8 of the 11 values from -1 to 9.
      for (int other = static_cast<int>(R::None); other <= static_cast<int>(R::FireEyes); ++other)
        if (std::find(g.kinds.begin(), g.kinds.end(), static_cast<R>(other)) == g.kinds.end())
          arms.Transition(from, "Empty").Equals("RangedWeaponType", static_cast<float>(other)).FixedDuration(0.1f);
    };
    for (R kind : g.kinds) {
      arms.Transition("Empty", aim)
          .If("Strafe")
          .Equals("RangedWeaponType", static_cast<float>(kind))
          .FixedDuration(0.1f);
      if (carried)
        arms.Transition("Empty", carry)
            .IfNot("Strafe")
            .If(shape.carryHeldBy)
            .Equals("RangedWeaponType", static_cast<float>(kind))
            .FixedDuration(0.2f);
    }
    // The shooting state is entered only from the aim, so a carried gun is raised before it fires.
    arms.Transition(aim, shoot).If("RangedWeaponShoot").FixedDuration(0.05f);
    arms.Transition(shoot, aim).IfNot(shape.shootingHeldBy).ExitTime(0.95f).FixedDuration(0.05f);
    for (const std::string& from : {aim, shoot}) {
      // Lowered from the aim, a carried gun goes back to its carry.
      if (carried) arms.Transition(from, carry).IfNot("Strafe").If(shape.carryHeldBy).FixedDuration(0.2f);
      // This condition also holds when a carried gun should return to its carry, so that
      // transition is added ahead of this one.
      arms.Transition(from, "Empty").IfNot("Strafe").FixedDuration(0.15f);
      toOtherGuns(from);
    }
    if (carried) {
      toOtherGuns(carry);
      arms.Transition(carry, aim).If("Strafe").FixedDuration(0.1f);
      arms.Transition(carry, "Empty").IfNot(shape.carryHeldBy).FixedDuration(0.15f);
    }
  }
}

}  // namespace bay
