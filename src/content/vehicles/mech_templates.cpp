/*
 * Builds the mech templates in code: two two-legged walkers made from one set of proportions, and
 * a four-legged spider. For each, a shared frame adds the rigid body, status, collision box, entry
 * points and animator. Then come the bone objects with their meshes, an animator controller with
 * generated clips, the guns, the outline and a pilot controller. Clips find bones by name, so the
 * names in the skeleton and in the keys must stay equal. Travel is keyed on the "Root" bone as
 * root motion. The gun template is cached and shared by the mechs, so the first mech built creates
 * it.
 */
#include "content/vehicles/mech_templates.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "combat/effects/laser_tracer.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/sound/sound_library.h"
#include "content/vehicles/vehicle_kit.h"
#include "content/weapons/weapon_templates.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "player/sensors/water_sensor.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/mech/mech_controller.h"
#include "vehicles/mech/mech_gun_controller.h"

namespace bay {

namespace {

using vehicle_kit::Child;
using Clip = std::shared_ptr<const ClipData>;

// The function's static keeps one material for the mech parts. It is plain white because the
// colours are set per shape with SetColor while the meshes are built.
std::shared_ptr<Material> Paint() {
  static auto m = Material::Create(Vec4(1), "Mech");
  return m;
}

// Adds a new renderer on each call, so call it once per object, after the builder holds the whole
// shape.
void Model(SceneObject& o, MeshBuilder& b) {
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.materials = {Paint()};
}

// ---- Clips ----

/// Keys of one bone: its rotations about x (pitch, degrees) and y (yaw) and its positions at the given times.
struct BoneKeys {
  // Must equal the name of a bone object under the mech, such as "Thigh.L" or "Hip.FR".
  std::string bone;
  // In seconds from the clip's start; both channels below share these times by index.
  std::vector<float> times;
  std::vector<Vec3> euler;     ///< Empty: no rotation channel.
  std::vector<Vec3> position;  ///< Empty: no position channel.
};

// Turns the bone keys into a clip with root motion taken from "Root". Each channel is read by the
// index of its time: a list shorter than `times` just ends early and an empty one makes no keys,
// while values beyond the last time are dropped.
Clip MakeClip(const std::string& name, float length, bool loop, const std::vector<BoneKeys>& bones) {
  auto clip = std::make_shared<ClipData>();
  clip->name = name;
  clip->length = length;
  clip->loop = loop;
  // Marks the "Root" track as the one that moves the mech, so its keys hold both the body's height
  // and the distance covered.
  clip->rootMotion = true;
  clip->rootBone = "Root";
  for (const BoneKeys& k : bones) {
    BoneTrack track;
    track.bone = k.bone;
    for (size_t i = 0; i < k.times.size(); ++i) {
      if (i < k.euler.size()) track.rotation.push_back({k.times[i], QuatFromEuler(k.euler[i])});
      if (i < k.position.size()) track.position.push_back({k.times[i], k.position[i]});
    }
    clip->bones.push_back(std::move(track));
  }
  // The root's track comes first: it carries the root motion.
  std::stable_partition(clip->bones.begin(), clip->bones.end(), [](const BoneTrack& t) { return t.bone == "Root"; });
  return clip;
}

/// Evenly spaced times over a clip.
std::vector<float> Times(float length, int keys) {
  // Both ends are included, so Times(1.4, 5) gives 0, 0.35, 0.7, 1.05 and 1.4. It needs at least
  // two keys, since it divides by keys - 1.
  std::vector<float> t;
  for (int i = 0; i < keys; ++i) t.push_back(length * float(i) / float(keys - 1));
  return t;
}

/// Root keys: positions in the mech's own axes and yaw in degrees.
BoneKeys RootKeys(const std::vector<float>& times, const std::vector<Vec3>& at, const std::vector<float>& yaw) {
  // `at` and `yaw` should each have one entry per time, because MakeClip pairs them by index.
  BoneKeys k{"Root", times, {}, at};
  for (float y : yaw) k.euler.push_back(Vec3(0, y, 0));
  return k;
}

// Keys rotation about x only, with no position, so the clip carries no bone offset for the leg
// joints.
BoneKeys Pitch(const std::string& bone, const std::vector<float>& times, const std::vector<float>& degrees) {
  BoneKeys k{bone, times, {}, {}};
  for (float d : degrees) k.euler.push_back(Vec3(d, 0, 0));
  return k;
}

// ---- The two-legged walkers ----

/// The proportions of a walker; the Bigfoot is the heavier one.
struct Biped {
  // Also becomes the template's name, the mech's carName and the start of its animator
  // controller's name.
  const char* name;
  const char* shown;  ///< The name the player reads.
  VehicleList model;
  // `hipWidth` is half the distance between the legs, as the thighs sit at plus and minus this x.
  // `legLength` is one segment, thigh or shin, so the whole leg is twice as long.
  float hipWidth, legLength, hullWidth, hullHeight, hullDepth;
  palette::Srgb hull, trim;
  // `walkSpeed` is in metres per second and sets the stride of the walk clip; the mech's MaxSpeed
  // is set apart from it in Frame.
  float mass, health, walkSpeed;
  // Picks the pilot controller with side and back turn sounds. The quarter-turn states are in the
  // animator of both walkers either way.
  bool sideTurns;
};

// Height of the Root bone that puts the soles at y = 0: 0.2 from Root down to the hips, two leg
// segments, and 0.28 of foot. For the walker's 1.15 segments this is 2.78. The skeleton uses the
// same 0.2 and 0.28, so change them together.
float StandHeight(const Biped& m) { return 0.2f + 2 * m.legLength + 0.28f; }

/// Leg pitches of a crouch: thigh forward, shin back twice as far, foot level again.
struct LegPose {
  float thigh, shin, foot;
};
// The three pitches add up because each bone hangs from the one above: -45 + 90 - 45 = 0 keeps the
// sole level. The walking poses and the turn's lift keep the same zero sum.
constexpr LegPose kStand{0, 0, 0}, kCrouch{-45, 90, -45};

// Splits whole-leg poses into one pitch track per joint, six tracks in all. Each pose list needs
// as many entries as `times`; with fewer, that leg stops being keyed before the clip ends.
std::vector<BoneKeys> Legs(const std::vector<float>& times, const std::vector<LegPose>& left,
                           const std::vector<LegPose>& right) {
  std::vector<BoneKeys> out;
  for (int side = 0; side < 2; ++side) {
    const auto& poses = side == 0 ? left : right;
    const char* s = side == 0 ? ".L" : ".R";
    std::vector<float> t, n, f;
    for (const LegPose& p : poses) {
      t.push_back(p.thigh);
      n.push_back(p.shin);
      f.push_back(p.foot);
    }
    // These names must match the objects made in BipedSkeleton, including the side suffix.
    out.push_back(Pitch(std::string("Thigh") + s, times, t));
    out.push_back(Pitch(std::string("Shin") + s, times, n));
    out.push_back(Pitch(std::string("Foot") + s, times, f));
  }
  return out;
}

// Appends a track, usually the root's. Its place at the end does no harm, as MakeClip moves "Root"
// to the front.
std::vector<BoneKeys> With(std::vector<BoneKeys> a, BoneKeys b) {
  a.push_back(std::move(b));
  return a;
}

/// The clips every mech's legs play.
struct LegClips {
  // Filled by position from both controller builders. The members share one type, so a swapped
  // pair would still compile and play the wrong move.
  Clip crouched, standUp, idle, walk, back, turnRight, turnLeft, sitDown;
};

/// A mech's legs: crouched until "Up" stands it up, then walking and turning on a 2D blend of "Turn" and "Forward"
/// until "Down" sits it down again. `moreStates` and `moreTransitions` add a kind's own moves after the common ones.
std::shared_ptr<AnimatorController> MechLegs(std::string name, const LegClips& legs,
                                             const std::function<void(AnimatorLayer&)>& moreStates,
                                             const std::function<void(AnimatorLayer&)>& moreTransitions) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  // The turn triggers and "MakeShoot" are declared for each kind, though the spider adds no states
  // that use them.
  c->Float("Forward").Float("Turn").Trigger("Up").Trigger("Down").Trigger("Right90").Trigger("Left90");
  c->Trigger("Turn180").Bool("MakeShoot");
  auto& base = c->Layer("Base");
  base.State("Crouched", legs.crouched);
  base.State("StandUp", legs.standUp);
  // Points of the blend are (Turn, Forward): (0, 0) is idle, (0, 1) the full walk and (1, 0) the
  // full right turn. Values in between mix the clips and, with them, their root motion.
  base.State("Locomotion", BlendTree::Freeform2D("Turn", "Forward",
                                                 {{legs.idle, {0, 0}},
                                                  {legs.walk, {0, 1}},
                                                  {legs.back, {0, -1}},
                                                  {legs.turnRight, {1, 0}},
                                                  {legs.turnLeft, {-1, 0}}}));
  // The extra states are added before `moreTransitions` runs, because its transitions refer to
  // them by name.
  moreStates(base);
  base.State("SitDown", legs.sitDown);
  base.Default("Crouched");
  base.Transition("Crouched", "StandUp").If("Up").FixedDuration(0.1f);
  base.Transition("StandUp", "Locomotion").ExitTime(1).FixedDuration(0.15f);
  moreTransitions(base);
  // "Down" works from whatever state is playing, a turn or firing included. NoSelf keeps a second
  // "Down" from restarting the sit-down that is already under way.
  base.AnyTransition("SitDown").If("Down").FixedDuration(0.3f).NoSelf();
  base.Transition("SitDown", "Crouched").ExitTime(1).FixedDuration(0.1f);
  return c;
}

// Makes the clips of a walker from its proportions, so a change of leg length or speed carries
// through to height, crouch and stride.
std::shared_ptr<AnimatorController> BipedController(const Biped& m) {
  const float h = StandHeight(m);
  // How far Root sinks in the crouch. With thigh and shin both at 45 degrees to the vertical, each
  // covers cos 45 of its length: for 1.15 segments the dip is 2.3 * 0.293, about 0.67, so Root
  // goes from 2.78 to 2.11 and the feet stay on the ground.
  const float dip = 2 * m.legLength * (1 - std::cos(45 * kDeg2Rad));
  const Vec3 up(0, h, 0), down(0, h - dip, 0);
  const std::vector<LegPose> stand1{kStand}, crouch1{kCrouch};
  // A step: the leading leg swings out (thigh forward, knee bent) while the other pushes back.
  const LegPose fwd{-28, 30, -2}, mid{-8, 35, -27}, back{22, 6, -28}, pass{0, 10, -10};
  // The right leg plays the left leg's poses one key later, a quarter of the cycle or 0.35 s. Each
  // list ends on the pose it starts with, so the loop has no jump.
  const std::vector<LegPose> gaitL{pass, fwd, mid, back, pass}, gaitR{back, pass, fwd, mid, back};

  const float walkCycle = 1.4f;
  // Distance covered in one loop, which ties the root motion to the walking speed: 2.0 * 1.4 = 2.8
  // m for the walker and 1.6 * 1.4 = 2.24 m for the Bigfoot.
  const float stride = m.walkSpeed * walkCycle;
  auto walkTimes = Times(walkCycle, 5);
  Clip idle = MakeClip("Idle", 2, true,
                       With(Legs({0, 2}, {kStand, kStand}, {kStand, kStand}),
                            RootKeys(Times(2, 3), {up, up - Vec3(0, 0.04f, 0), up}, {0, 0, 0})));
  // Mechs face -z: walking ahead moves the root towards -z.
  auto walkRoot = [&](float sign) {
    // The root advances a quarter of the stride per key and dips 0.09 m on the odd keys, which
    // gives the body its bob. For the walker at full stride z runs 0, -0.7, -1.4, -2.1, -2.8.
    std::vector<Vec3> at;
    for (int i = 0; i < 5; ++i)
      at.push_back(Vec3(0, h - (i % 2 ? 0.09f : 0.0f), -sign * stride * float(i) / 4));
    return RootKeys(walkTimes, at, {0, 0, 0, 0, 0});
  };
  Clip walk = MakeClip("Walk", walkCycle, true, With(Legs(walkTimes, gaitL, gaitR), walkRoot(1)));
  // Walking back swaps the gaits of the two legs and moves the root towards +z over half the
  // stride, so it goes at half the walking speed.
  Clip backWalk = MakeClip("WalkBack", walkCycle, true, With(Legs(walkTimes, gaitR, gaitL), walkRoot(-0.5f)));
  // Spreads the turn evenly over five keys while the left foot lifts at the second key and the
  // right foot at the fourth. Root stays at standing height and gains no distance, so the mech
  // turns on the spot.
  auto turnClip = [&](const char* name, float degrees, float length, bool loop) {
    const LegPose lift{-12, 24, -12};
    auto times = Times(length, 5);
    std::vector<float> yaw;
    for (int i = 0; i < 5; ++i) yaw.push_back(degrees * float(i) / 4);
    return MakeClip(name, length, loop,
                    With(Legs(times, {kStand, lift, kStand, kStand, kStand}, {kStand, kStand, kStand, lift, kStand}),
                         RootKeys(times, {up, up, up, up, up}, yaw)));
  };
  // The looping turns feed the blend tree and set its full turning rate: 40 degrees in 1.4 s,
  // about 29 degrees a second.
  Clip turnR = turnClip("TurnRight", 40, walkCycle, true), turnL = turnClip("TurnLeft", -40, walkCycle, true);
  Clip right90 = turnClip("Right90", 90, 1.6f, false), left90 = turnClip("Left90", -90, 1.6f, false);
  // The keys are 45 degrees apart. With only a start and an end key, half a turn would have no
  // shorter way round and the rotation could go either way.
  Clip turn180 = turnClip("Turn180", 180, 2.6f, false);
  // Starts from the crouched height and ends at the standing one, matching the poses of the clips
  // before and after it, so the short cross-fades have no height to make up.
  Clip standUp = MakeClip("StandUp", 1.5f, false,
                          With(Legs({0, 1.5f}, {kCrouch, kStand}, {kCrouch, kStand}),
                               RootKeys({0, 1.5f}, {down, up}, {0, 0})));
  Clip sitDown = MakeClip("SitDown", 1.5f, false,
                          With(Legs({0, 1.5f}, {kStand, kCrouch}, {kStand, kCrouch}),
                               RootKeys({0, 1.5f}, {up, down}, {0, 0})));
  Clip crouched = MakeClip("Crouched", 1, true,
                           With(Legs({0, 1}, {kCrouch, kCrouch}, {kCrouch, kCrouch}),
                                RootKeys({0, 1}, {down, down}, {0, 0})));
  auto fireTimes = Times(0.3f, 3);
  // The legs need just two keys as they hold still, while root and arms have a third in the middle
  // for the kick. Tracks of one clip may have different times.
  std::vector<BoneKeys> fireKeys = Legs({0, 0.3f}, {kStand, kStand}, {kStand, kStand});
  // The kick moves the hull 0.06 m towards +z, which is backwards for a mech facing -z, and
  // returns it. The loop therefore adds no travel however long the firing lasts.
  fireKeys.push_back(RootKeys(fireTimes, {up, up + Vec3(0, -0.03f, 0.06f), up}, {0, 0, 0}));
  for (const char* arm : {"Arm.L", "Arm.R"})
    fireKeys.push_back(BoneKeys{arm, fireTimes, {Vec3(0), Vec3(-6, 0, 0), Vec3(0)}, {}});
  Clip fire = MakeClip("Fire", 0.3f, true, fireKeys);

  // The walkers also turn on the spot by quarters and play a recoil while they fire.
  const LegClips legs{crouched, standUp, idle, walk, backWalk, turnR, turnL, sitDown};
  return MechLegs(
      std::string(m.name) + "Legs", legs,
      [&](AnimatorLayer& base) {
        base.State("Right90", right90);
        base.State("Left90", left90);
        base.State("Turn180", turn180);
        base.State("Fire", fire);
      },
      [](AnimatorLayer& base) {
        // The trigger and the state share a name, so one string serves for both. ExitTime(1) plays
        // the whole clip before locomotion resumes, which is what completes the 90 or 180 degrees.
        for (const char* turn : {"Right90", "Left90", "Turn180"}) {
          base.Transition("Locomotion", turn).If(turn).FixedDuration(0.15f);
          base.Transition(turn, "Locomotion").ExitTime(1).FixedDuration(0.15f);
        }
        // "MakeShoot" is a bool and not a trigger: the recoil loops while it is set and ends when
        // it clears. It starts from locomotion only, so a quarter turn is finished first.
        base.Transition("Locomotion", "Fire").If("MakeShoot").FixedDuration(0.1f);
        base.Transition("Fire", "Locomotion").IfNot("MakeShoot").FixedDuration(0.15f);
      });
}

/// The legs of a walker as bone objects with their segments; the root bone holds the hull.
SceneObject& BipedSkeleton(SceneObject& root, const Biped& m) {
  // Placed at about the crouched height, since 0.29 is close to 1 - cos 45: for the walker 2.78 -
  // 0.67 = 2.11. The clips key Root's position from there on.
  SceneObject& pelvis = Child(root, "Root", Vec3(0, StandHeight(m) - 2 * m.legLength * 0.29f, 0));
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -m.hipWidth : m.hipWidth;
    const char* s = side == 0 ? ".L" : ".R";
    // The -0.2 is the hip drop counted in StandHeight. Each joint is a child of the one above and
    // sits one segment length below it, so the pitches add up down the leg.
    SceneObject& thigh = Child(pelvis, std::string("Thigh") + s, Vec3(x, -0.2f, 0));
    MeshBuilder tb("Thigh");
    tb.SetColor(m.trim);
    tb.Sphere(0.32f, 10, 8);
    tb.SetColor(m.hull);
    tb.BevelBox({Vec3(0, -m.legLength * 0.5f, 0)}, Vec3(0.42f, m.legLength, 0.5f), 0.1f);
    Model(thigh, tb);
    SceneObject& shin = Child(thigh, std::string("Shin") + s, Vec3(0, -m.legLength, 0));
    MeshBuilder sb("Shin");
    sb.SetColor(m.trim);
    sb.Sphere(0.28f, 10, 8);
    sb.SetColor(m.hull);
    sb.TaperBox({Vec3(0, -m.legLength, 0.05f)}, Vec2(0.36f, 0.44f), Vec2(0.5f, 0.6f), m.legLength * 0.9f, Vec2(0, 0));
    sb.SetColor(palette::kCharcoal);
    sb.Cylinder({Vec3(0, -m.legLength * 0.3f, 0.33f)}, 0.08f, 0.08f, m.legLength * 0.55f, 6);  // piston
    Model(shin, sb);
    SceneObject& foot = Child(shin, std::string("Foot") + s, Vec3(0, -m.legLength, 0));
    MeshBuilder fb("Foot");
    fb.SetColor(palette::kCharcoal);
    // The box reaches from the ankle down to -0.28, the foot height that StandHeight counts, and
    // is shifted towards -z so that the toes point ahead.
    fb.BevelBox({Vec3(0, -0.14f, -0.2f)}, Vec3(0.7f, 0.28f, 1.25f), 0.08f);
    Model(foot, fb);
  }
  // The hull: a cockpit block with a canopy facing -z, armour plates and the guns' arms.
  MeshBuilder hb("Hull");
  hb.SetColor(m.hull);
  hb.BevelBox({Vec3(0, m.hullHeight * 0.5f, 0)}, Vec3(m.hullWidth, m.hullHeight, m.hullDepth), 0.18f);
  hb.SetColor(m.trim);
  hb.Box({Vec3(0, m.hullHeight * 0.62f, -m.hullDepth * 0.5f - 0.02f)},
         Vec3(m.hullWidth * 0.7f, m.hullHeight * 0.32f, 0.06f));  // canopy
  hb.SetColor(palette::kCharcoal);
  hb.Box({Vec3(0, -0.05f, 0)}, Vec3(m.hipWidth * 2 + 0.2f, 0.3f, 0.6f));  // hip bar
  Model(pelvis, hb);
  for (int side = 0; side < 2; ++side) {
    const float x = (side == 0 ? -1 : 1) * (m.hullWidth * 0.5f + 0.3f);
    // A child of the pelvis, so it follows the hull's motion. The "Fire" clip turns the arms by
    // these names.
    SceneObject& arm = Child(pelvis, side == 0 ? "Arm.L" : "Arm.R", Vec3(x, m.hullHeight * 0.45f, 0));
    MeshBuilder ab("Arm");
    ab.SetColor(m.trim);
    ab.BevelBox(Vec3(0.5f, 0.55f, 1.0f), 0.1f);
    ab.SetColor(palette::kCharcoal);
    // Starts at z = -0.45 and is 1.1 long, so it ends at -1.55. The blue tip follows up to -1.6,
    // where the muzzle point sits.
    ab.Cylinder({Vec3(0, 0, -0.45f), QuatFromEuler(Vec3(-90, 0, 0))}, 0.12f, 0.1f, 1.1f, 8);  // laser barrel along -z
    ab.SetColor(palette::kPaintSkyBlue);
    ab.Cylinder({Vec3(0, 0, -1.56f), QuatFromEuler(Vec3(-90, 0, 0))}, 0.07f, 0.07f, 0.04f, 8);
    Model(arm, ab);
    // Turned half round, so that the point's +z looks along the mech's front, which is -z.
    Child(arm, side == 0 ? "LasergunPoint1" : "LasergunPoint2", Vec3(0, 0, -1.6f))
        .transform.SetLocalRotation(QuatFromEuler(Vec3(0, 180, 0)));
  }
  // The missile pod on the right shoulder.
  SceneObject& pod = Child(pelvis, "MissilePod", Vec3(m.hullWidth * 0.28f, m.hullHeight + 0.22f, 0.1f));
  MeshBuilder pb("MissilePod");
  pb.SetColor(palette::kOliveDark);
  pb.BevelBox(Vec3(0.8f, 0.45f, 1.1f), 0.08f);
  pb.SetColor(palette::kPaintRed);
  for (float px : {-0.2f, 0.2f}) {
    pb.Box({Vec3(px, 0, -0.56f)}, Vec3(0.22f, 0.22f, 0.02f));
  }
  Model(pod, pb);
  // In front of the pod's face at z = -0.55, and turned like the laser muzzles because the missile
  // is modelled with its nose towards +z.
  Child(pod, "LauncherPoint1", Vec3(0, 0, -0.7f)).transform.SetLocalRotation(QuatFromEuler(Vec3(0, 180, 0)));
  return pelvis;
}

