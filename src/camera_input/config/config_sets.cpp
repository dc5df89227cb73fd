/*
 * Supplies the parameter sets that each camera mode has before a JSON file is merged over them. A
 * BuildDefaults call builds a fresh list and returns it by value, so nothing is shared between
 * configs or kept between calls. Where a mode has several sets, one base set is written out,
 * Derive copies it under each name, and Change then replaces single values in chosen copies. That
 * order matters: an edit made to one copy never reaches the others. The set named "Default" comes
 * first in every list, which SetOf falls back on and AddMode copies by name.
 */
#include "camera_input/config/config_sets.h"

namespace bay {

namespace {

using Param = Config::Param;
using ParamSet = Config::ParamSet;
using SetList = std::vector<std::pair<std::string, ParamSet>>;

// The arguments run value, low, high: R(60, 20, 100) starts at 60. The bounds do not hold the
// value back, so a default outside them would be used as written.
Param R(float v, float lo, float hi) { return Param::Range(v, lo, hi); }
Param V3(float x, float y, float z) { return Param::Vector3(Vec3(x, y, z)); }
Param V2(float x, float y) { return Param::Vector2(Vec2(x, y)); }
Param B(bool v) { return Param::Bool(v); }

// Replaces the whole parameter, bounds included, so callers repeat the range even when only the
// value differs. A name the set does not hold is ignored without a sign: nothing is added. Names
// must be unique within the set, because the loop runs on after a match and p has been moved from
// by then.
void Change(ParamSet& set, const std::string& name, Param p) {
  for (auto& [key, value] : set)
    if (key == name) value = std::move(p);
}

/// SetList that differ from the first are copies with a few values changed; every copy owns its parameters.
SetList Derive(const ParamSet& first, const std::vector<std::string>& names) {
  SetList sets;
  // Copies keep the order of the names, so the first name given becomes the set that SetOf falls
  // back on.
  for (const std::string& n : names) sets.emplace_back(n, first);
  return sets;
}

// The reference points into the list and holds only until the list grows or goes away, so all sets
// are created before any is changed.
ParamSet& SetOf(SetList& sets, const std::string& name) {
  for (auto& [key, set] : sets)
    if (key == name) return set;
  // An unknown name yields the first set, so a misspelt one would edit "Default" instead of
  // failing. The list must not be empty.
  return sets.front().second;
}

ParamSet ThirdPersonDefault() {
  return {{"FOV", R(60, 20, 100)},         {"Distance", R(2, 0, 10)},
          {"RotationSpeedX", R(8, 0, 10)}, {"RotationSpeedY", R(5, 0, 10)},
          {"RotationYMax", R(80, 0, 80)},  {"RotationYMin", R(-80, -80, 0)},
          {"TargetOffset", V3(0, 0, 0)},   {"FollowCoef", R(1, 0, 10)},
          {"Spring", R(0, 0, 1)},          {"DefaultYRotation", R(0, -80, 80)},
          {"AutoYRotation", R(0, 0, 1)},   {"DeadZone", V2(0, 0)},
          {"Orthographic", B(false)}};
}

// Crouch, Sprint and Ragdoll stay equal to Default here. They still have to exist, since
// SetCameraMode refuses a name that has no set, and a file can then give them values of their own.
SetList ThirdPersonSets() {
  SetList sets =
      Derive(ThirdPersonDefault(), {"Default", "Crouch", "Aim", "Sprint", "Ragdoll", "MeleeAim", "WallClimb", "BigFoot",
                                    "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls", "Transform"});
  for (const char* aim : {"Aim", "MeleeAim"}) {
    Change(SetOf(sets, aim), "FOV", R(40, 20, 100));
    Change(SetOf(sets, aim), "FollowCoef", R(0, 0, 10));
  }
  // With the two aim sets above and Transform below, nine of the thirteen sets end with a
  // FollowCoef of 0; Default, Crouch, Sprint and Ragdoll keep 1.
  for (const char* still : {"WallClimb", "BigFoot", "MechSpider", "SuperFly", "SuperFlySprint", "SuperFlyNearWalls"})
    Change(SetOf(sets, still), "FollowCoef", R(0, 0, 10));
  // A robot folding into a car, or standing up out of one, is seen whole from further back.
  Change(SetOf(sets, "Transform"), "Distance", R(7, 0, 10));
  Change(SetOf(sets, "Transform"), "TargetOffset", V3(0, 1.2f, 0));
  Change(SetOf(sets, "Transform"), "FollowCoef", R(0, 0, 10));
  // Only the values narrow, from 80 and -80 to 50 and -50. The bounds stay as in the other sets,
  // so tuning can still widen the limits again.
  Change(SetOf(sets, "SuperFlyNearWalls"), "RotationYMax", R(50, 0, 80));
  Change(SetOf(sets, "SuperFlyNearWalls"), "RotationYMin", R(-50, -80, 0));
  return sets;
}

// The base for both CarConfig and FlyConfig, so a change here reaches both. It holds 20 parameters
// with DefaultYRotation and 19 without.
ParamSet ChaseDefault(float fov, bool withDefaultYRotation) {
  ParamSet set = {{"FOV", R(fov, 20, 100)},        {"Distance", R(2, 0, 10)},      {"RotationSpeedX", R(8, 0, 10)},
                  {"RotationSpeedY", R(5, 0, 10)}, {"RotationYMax", R(80, 0, 80)}, {"RotationYMin", R(-80, -80, 0)},
                  {"TargetOffset", V3(0, 0, 0)},   {"FollowCoef", R(1, 0, 10)},    {"Spring", R(0, 0, 1)}};
  // Added between the two halves so that it follows Spring, the same place it has in the
  // third-person sets; a ParamSet keeps insertion order.
  if (withDefaultYRotation) set.emplace_back("DefaultYRotation", R(0, -80, 80));
  ParamSet rest = {{"AutoYRotation", R(0, 0, 1)},
                   {"DeadZone", V2(0, 0)},
                   {"WhenRotateSpeed", R(20, 0, 300)},
                   {"SpeedRollback", R(0.03f, 0.001f, 1)},
                   {"AutoResetTimeout", R(1, 0, 360)},
                   {"AutoTurnMinSpeed", R(5, 0.1f, 720)},
                   {"AutoTurnMaxSpeed", R(180, 1, 720)},
                   {"AutoTurnAcceleration", R(1.1f, 1, 10)},
                   {"AutoReset", B(true)},
                   {"Orthographic", B(false)}};
  set.insert(set.end(), rest.begin(), rest.end());
  return set;
}

}  // namespace

// Both third-person classes start from equal but separate lists, so an edit to ThirdPersonSets
// changes the two together.
SetList ThirdPersonConfig::BuildDefaults() const { return ThirdPersonSets(); }
SetList ThirdPersonConfigBIG::BuildDefaults() const { return ThirdPersonSets(); }

SetList CarConfig::BuildDefaults() const {
  // The sets differ only in their field of view: each vehicle's distance and height are tuned in the shipped file
  // (the train, the tank and the mechs look from further back and higher up).
  SetList sets = Derive(ChaseDefault(65, true), {"Default", "Bike", "Tank", "Helicopter", "Bus", "Train", "Animal"});
  Change(SetOf(sets, "Bike"), "FOV", R(67, 20, 100));
  // A ridden animal's view distance and height are the animal's own, written into this set as it is mounted.
  Change(SetOf(sets, "Animal"), "FOV", R(67, 20, 100));
  Change(SetOf(sets, "Tank"), "FOV", R(69, 20, 100));
  Change(SetOf(sets, "Helicopter"), "FOV", R(71, 20, 100));
  Change(SetOf(sets, "Bus"), "FOV", R(71, 20, 100));
  // Default and Train are not changed above and keep the 65 passed to ChaseDefault.
  return sets;
}

// Glide starts equal to Default, so a blend between the two changes no value until a file or a
// setter makes them differ.
SetList FlyConfig::BuildDefaults() const { return Derive(ChaseDefault(60, false), {"Default", "Glide"}); }

SetList CollisionConfig::BuildDefaults() const {
  // CollisionAlgorithm stores an index into its options: 0 is "Simple", 1 "Spherical", 2
  // "Volumetric". Reordering the options would change what an index already in use selects, so a
  // new one belongs at the end.
  ParamSet set = {{"MinDistance", R(0.5f, 0, 10)},
                  {"ReturnSpeed", R(0.4f, 0, 1)},
                  {"ClipSpeed", R(0.05f, 0, 1)},
                  {"IgnoreCollisionTag", Param::String("Player")},
                  {"TransparentCollisionTag", Param::String("CameraTransparent")},
                  {"TargetSphereRadius", R(0.5f, 0, 1)},
                  {"RaycastTolerance", R(0.5f, 0, 1)},
                  {"TargetClipSpeed", R(0.1f, 0, 1)},
                  {"ReturnTargetSpeed", R(0.1f, 0, 1)},
                  {"SphereCastRadius", R(0.1f, 0, 1)},
                  {"SphereCastTolerance", R(0.5f, 0, 1)},
                  {"CollisionAlgorithm", Param::Selection(0, {"Simple", "Spherical", "Volumetric"})},
                  {"ConeRadius", V2(0.5f, 1)},
                  {"ConeSegments", R(3, 3, 10)},
                  {"HeadOffset", R(1.6f, 0, 10)},
                  {"NearClipPlane", R(0.01f, 0, 1)}};
  return Derive(set, {"Default", "Transformer"});
}

SetList DeadConfig::BuildDefaults() const {
  // RotationSpeed may go down to -10 here, while the rotation speeds of the other modes have 0 as
  // their lower bound.
  return {{"Default",
           {{"FOV", R(60, 20, 100)},
            {"Distance", R(2, 0, 10)},
            {"RotationSpeed", R(0.5f, -10, 10)},
            {"Angle", R(50, 0, 80)},
            {"TargetOffset", V3(0, 0, 0)},
            {"Collision", B(true)},
            {"Orthographic", B(false)}}}};
}

SetList LookAtConfig::BuildDefaults() const {
  return {{"Default", {{"FOV", R(60, 20, 100)}, {"InterpolateTarget", B(true)}, {"Orthographic", B(false)}}}};
}

SetList DebugConfig::BuildDefaults() const {
  return {{"Default",
           {{"FOV", R(60, 20, 100)},
            {"Orthographic", B(false)},
            {"RotationSpeedX", R(8, 0, 10)},
            {"RotationSpeedY", R(5, 0, 10)},
            {"MoveSpeed", R(0.5f, 0, 1)}}}};
}

// There is no FOV in this set, so a mode using it has no built-in field of view to read or blend.
SetList EmptyConfig::BuildDefaults() const { return {{"Default", {{"Orthographic", B(false)}}}}; }

SetList FPSConfig::BuildDefaults() const {
  // Unlike the third-person base, this one has no Distance, FollowCoef or Spring. Crouch begins as
  // an exact copy of Default.
  ParamSet set = {{"FOV", R(60, 20, 100)},        {"RotationSpeedX", R(8, 0, 10)},  {"RotationSpeedY", R(5, 0, 10)},
                  {"RotationYMax", R(80, 0, 80)}, {"RotationYMin", R(-80, -80, 0)}, {"TargetOffset", V3(0, 0, 0)},
                  {"Orthographic", B(false)},     {"HideTarget", B(true)}};
  return Derive(set, {"Default", "Crouch"});
}

SetList OrbitConfig::BuildDefaults() const {
  // The vertical limits reach 90 and -90, both in value and in bounds, where the third-person,
  // chase and first-person sets stop at 80 and -80.
  return {{"Default",
           {{"FOV", R(60, 20, 100)},
            {"ZoomSpeed", R(2, 0, 10)},
            {"RotationSpeedX", R(8, 0, 10)},
            {"RotationSpeedY", R(5, 0, 10)},
            {"PanSpeed", R(1, 0, 10)},
            {"RotationYMax", R(90, 0, 90)},
            {"RotationYMin", R(-90, -90, 0)},
            {"DragLimits", B(false)},
            {"DragLimitX", V2(-10, 10)},
            {"DragLimitY", V2(-10, 10)},
            {"DragLimitZ", V2(-10, 10)},
            {"DisablePan", B(false)},
            {"DisableZoom", B(false)},
            {"DisableRotation", B(false)},
            {"TargetInterpolation", R(0.5f, 0, 1)},
            {"Orthographic", B(false)}}}};
}

SetList RPGConfig::BuildDefaults() const {
  // DistanceMin and DistanceMax are parameters of their own, apart from the 0 to 100 bounds of
  // Distance. Nothing here ties the three together, so whoever edits them must keep them in order,
  // as in 2, 10, 50. OrthoMin and OrthoMax form a similar pair, 1 and 50.
  ParamSet set = {{"FOV", R(60, 20, 100)},
                  {"Distance", R(10, 0, 100)},
                  {"DistanceMin", R(2, 0, 100)},
                  {"DistanceMax", R(50, 0, 100)},
                  {"ZoomSpeed", R(0.5f, 0, 10)},
                  {"EnableZoom", B(true)},
                  {"DefaultAngleX", R(45, -180, 180)},
                  {"EnableRotation", B(true)},
                  {"RotationSpeed", R(8, 0, 10)},
                  {"AngleY", R(50, 0, 85)},
                  {"AngleZoomMin", R(50, 0, 85)},
                  {"TargetOffset", V3(0, 0, 0)},
                  {"Spring", R(0, 0, 1)},
                  {"DeadZone", V2(0, 0)},
                  {"Orthographic", B(false)},
                  {"OrthoMin", R(1, 0, 100)},
                  {"OrthoMax", R(50, 0, 100)}};
  return Derive(set, {"Default", "Interior"});
}

SetList RTSConfig::BuildDefaults() const {
  // Many entries repeat RPGConfig's values but are written out separately, so a change to one
  // mode's Distance or zoom defaults has to be made in the other too if they are to stay equal.
  return {{"Default",
           {{"FOV", R(60, 20, 100)},
            {"Distance", R(10, 0, 100)},
            {"DistanceMin", R(2, 0, 100)},
            {"DistanceMax", R(50, 0, 100)},
            {"ZoomSpeed", R(0.5f, 0, 10)},
            {"EnableZoom", B(true)},
            {"EnableRotation", B(true)},
            {"DefaultAngleX", R(45, -180, 180)},
            {"RotationSpeed", R(8, 0, 10)},
            {"GroundOffset", R(0, -100, 100)},
            {"AngleY", R(50, 0, 85)},
            {"AngleZoomMin", R(50, 0, 85)},
            {"FollowTargetY", B(true)},
            {"DraggingMove", B(true)},
            {"ScreenBorderMove", B(true)},
            {"ScreenBorderOffset", R(10, 1, 500)},
            {"ScreenBorderSpeed", R(1, 0, 10)},
            {"KeyMove", B(true)},
            {"MoveSpeed", R(1, 0, 10)},
            {"MapCenter", V2(0, 0)},
            {"MapSize", V2(100, 100)},
            {"SoftBorder", R(5, 0, 20)},
            {"DisableHorizontal", B(false)},
            {"DisableVertical", B(false)},
            {"DragMomentum", R(1, 0, 3)},
            {"Orthographic", B(false)},
            {"OrthoMin", R(1, 0, 100)},
            {"OrthoMax", R(50, 0, 100)}}}};
}

}  // namespace bay
