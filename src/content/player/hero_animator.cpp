#include "content/player/hero_animator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/controller/attack_assistants.h"
#include "combat/weapons/weapon_kinds.h"
#include "content/art/arms_layer.h"
#include "content/art/clips.h"
#include "content/sound/sound_library.h"
#include "platform/core/log.h"
#include "player/motor/animation_controller.h"
#include "runtime/sound/play_sound_on_animation.h"

namespace bay {

namespace {
std::shared_ptr<const ClipData> Clip(const char* name) {
  auto clip = SharedHumanoidClip(name);
  if (!clip) Log::Error("Hero animator: no clip named {}", name);
  return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> BuildHeroAnimator() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Hero";
  c->Float("Forward").Float("Turn").Bool("Crouch").Bool("OnGround", true).Float("Jump").Float("JumpLeg");
  c->Bool("Strafe").Float("StrafeDir").Bool("Sprint").Trigger("Reset").Trigger("Die");
  c->Trigger("ClimbLow").Trigger("ClimbMedium").Trigger("ClimbHigh").Bool("DoMelee").Int("MeleeStartRandomInt");
  c->Int("Melee", -2).Int("RangedWeaponType", -1).Bool("RangedWeaponShoot").Bool("RangedWeaponRecharge");
  c->Trigger("GetIn").Trigger("GetIn1").Trigger("GetOut").Trigger("GetOut1").Bool("JumpOut").Bool("ForceGet");
  c->Int("MeleeWeaponType").Bool("IsMoving").Float("MeleeWeaponAttackSpeed", 1).Trigger("StartInCar");
  c->Bool("DeadInCar").Int("VehicleType").Bool("CharacterLeftFromVehicle").Bool("NearWall").Bool("IsOnWater");
  c->Trigger("ShootRopeFly").Trigger("ShootRopeDrag").Bool("UseSuperheroLandings").Bool("Flying");
  c->Trigger("RopeFail").Bool("Gliding").Bool("IsFlying").Float("GroundedSpeedMultiplier", 1).Bool("DoSmash");
  c->Trigger("DoAbility").Float("ShootSpeed", 1).Int("PhoneState").Trigger("ClimbOver");
  c->Bool(std::string(AnimationController::CarryGunParameter));

  AnimatorLayer& base = c->Layer("Base").IkPass();
  base.State("Grounded", BlendTree::Simple1D("Forward", {{Clip("WalkBack"), -kHeroWalkForward},
                                                         {Clip("Idle"), 0},
                                                         {Clip("Walk"), kHeroWalkForward},
                                                         {Clip("Run"), kHeroRunForward},
                                                         {Clip("Sprint"), kHeroSprintForward}}))
      .SpeedParameter("GroundedSpeedMultiplier");
  base.State("Crouching", BlendTree::Simple1D("Forward", {{Clip("CrouchIdle"), 0}, {Clip("CrouchWalk"), 0.5f}}));
  base.State("Strafing", BlendTree::Freeform2D("StrafeDir", "Forward",
                                               {{Clip("AimPistol"), {0, 0}},
                                                {Clip("Walk"), {0, kHeroRunForward}},
                                                {Clip("WalkBack"), {0, -kHeroRunForward}},
                                                {Clip("StrafeRight"), {kHeroRunForward, 0}},
                                                {Clip("StrafeLeft"), {-kHeroRunForward, 0}}}));
  // Fists up (the punch held, no gun in hand) the stick still walks and runs him: a man he hits runs, and a hero
  // held to the aiming walk could never keep up with him between blows. Sprint puts the fists down by itself.
  base.State("Guard", BlendTree::Freeform2D("StrafeDir", "Forward",
                                            {{Clip("Idle"), {0, 0}},
                                             {Clip("Walk"), {0, kHeroWalkForward}},
                                             {Clip("Run"), {0, kHeroRunForward}},
                                             {Clip("WalkBack"), {0, -kHeroRunForward}},
                                             {Clip("GuardStepRight"), {kHeroRunForward, 0}},
                                             {Clip("GuardStepLeft"), {-kHeroRunForward, 0}}}));
  base.State("Airborne", BlendTree::Simple1D("Jump", {{Clip("Fall"), -3}, {Clip("Jump"), 3}}));
  base.State("Land", Clip("Land"));
  base.State("Gliding", Clip("Glide"));
  base.State("Vault", Clip("Vault"));
  base.State("Swimming", BlendTree::Simple1D("Forward", {{Clip("SwimIdle"), 0}, {Clip("Swim"), 0.5f}}));
  base.State("Death", Clip("Fall"));
  base.State("RopeDrag", Clip("Rope"));
  base.State("Fail", Clip("Land"));
  base.State("WallClimb", BlendTree::Freeform2D("StrafeDir", "Forward",
                                                {{Clip("Hang"), {0, 0}},
                                                 {Clip("Climb"), {0, kHeroRunForward}},
                                                 {Clip("ClimbDown"), {0, -kHeroRunForward}},
                                                 {Clip("ClimbRight"), {kHeroRunForward, 0}},
                                                 {Clip("ClimbLeft"), {-kHeroRunForward, 0}}}));
  base.State("ClimbOver", Clip("ClimbOver"));
  base.State("RopeFly", Clip("RopeSwing"));
  base.State("Flight", BlendTree::Simple1D("Forward", {{Clip("Hover"), 0}, {Clip("FlyCruise"), kHeroRunForward}}));
  base.State("FlySprint", Clip("Fly"));
  base.State("GetIn", Clip("GetIn"));
  base.State("Drive", Clip("Drive"));
  base.State("GetOut", Clip("GetOut"));
  base.State("Kick", Clip("Kick"));
  base.Default("Grounded");

  // Vaults run whole: nothing may cut in between their ClimbStart and ClimbEnd events.
  base.AnyTransition("Vault").If("ClimbLow").FixedDuration(0.1f).NoSelf();
  base.AnyTransition("Vault").If("ClimbMedium").FixedDuration(0.1f).NoSelf();
  base.Transition("Vault", "Grounded").ExitTime(0.95f).FixedDuration(0.15f);
  base.AnyTransition("Death").If("Die").FixedDuration(0.2f).NoSelf();
  base.Transition("Death", "Grounded").If("Reset").FixedDuration(0.2f);
  base.AnyTransition("GetOut").If("GetOut").FixedDuration(0.15f).NoSelf();
  // Boarding finds the hero standing, crouched, aiming, landing or still in the air from a step off a kerb; a boat
  // takes him from the water. Vaults are never cut short.
  for (const char* from : {"Grounded", "Crouching", "Strafing", "Guard", "Airborne", "Land", "Fail", "Kick", "Swimming"})
    base.Transition(from, "GetIn").If("GetIn").FixedDuration(0.15f);
  base.Transition("GetIn", "Drive").ExitTime(0.95f).FixedDuration(0.1f);
  base.Transition("GetOut", "Grounded").ExitTime(0.95f).FixedDuration(0.15f);
  // The motor hands him back to the keys at this share of the clip; with the stick held he walks off from there.
  base.Transition("GetOut", "Grounded").If("IsMoving").ExitTime(AnimationController::ExitTimeMultipler)
      .FixedDuration(0.1f);
  base.Transition("Drive", "GetOut").If("GetOut").FixedDuration(0.15f);
  // The super kick: from standing or moving, back once the leg is down.
  for (const char* from : {"Grounded", "Crouching", "Strafing", "Guard", "Land"})
    base.Transition(from, "Kick").If("DoAbility").FixedDuration(0.08f);
  base.Transition("Kick", "Grounded").ExitTime(0.9f).FixedDuration(0.12f);
  base.Transition("Kick", "Airborne").IfNot("OnGround").FixedDuration(0.1f);
  base.AnyTransition("Fail").If("RopeFail").FixedDuration(0.1f).NoSelf();
  base.Transition("Fail", "Grounded").ExitTime(0.9f).FixedDuration(0.15f);
  base.AnyTransition("RopeDrag").If("ShootRopeDrag").FixedDuration(0.1f).NoSelf();
  base.Transition("RopeDrag", "Airborne").IfNot("OnGround").FixedDuration(0.2f);
  base.Transition("RopeDrag", "Grounded").If("OnGround").ExitTime(0.9f).FixedDuration(0.2f);

  for (const char* from : {"Grounded", "Crouching", "Strafing", "Guard", "Airborne", "Gliding"})
    base.Transition(from, "Swimming").If("IsOnWater").FixedDuration(0.3f);

  // Super flight: hovering and cruising by the stick, lying flat at a sprint.
  for (const char* from :
       {"Grounded", "Crouching", "Strafing", "Guard", "Airborne", "Gliding", "Land", "WallClimb", "RopeFly", "Swimming"})
    base.Transition(from, "Flight").If("IsFlying").FixedDuration(0.3f);
  base.Transition("Flight", "FlySprint").If("Sprint").FixedDuration(0.25f);
  base.Transition("FlySprint", "Flight").IfNot("Sprint").FixedDuration(0.3f);
  // Set down on the street he runs on from the flight: the flying poses have no root motion, so a fade through the
  // fall would hold him stock-still for its length before the run took over.
  for (const char* from : {"Flight", "FlySprint"}) {
    base.Transition(from, "Grounded").IfNot("IsFlying").If("OnGround").FixedDuration(0.1f);
    base.Transition(from, "Airborne").IfNot("IsFlying").FixedDuration(0.3f);
  }

  // The rope: hanging on the line while it pulls the hero to the wall.
  base.AnyTransition("RopeFly").If("ShootRopeFly").FixedDuration(0.15f).NoSelf();
  base.Transition("RopeFly", "WallClimb").If("NearWall").FixedDuration(0.2f);
  base.Transition("RopeFly", "Grounded").IfNot("Flying").If("OnGround").FixedDuration(0.2f);
  base.Transition("RopeFly", "Airborne").IfNot("Flying").IfNot("OnGround").FixedDuration(0.25f);

  // Wall climbing: clinging in the air, over the top edge, dropping off at the ground or the wall's end.
  for (const char* from : {"Airborne", "Gliding", "Land"})
    base.Transition(from, "WallClimb").If("NearWall").IfNot("OnGround").FixedDuration(0.15f);
  base.Transition("WallClimb", "ClimbOver").If("ClimbOver").FixedDuration(0.05f);
  base.Transition("WallClimb", "Grounded").If("OnGround").FixedDuration(0.2f);
  base.Transition("WallClimb", "Airborne").IfNot("NearWall").FixedDuration(0.2f);
  base.Transition("ClimbOver", "Grounded").ExitTime(0.85f).If("OnGround").FixedDuration(0.15f);
  // Round an overhang the heave ends at the wall above it, and the climb goes on.
  base.Transition("ClimbOver", "WallClimb").ExitTime(0.85f).If("NearWall").IfNot("OnGround").FixedDuration(0.15f);
  base.Transition("ClimbOver", "Airborne").ExitTime(0.95f).IfNot("OnGround").FixedDuration(0.15f);
  // Swimming rides out a single false step at the depth threshold before it leaves.
  base.Transition("Swimming", "Grounded").IfNot("IsOnWater").If("OnGround").ExitTime(0.1f).FixedDuration(0.3f);
  base.Transition("Swimming", "Airborne").IfNot("IsOnWater").IfNot("OnGround").ExitTime(0.1f).FixedDuration(0.3f);

  for (const char* from : {"Grounded", "Crouching", "Strafing", "Guard"})
    base.Transition(from, "Airborne").IfNot("OnGround").FixedDuration(0.1f);
  base.Transition("Airborne", "Gliding").If("Gliding").FixedDuration(0.3f);
  base.Transition("Gliding", "Grounded").If("OnGround").FixedDuration(0.15f);
  base.Transition("Gliding", "Airborne").IfNot("Gliding").FixedDuration(0.3f);
  base.Transition("Airborne", "Land").If("OnGround").Less("Jump", -kHeroHardLandingSpeed).FixedDuration(0.05f);
  base.Transition("Airborne", "Grounded").If("OnGround").FixedDuration(0.1f);
  base.Transition("Land", "Grounded").ExitTime(0.6f).FixedDuration(0.15f);
  // The clip stands him still: with the stick held he walks out of it as soon as the knees have taken the blow.
  base.Transition("Land", "Grounded").If("IsMoving").ExitTime(kHeroLandingCutIn).FixedDuration(0.1f);
  base.Transition("Land", "Airborne").IfNot("OnGround").FixedDuration(0.1f);

  base.Transition("Grounded", "Crouching").If("Crouch").FixedDuration(0.2f);
  base.Transition("Crouching", "Grounded").IfNot("Crouch").FixedDuration(0.2f);
  // A gun in hand aims ("RangedWeaponType" names its kind); bare fists or a blade raise the guard.
  constexpr float kNoGun = static_cast<float>(RangedWeaponType::None) + 0.5f;
  base.Transition("Grounded", "Strafing").If("Strafe").Greater("RangedWeaponType", kNoGun).FixedDuration(0.15f);
  base.Transition("Grounded", "Guard").If("Strafe").Less("RangedWeaponType", kNoGun).FixedDuration(0.15f);
  base.Transition("Crouching", "Strafing").If("Strafe").IfNot("Crouch").Greater("RangedWeaponType", kNoGun)
      .FixedDuration(0.15f);
  base.Transition("Crouching", "Guard").If("Strafe").IfNot("Crouch").Less("RangedWeaponType", kNoGun)
      .FixedDuration(0.15f);
  base.Transition("Strafing", "Guard").Less("RangedWeaponType", kNoGun).FixedDuration(0.15f);
  base.Transition("Guard", "Strafing").Greater("RangedWeaponType", kNoGun).FixedDuration(0.15f);
  for (const char* from : {"Strafing", "Guard"}) base.Transition(from, "Grounded").IfNot("Strafe").FixedDuration(0.15f);
  BuildArmsLayer(*c, {.meleeAssistant = MakeBehaviour<MeleeHitAssistant>(),
                      .shootingAssistant = MakeBehaviour<ShootingAssistant>(),
                      .guns = AllGunPoses(),
                      .smash = true,
                      .meleeSpeedParameter = "MeleeWeaponAttackSpeed",
                      .carryHeldBy = AnimationController::CarryGunParameter.data()});
  // Layer 2: the phone held up to the face while it is out; the hub raises the layer's weight with it.
  AnimatorLayer& phone = c->Layer("Phone").Mask({"shoulder.R"}).Weight(0);
  phone.State("PhoneAway", std::shared_ptr<const ClipData>());
  phone.Default("PhoneAway");
  // Raising the phone wakes it with a short chime.
  phone.State("PhoneHeld", Clip("PhoneHold")).Behaviour<PlaySoundOnAnimation>(sounds::Clip("PhoneWake"));
  phone.Transition("PhoneAway", "PhoneHeld").Greater("PhoneState", 0.5f).FixedDuration(0.2f);
  phone.Transition("PhoneHeld", "PhoneAway").Less("PhoneState", 0.5f).FixedDuration(0.2f);
  return c;
}

}  // namespace bay