// ---- Shared parts ----

/// A homing missile: off until its first way point, then chased along a set path; bursts on contact.
SceneObject& HomingMissile(const content::WeaponTemplates* weapons) {
  SceneObject& o = SceneObject::CreateTemplate("HomingMissile");
  o.layer = layers::kSmallDynamic;
  MeshBuilder b("HomingMissile");
  b.SetColor(palette::kPaintWhite);
  // The body runs from z = -0.25 to 0.25 and the nose cone goes on from there, so the missile
  // points along its own +z.
  b.Cylinder({{0, 0, -0.25f}, QuatFromEuler({90, 0, 0})}, 0.07f, 0.07f, 0.5f, 8);
  b.SetColor(palette::kPaintRed);
  b.Cone({{0, 0, 0.25f}, QuatFromEuler({90, 0, 0})}, 0.07f, 0.18f, 8);
  Model(o, b);
  auto& sphere = o.Add<SphereCollider>(0.15f);
  // Off at launch, which keeps the missile from touching the mech that fires it.
  sphere.SetEnabled(false);
  auto& body = o.Add<Rigidbody>(2.0f);
  body.SetUseGravity(false);
  // At 45 m/s the missile covers 0.9 m in 0.02 s, six times its collider's radius, so checks at
  // separate positions could pass through a thin wall.
  body.SetDetection(CollisionDetection::Continuous);
  auto& missile = o.Add<HomingProjectile>();
  missile.Speed = 45;
  missile.FirstPoint = Vec3(0, 1.5f, 4);
  missile.ExplosionRange = 7;
  missile.ExplosionDamage = 140;
  missile.ProjectileDamage = 60;
  // Borrows the explosion of the common rocket. Without weapons, or with a rocket of another
  // projectile type, the prefab keeps its default.
  if (weapons && weapons->rocket)
    if (auto* rocket = weapons->rocket->Get<BallisticProjectile>()) missile.ExplosionPrefab = rocket->ExplosionPrefab;
  SceneObject& trail = SceneObject::CreateTemplate("Trail", &o);
  trail.layer = layers::kEffects;
  auto& tr = trail.Add<TrailRenderer>();
  tr.time = 0.7f;
  tr.startWidth = 0.2f;
  tr.startColor = {0.9f, 0.9f, 0.9f, 0.7f};
  // The missile keeps a reference to its own child, so the trail must stay part of this template.
  missile.Trail = &trail;
  return o;
}

// Returns the gun set that the mechs share. While the cached one lives, `weapons` is ignored: the
// missile keeps the explosion given by the first call.
SceneObject& Guns(const content::WeaponTemplates* weapons) {
  // Shared by the three mechs of one scene; a new scene builds its own.
  static Ref<SceneObject> made;
  if (made) return *made;
  SceneObject& g = SceneObject::CreateTemplate("MechGuns");
  auto& guns = g.Add<MechGunController>();
  guns.LimitedShotDirections = true;
  AudioSource& gunAudio = g.Add<AudioSource>();
  gunAudio.mixerGroup = kWorldSoundGroup;
  FollowGameSounds(gunAudio);
  guns.audioSource = gunAudio;
  SceneObject& beam = content::BuildBeamTemplate("MechLaserBeam", {.startWidth = 0.12f,
                                                                   .endWidth = 0.06f,
                                                                   .startColor = Vec4(0.4f, 0.95f, 1, 1),
                                                                   .endColor = Vec4(0.4f, 0.95f, 1, 1)});
  // With 22 damage and 0.18 s between shots, one gun deals at most about 122 damage a second.
  auto& gun = content::BuildVehicleGun(
      "MechLaser", {.damage = 22, .attackDelay = 0.18f, .reach = 160, .scatter = 0.4f, .shotSound = "ShotSniper"});
  SceneObject& laser = gun.Owner();
  gun.ShotSfx = ShotSFXType::Laser;
  auto& tracer = laser.Add<LaserTracer>();
  tracer.LaserPrefab = beam;
  // Shorter than the 0.18 s between shots, so a beam is gone before the same gun draws its next
  // one.
  tracer.LifeTime = 0.12f;
  tracer.LaserScatter = 0.05f;
  guns.RangedWeaponPrefab = laser;
  // One missile at a time, with 1.5 s to recharge, the same as the delay between attacks.
  const content::LauncherShape podShape{.damage = 60, .attackDelay = 1.5f, .reach = 250,
                                        .capacity = 1, .rechargeDelay = 1.5f};
  auto& pod = content::BuildVehicleLauncher("MechLauncher", podShape);
  SceneObject& launcher = pod.Owner();
  pod.SoundAttack = sounds::Clip("ShotLauncher");
  pod.Projectile = HomingMissile(weapons);
  guns.LauncherPrefab = launcher;
  // Stored only once the set is complete, with both prefabs linked.
  made = g;
  return g;
}

/// Root, body, status, detection box, water sensor, entry points and animator of every mech.
DrivableMech& Frame(SceneObject& root, float mass, float health, const Vec3& boxSize, const Vec3& boxCentre,
                    float side) {
  // Leaves the parts that differ by kind to the caller: bones, animator controller, gun points,
  // gun set, outline and pilot controller. `side` is the distance from the middle at which people
  // get in and out.
  root.layer = layers::kBigDynamic;
  auto& body = root.Add<Rigidbody>(mass);
  body.SetDrag(0.5f);
  body.SetAngularDrag(4);
  body.SetInterpolate(true);
  auto& mech = root.Add<DrivableMech>();
  mech.carName = root.Name();
  mech.MaxSpeed = 12;
  mech.DamagingFromCollision = false;
  mech.ExitLeftMinDistance = mech.ExitRightMinDistance = side;
  // Puts the limit at 45% of the box's height above its bottom, measured from the root's origin.
  // The walker's box is 4.28 high and starts at 0, giving 1.93. The spider's is 1.9 high and
  // starts at -1, giving -0.145, which is 0.855 above its feet.
  mech.MaxAcceptableWaterHigh = boxSize.y * 0.45f + boxCentre.y - boxSize.y * 0.5f;
  SceneObject& hull = Child(root, "Body");
  auto& box = hull.Add<BoxCollider>(boxSize, boxCentre);
  // Minimum takes the lower friction of the two surfaces, so contacts stay at 0.1 or less and the
  // box slides along walls and ground instead of holding back the root motion.
  box.SetMaterial({0.1f, 0.1f, 0, FrictionCombine::Minimum});
  auto& status = hull.Add<VehicleStatus>();
  status.Health.Max = status.Health.Current = health;
  status.MainCollider = box;
  // The pilot sits sealed in the cockpit: shots at a mech wear down the machine, never him.
  status.IsArmored = true;
  mech.vehStatus = status;
  SceneObject& source = Child(root, "VehicleSource");
  // Reaches 0.6 m past the hull on each side, so that someone standing beside the mech is inside
  // it.
  auto& trigger = source.Add<BoxCollider>(boxSize + Vec3(1.2f, 0.2f, 1.2f), boxCentre);
  trigger.SetTrigger(true);
  auto& vs = source.Add<VehicleSource>();
  vs.sourceCollider = trigger;
  mech.vehicleSource = vs;
  mech.WaterSensor = source.Add<WaterSensor>();
  // The bottom of the box in the root's axes: 0 for the walkers and -1 for the spider. The markers
  // for people on foot are placed at this height.
  const float ground = boxCentre.y - boxSize.y * 0.5f;
  auto marker = [&](const char* name, const Vec3& at) -> SceneObject& { return Child(root, name, at); };
  // At 35% of the box's height, below its middle, which makes the tall body harder to tip over.
  mech.VehiclePoints.CenterOfMass = marker("CenterOfMass", Vec3(0, ground + boxSize.y * 0.35f, 0));
  mech.VehiclePoints.DriverPosition = marker("DriverPosition", Vec3(0, boxCentre.y, 0));
  mech.VehiclePoints.TrafficDriverPosition = mech.VehiclePoints.DriverPosition;
  mech.VehiclePoints.EnterFromPositions = {
      marker("EnterFirst", Vec3(side, ground, 0)),          marker("EnterSecond", Vec3(-side, ground, 0)),
      marker("ForcedOut", Vec3(side + 0.4f, ground, 0)),    marker("DragOut", Vec3(side + 0.3f, ground, 0.4f)),
      marker("Corpse", Vec3(side + 0.6f, ground, -0.3f)),
  };
  auto& animator = root.Add<Animator>();
  // Lets the "Root" track of the clips carry the mech. The controller asset is set later by the
  // caller, as it depends on the kind.
  animator.applyRootMotion = true;
  auto& legs = root.Add<MechAnimationController>();
  legs.animator = animator;
  legs.drivableMech = mech;
  mech.AnimationController = legs;
  return mech;
}

// Makes the pilot's controller as a template of its own and links it to the mech. It returns the
// concrete type, so the caller can set fields that only this kind has.
template <class Controller>
Controller& MakeController(DrivableMech& mech, const char* name, const char* cameraSet) {
  SceneObject& c = SceneObject::CreateTemplate(name);
  auto& pilot = c.Add<Controller>();
  pilot.CameraModeType = 0;  // the orbiting third-person view: the guns fire where it looks
  pilot.ConfigName = cameraSet;
  // Leaves out the layer that Frame gives the mech, so its own hull and other large vehicles are
  // not taken for ground.
  pilot.GroundMask = int32_t(layers::kGroundMask & ~layers::Mask({layers::kBigDynamic}));
  pilot.FootStepsClip = sounds::Clip("Metal");
  pilot.IdleClip = sounds::Clip("EngineTank");
  pilot.StadUp = pilot.SitDown = sounds::Clip("HitMetal");
  auto& engine = c.Add<AudioSource>();
  engine.spatialBlend = 0.6f;
  engine.mixerGroup = kWorldSoundGroup;
  engine.minDistance = 5;
  engine.maxDistance = 120;
  FollowGameSounds(engine);
  pilot.EngineAudioSource = engine;
  mech.VehicleControllerPrefab = c;
  return pilot;
}

// Needs carName, so it must run after Frame. `size` is the collision box, which keeps the outline
// in step with the hull.
void Specific(DrivableMech& mech, VehicleList model, const Vec3& size) {
  SceneObject& s = SceneObject::CreateTemplate(mech.carName + "Specific");
  auto& specific = s.Add<VehicleSpecific>();
  vehicle_kit::SetOutline(specific, model, size, vehicle_kit::kArrowOverRoof);
  mech.VehicleSpecificPrefab = specific;
}

// The order matters: Frame adds the animator that receives the clips, and the skeleton must exist
// before the gun points are looked up by name.
SceneObject& BuildBiped(const Biped& m, const content::WeaponTemplates* weapons) {
  SceneObject& root = SceneObject::CreateTemplate(m.name);
  // Total height up to the hull's top, since the hull stands on the Root bone: 2.78 + 1.5 = 4.28
  // for the walker.
  const float h = StandHeight(m) + m.hullHeight;
  // The extra metre of width takes in most of the arms beside the hull; the depth never falls
  // below 1.3, just over the 1.25 length of the feet.
  const Vec3 box(m.hullWidth + 1.0f, h, std::max(m.hullDepth, 1.3f));
  DrivableMech& mech = Frame(root, m.mass, m.health, box, Vec3(0, h * 0.5f, 0), m.hullWidth * 0.5f + 1.6f);
  mech.shownName = m.shown;
  BipedSkeleton(root, m);
  root.Get<Animator>()->SetController(BipedController(m));
  mech.LasergunPoint1 = root.FindDeep("LasergunPoint1");
  mech.LasergunPoint2 = root.FindDeep("LasergunPoint2");
  mech.LauncherPoint1 = root.FindDeep("LauncherPoint1");
  mech.GunControllerPrefab = Guns(weapons);
  Specific(mech, m.model, box);
  if (m.sideTurns) {
    auto& pilot = MakeController<MechBigfootController>(mech, "BigfootController", "BigFoot");
    pilot.toSideRotation = pilot.toBackRotation = sounds::Clip("HitMetal");
  } else {
    MakeController<MechController>(mech, "WalkerController", "BigFoot");
  }
  return root;
}

// ---- The spider ----

constexpr float kSpiderLift = 1.0f;  ///< The body's origin above the feet, so its ground ray starts clear (m).

// Same state machine as the walkers but with no extra moves. Heights here are relative to the
// root's origin, which lies kSpiderLift above the feet.
std::shared_ptr<AnimatorController> SpiderController() {
  // With the body at 0.2 the feet, modelled 1.2 below it, are at -1.0, which is exactly the ground
  // at -kSpiderLift.
  const Vec3 up(0, 0.2f, 0), down(0, -0.25f, 0);
  const char* hips[] = {"Hip.FL", "Hip.FR", "Hip.BL", "Hip.BR"};
  // `yaw` holds a row per hip in the order of `hips`, and `pitch` is shared by the four. Both are
  // indexed without a check, so each row and `pitch` need at least as many values as `times`.
  auto legsAt = [&](const std::vector<float>& times, const std::vector<std::vector<float>>& yaw,
                    const std::vector<float>& pitch) {
    std::vector<BoneKeys> out;
    for (int i = 0; i < 4; ++i) {
      BoneKeys k{hips[i], times, {}, {}};
      for (size_t t = 0; t < times.size(); ++t) k.euler.push_back(Vec3(pitch[t], yaw[size_t(i)][t], 0));
      out.push_back(std::move(k));
    }
    return out;
  };
  auto still = [&](float p) { return legsAt({0, 1}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {p, p}); };
  const float cycle = 1.0f, speed = 3.0f;
  auto times = Times(cycle, 5);
  // Diagonal pairs swing together.
  std::vector<std::vector<float>> swing{
      {0, 18, 0, -18, 0}, {0, -18, 0, 18, 0}, {0, -18, 0, 18, 0}, {0, 18, 0, -18, 0}};
  std::vector<float> flat(5, 0);
  // Moves and turns the body evenly over the cycle, lifting it 0.05 on the odd keys, when the legs
  // are at the ends of their swing. A positive `forward` goes towards -z.
  auto root = [&](float forward, float yawTotal) {
    std::vector<Vec3> at;
    std::vector<float> yaw;
    for (int i = 0; i < 5; ++i) {
      at.push_back(up + Vec3(0, i % 2 ? 0.05f : 0.0f, -forward * float(i) / 4));
      yaw.push_back(yawTotal * float(i) / 4);
    }
    return RootKeys(times, at, yaw);
  };
  Clip idle = MakeClip("Idle", 1, true, With(still(0), RootKeys({0, 1}, {up, up}, {0, 0})));
  // Covers 3 m in a 1 s loop; walking back covers 1.8 m, and the turns make 50 degrees with the
  // same leg swing and no travel.
  Clip walk = MakeClip("Walk", cycle, true, With(legsAt(times, swing, flat), root(speed * cycle, 0)));
  Clip back = MakeClip("WalkBack", cycle, true, With(legsAt(times, swing, flat), root(-speed * cycle * 0.6f, 0)));
  Clip turnR = MakeClip("TurnRight", cycle, true, With(legsAt(times, swing, flat), root(0, 50)));
  Clip turnL = MakeClip("TurnLeft", cycle, true, With(legsAt(times, swing, flat), root(0, -50)));
  Clip crouched = MakeClip("Crouched", 1, true, With(still(-20), RootKeys({0, 1}, {down, down}, {0, 0})));
  Clip standUp = MakeClip("StandUp", 1.2f,
                          false, With(legsAt({0, 1.2f}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {-20, 0}),
                                      RootKeys({0, 1.2f}, {down, up}, {0, 0})));
  Clip sitDown = MakeClip("SitDown", 1.2f, false,
                          With(legsAt({0, 1.2f}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0, -20}),
                               RootKeys({0, 1.2f}, {up, down}, {0, 0})));
  return MechLegs(
      "SpiderLegs", {crouched, standUp, idle, walk, back, turnR, turnL, sitDown}, [](AnimatorLayer&) {},
      [](AnimatorLayer&) {});
}

SceneObject& BuildSpider(const content::WeaponTemplates* weapons) {
  SceneObject& root = SceneObject::CreateTemplate("MechSpider");
  const Vec3 box(3.4f, 1.9f, 3.4f);
  // The centre is 0.95 - 1 = -0.05, so the box spans -1.0 to 0.9 around the origin and its bottom
  // lies at the feet.
  DrivableMech& mech = Frame(root, 5000, 2600, box, Vec3(0, box.y * 0.5f - kSpiderLift, 0), 2.8f);
  mech.shownName = "Spider Mech";
  SceneObject& body = Child(root, "Root", Vec3(0, 0.2f, 0));
  MeshBuilder hb("SpiderBody");
  hb.SetColor(palette::kPaintPurple);
  hb.Sphere({Vec3(0, 0, 0), kQuatIdentity, Vec3(1, 0.45f, 1.1f)}, 1.15f, 14, 10);
  hb.SetColor(palette::kCharcoal);
  hb.Cylinder({Vec3(0, -0.25f, 0)}, 0.9f, 0.7f, 0.2f, 12);
  Model(body, hb);
  // Same names and order as in SpiderController; the corners below follow this order too, with -z
  // as the front.
  const char* names[] = {"Hip.FL", "Hip.FR", "Hip.BL", "Hip.BR"};
  const Vec3 corners[] = {{-0.8f, 0, -0.8f}, {0.8f, 0, -0.8f}, {-0.8f, 0, 0.8f}, {0.8f, 0, 0.8f}};
  for (int i = 0; i < 4; ++i) {
    SceneObject& hip = Child(body, names[i], corners[i]);
    // Each leg points out along its corner's diagonal: a raised upper segment and a shin down to the ground.
    const float outYaw = std::atan2(corners[i].x, corners[i].z) * kRad2Deg;
    // The outward turn sits on a child of its own because the clips key the hip's rotation; set on
    // the hip, it would be overwritten as soon as a clip played.
    SceneObject& leg = Child(hip, "Leg", Vec3(0));
    leg.transform.SetLocalRotation(QuatFromEuler(Vec3(0, outYaw, 0)));
    MeshBuilder lb("SpiderLeg");
    lb.SetColor(palette::kCharcoal);
    lb.Sphere(0.22f, 8, 6);
    lb.SetColor(palette::kPaintPurple);
    // Tilted 30 degrees with its middle at (0.3, 0.6) in y and z, the 1.4 long segment ends at y =
    // 0.3 + 0.7 * 0.5 = 0.65 and z = 0.6 + 0.7 * 0.87 = 1.21, where the knee goes. The shin, 1.88
    // long and tilted by 10 degrees, reaches the same point from the foot.
    lb.BevelBox({Vec3(0, 0.3f, 0.6f), QuatFromEuler(Vec3(-30, 0, 0))}, Vec3(0.26f, 0.26f, 1.4f), 0.06f);
    lb.SetColor(palette::kCharcoal);
    lb.Sphere({Vec3(0, 0.65f, 1.22f)}, 0.18f, 8, 6);
    lb.SetColor(palette::kPaintPurple);
    // The shin: from the foot on the ground up to the knee.
    lb.TaperBox({Vec3(0, -1.2f, 1.55f), QuatFromEuler(Vec3(-10, 0, 0))}, Vec2(0.1f, 0.1f), Vec2(0.24f, 0.24f), 1.88f,
                Vec2(0));
    Model(leg, lb);
  }
  // The turret turns with the view; its guns face -z like the mech.
  SceneObject& turret = Child(body, "Turret", Vec3(0, 0.62f, 0));
  MeshBuilder tb("Turret");
  tb.SetColor(palette::kPaintSilver);
  tb.Cylinder(0.65f, 0.5f, 0.45f, 12);
  tb.SetColor(palette::kCharcoal);
  for (float x : {-0.35f, 0.35f}) {
    tb.Cylinder({Vec3(x, 0.22f, -0.3f), QuatFromEuler(Vec3(-90, 0, 0))}, 0.08f, 0.07f, 1.1f, 8);
  }
  tb.SetColor(palette::kOliveDark);
  tb.BevelBox({Vec3(0, 0.55f, 0.1f)}, Vec3(0.5f, 0.3f, 0.7f), 0.05f);
  Model(turret, tb);
  // The part that turns on its own. The laser and missile points are below it in the tree, so they
  // turn with it.
  mech.rotatedPart = turret;
  auto facing = QuatFromEuler(Vec3(0, 180, 0));
  // Just ahead of the barrel, which starts at z = -0.3 and ends at -1.4.
  mech.LasergunPoint1 = Child(turret, "LasergunPoint1", Vec3(-0.35f, 0.22f, -1.45f));
  mech.LasergunPoint2 = Child(turret, "LasergunPoint2", Vec3(0.35f, 0.22f, -1.45f));
  SceneObject& pod = Child(turret, "MissilePod", Vec3(0, 0.55f, 0.1f));
  mech.LauncherPoint1 = Child(pod, "LauncherPoint1", Vec3(0, 0, -0.4f));
  for (SceneObject* p : {mech.LasergunPoint1.Get(), mech.LasergunPoint2.Get(), mech.LauncherPoint1.Get()})
    p->transform.SetLocalRotation(facing);
  mech.GunControllerPrefab = Guns(weapons);
  auto& legs = *root.Get<MechAnimationController>();
  // Set on the component that Frame added, which assumes a walker unless told otherwise.
  legs.isSpider = true;
  root.Get<Animator>()->SetController(SpiderController());
  Specific(mech, VehicleList::Spider, box);
  MakeController<MechSpiderController>(mech, "SpiderController", "MechSpider");
  return root;
}

}  // namespace

// Makes new mech templates on each call, while the gun set comes from the cache in Guns. `weapons`
// may be null: the mechs are still armed, but their missiles get no explosion prefab from here.
MechTemplates BuildMechTemplates(const content::WeaponTemplates* weapons) {
  MechTemplates t;
  // The values follow the field order of Biped: name, shown name, model, five sizes, two colours,
  // mass, health, walking speed and side turns. The sizes are plain floats in a row, so a swapped
  // pair compiles without complaint.
  t.walker = &BuildBiped({"MechWalker", "Walker Mech", VehicleList::Steam, 0.6f, 1.15f, 2.0f, 1.5f, 1.7f, palette::kPaintSilver,
                          palette::kPaintOrange, 6000, 3000, 2.0f, false},
                         weapons);
  t.bigfoot = &BuildBiped({"MechBigfoot", "Bigfoot Mech", VehicleList::Bigfoot, 0.85f, 1.4f, 2.6f, 1.9f, 2.2f, palette::kArmyGreen,
                           palette::kMustard, 11000, 5000, 1.6f, true},
                          weapons);
  t.spider = &BuildSpider(weapons);
  return t;
}

}  // namespace bay
