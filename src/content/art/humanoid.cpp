#include "content/art/humanoid.h"

#include <cmath>
#include <vector>

#include "content/art/mesh_builder.h"
#include "content/art/pose.h"

namespace bay::humanoid {
namespace {

using palette::Srgb;

constexpr int kLimbSides = 8;
constexpr int kHeadSegments = 12;
constexpr int kHeadRings = 8;
constexpr int kRoundSegments = 8;  ///< Of the small ellipsoids (deltoids, hood).
constexpr int kRoundRings = 5;
constexpr int kThinSides = 6;  ///< Of thin rods (a ponytail).
constexpr int kFarLimbSides = 4;
constexpr int kFarHeadSegments = 6;
constexpr int kFarHeadRings = 4;
constexpr int kFarRoundSegments = 5;
constexpr int kFarRoundRings = 3;
constexpr int kFarThinSides = 4;
const Vec3 kHeadCentre(0, 1.66f, 0.015f);
const Vec3 kHeadRadii(0.098f, 0.118f, 0.108f);
constexpr float kGarmentLip = 0.006f;  ///< How far a cuff or hem stands proud of what it covers (m).
constexpr float kChestWidthShare = 0.35f;  ///< Of a build's extra girth, the share the chest gains in width.
/// A vest's armholes: across the shoulders it is this much narrower than the top under it, so the arms and the
/// sleeves' tops show at its sides.
constexpr float kArmholeCut = 0.2f;
constexpr float kArmholeFrom = 1.18f;  ///< Height where the armholes start (m).

SkeletonDef MakeSkeleton() {
  SkeletonDef s;
  s.name = "humanoid";
  auto add = [&](std::string name, int parent, Vec3 local) {
    s.bones.push_back({std::move(name), parent, local, kQuatIdentity});
    return static_cast<int>(s.bones.size()) - 1;
  };
  add("hips", -1, {0, kHipHeight, 0});
  add("spine", kHips, {0, 0.10f, 0});
  add("chest", kSpine, {0, 0.17f, 0});
  add("neck", kChest, {0, 0.23f, 0});
  add("head", kNeck, {0, 0.09f, 0.01f});
  for (float side : {-1.0f, 1.0f}) {
    std::string sfx = side < 0 ? ".L" : ".R";
    int shoulder = add("shoulder" + sfx, kChest, {side * 0.04f, 0.19f, 0});
    int upper = add("upper_arm" + sfx, shoulder, {side * (kShoulderHalfWidth - 0.04f), 0, 0});
    int fore = add("forearm" + sfx, upper, {0, -kUpperArmLength, 0});
    add("hand" + sfx, fore, {0, -kForearmLength, 0});
  }
  for (float side : {-1.0f, 1.0f}) {
    std::string sfx = side < 0 ? ".L" : ".R";
    int thigh = add("thigh" + sfx, kHips, {side * kHipHalfWidth, kHipJointHeight - kHipHeight, 0});
    int shin = add("shin" + sfx, thigh, {0, -kThighLength, 0});
    int foot = add("foot" + sfx, shin, {0, -kShinLength, 0});
    add("toe" + sfx, foot, {0, -0.05f, 0.13f});
  }
  // The humanoid roles, so look-at and limb inverse kinematics find their bones.
  for (const HumanRole& r : HumanRoles())
    for (int b = 0; b < static_cast<int>(HumanBone::Count); ++b)
      if (HumanBoneName(static_cast<HumanBone>(b)) == r.role)
        s.human.emplace_back(static_cast<HumanBone>(b), s.bones[static_cast<size_t>(r.bone)].name);
  return s;
}

/// A torso cross-section: height, width, depth and forward shift (m).
struct Station {
  float y, width, depth, z;
};

std::vector<Vec2> TorsoProfile() {
  // A rounded octagon, wide across the shoulders' axis.
  return {{-0.5f, -0.22f}, {-0.5f, 0.22f}, {-0.26f, 0.5f}, {0.26f, 0.5f},
          {0.5f, 0.22f},   {0.5f, -0.22f}, {0.26f, -0.5f}, {-0.26f, -0.5f}};
}

class FigureBuilder {
 public:
  FigureBuilder(const Outfit& o, FigureDetail detail) : outfit(o), far(detail == FigureDetail::Far) {
    auto world = WorldPose(Skeleton(), BindPose(Skeleton()));
    for (size_t i = 0; i < world.size(); ++i) joints[i] = world[i].position;
    for (int s = 0; s < kSlotCount; ++s)
      slots[static_cast<size_t>(s)] = MeshBuilder(outfit.name + "/" + std::string(SlotName(Slot(s))));
  }

  FigureMeshes Build() {
    Torso();
    HeadAndFace();
    Hair();
    Hat();
    for (int side : {-1, 1}) {
      Arm(side);
      Leg(side);
    }
    FigureMeshes out;
    for (int s = 0; s < kSlotCount; ++s) out.slots[static_cast<size_t>(s)] = slots[static_cast<size_t>(s)].Build();
    return out;
  }

 private:
  MeshBuilder& In(Slot s, Srgb colour) {
    MeshBuilder& b = slots[static_cast<size_t>(s)];
    b.SetColor(colour);
    return b;
  }

  // The far figure keeps every part and colour, in fewer faces: coarser rounds and plain boxes for bevelled ones.
  int LimbSides() const { return far ? kFarLimbSides : kLimbSides; }
  int HeadSegments() const { return far ? kFarHeadSegments : kHeadSegments; }
  int HeadRings() const { return far ? kFarHeadRings : kHeadRings; }
  int RoundSegments() const { return far ? kFarRoundSegments : kRoundSegments; }
  int RoundRings() const { return far ? kFarRoundRings : kRoundRings; }
  int ThinSides() const { return far ? kFarThinSides : kThinSides; }
  void Bevel(MeshBuilder& b, const Place& at, const Vec3& size, float bevel) const {
    if (far) {
      b.Box(at, size);
    } else {
      b.BevelBox(at, size, bevel);
    }
  }

  void Frustum(MeshBuilder& b, const Vec3& from, const Vec3& to, float r0, float r1, bool caps = true) const {
    Vec3 d = to - from;
    // Half a side's turn puts a flat face, not an edge, at the front.
    b.Cylinder({from, FromToRotation(kVec3Up, d) * AngleAxis(180.0f / static_cast<float>(LimbSides()), kVec3Up)}, r0,
               r1, Length(d), LimbSides(), caps);
  }

  /// A limb from joint p0 to joint p1 in two halves: the upper half bends with the parent at p0, the lower half
  /// with the child at p1, so the skin stays closed at both joints. Its ends are always inside a neighbouring part
  /// (pelvis, deltoid, hand, shoe), so it has no caps.
  void Limb(int parent, int bone, int child, Vec3 p0, Vec3 p1, Vec3 radii, Slot upperSlot, Srgb upper, Slot lowerSlot,
            Srgb lower, float blend0, float blend1) {
    Vec3 mid = (p0 + p1) * 0.5f;
    Vec3 dir = Normalize(p1 - p0);
    MeshBuilder& a = In(upperSlot, upper);
    a.BindBlend(parent, bone, p0, dir, blend0);
    Frustum(a, p0, mid, radii.x, radii.y, false);
    MeshBuilder& b = In(lowerSlot, lower);
    b.BindBlend(bone, child, p1, dir, blend1);
    Frustum(b, mid, p1, radii.y, radii.z, false);
  }

  /// A garment edge: a short ring standing proud of the limb.
  void Cuff(Slot slot, Srgb colour, int bone, Vec3 at, Vec3 dir, float radius, float height) {
    MeshBuilder& b = In(slot, colour);
    b.BindBone(bone);
    Frustum(b, at - dir * (height * 0.5f), at + dir * (height * 0.5f), radius + kGarmentLip, radius + kGarmentLip);
  }

  std::vector<Station> TorsoStations() const {
    float w = outfit.build, h = outfit.hips;
    // The arms hang from the same shoulder joints whatever the build, so a heavy-set chest grows mostly in depth:
    // grown in width as much, it would swallow the upper arms.
    float chest = 1.0f + (w - 1.0f) * kChestWidthShare;
    return {{0.82f, 0.24f * h, 0.17f, 0.0f},         {0.95f, 0.35f * h * w, 0.22f * w, -0.005f},
            {1.00f, 0.33f * w, 0.21f * w, 0.0f},     {1.05f, 0.31f * w, 0.20f * w, 0.0f},
            {1.15f, 0.315f * w, 0.205f * w, 0.005f}, {1.29f, 0.37f * chest, 0.23f * w, 0.012f},
            {1.40f, 0.39f * chest, 0.21f * w, 0.0f}, {1.47f, 0.30f * chest, 0.16f * w, -0.005f},
            {1.49f, 0.14f, 0.11f, -0.005f}};
  }

  /// The torso's front surface at height y (m, forward of the centre line).
  float FrontZ(float y) const {
    auto st = TorsoStations();
    for (size_t i = 0; i + 1 < st.size(); ++i)
      if (y >= st[i].y && y <= st[i + 1].y) {
        float t = (y - st[i].y) / (st[i + 1].y - st[i].y);
        return LerpUnclamped(st[i].z + st[i].depth * 0.5f, st[i + 1].z + st[i + 1].depth * 0.5f, t);
      }
    return 0.1f;
  }

  void BindTorso(MeshBuilder& b, float y0) {
    if (y0 < 0.95f) {
      b.BindBone(kHips);
    } else if (y0 < 1.15f) {
      b.BindBlend(kHips, kSpine, joints[kSpine], kVec3Up, 0.10f);
    } else if (y0 < 1.29f) {
      b.BindBlend(kSpine, kChest, joints[kChest], kVec3Up, 0.07f);
    } else {
      b.BindBone(kChest);
    }
  }

  /// Lofts the torso between two heights, `grow` (m) outside the skin, into one slot. With `armholes` the band
  /// narrows over the shoulders, as a vest does.
  void TorsoBand(Slot slot, Srgb colour, float yFrom, float yTo, float grow, bool armholes = false) {
    auto st = TorsoStations();
    if (armholes)
      for (Station& station : st)
        if (station.y > kArmholeFrom)
          station.width *= 1.0f - kArmholeCut * std::min((station.y - kArmholeFrom) / (1.40f - kArmholeFrom), 1.0f);
    auto profile = TorsoProfile();
    const Quat up = AngleAxis(-90.0f, kVec3Right);
    for (size_t i = 0; i + 1 < st.size(); ++i) {
      float a = std::max(st[i].y, yFrom), c = std::min(st[i + 1].y, yTo);
      if (c <= a + 1e-4f) continue;
      auto at = [&](float y) {
        float t = (y - st[i].y) / (st[i + 1].y - st[i].y);
        LoftStation s;
        s.position = {0, y, LerpUnclamped(st[i].z, st[i + 1].z, t)};
        s.rotation = up;
        s.scale = {LerpUnclamped(st[i].width, st[i + 1].width, t) + 2 * grow,
                   LerpUnclamped(st[i].depth, st[i + 1].depth, t) + 2 * grow};
        return s;
      };
      std::vector<LoftStation> path{at(a), at(c)};
      MeshBuilder& b = In(slot, colour);
      BindTorso(b, a);
      b.Loft(profile, path);
    }
  }

  void Torso() {
    const Outfit& o = outfit;
    TorsoBand(Slot::Legs, o.legColor, 0.82f, 1.0f, 0);
    TorsoBand(Slot::Top, o.topColor, 1.0f, 1.49f, 0);
    // A hem where the top meets the trousers reads as two garments, not one painted body.
    TorsoBand(Slot::Top, palette::Shade(o.topColor, 0.85f), 0.99f, 1.03f, kGarmentLip);
    MeshBuilder& neck = In(Slot::Body, o.skin);
    neck.BindBlend(kNeck, kHead, joints[kHead], kVec3Up, 0.03f);
    Frustum(neck, {0, 1.43f, 0}, {0, 1.58f, 0.01f}, 0.052f, 0.048f);

    if (o.top == TopStyle::Jacket) {
      // Open front: the shirt shows in a strip, framed by lapels.
      MeshBuilder& shirt = In(Slot::Top, o.shirtColor);
      const float cuts[] = {1.03f, 1.15f, 1.29f, 1.40f, 1.47f};
      for (int i = 0; i < 4; ++i) {
        float y0 = cuts[i], y1 = cuts[i + 1];
        BindTorso(shirt, y0);
        // Each piece follows the torso's slope, so the strip lies flat on the chest without steps.
        Vec3 a(0, y0, FrontZ(y0)), b(0, y1, FrontZ(y1));
        shirt.Box({(a + b) * 0.5f, FromToRotation(kVec3Up, b - a)}, {0.09f, Length(b - a) + 0.01f, 0.012f});
      }
      // The lapels open in a V towards the shoulders. Like the strip they lie along the chest in pieces: one flat
      // piece would stand clear of the chest where it falls back to the collar, through a shirt or a vest over it.
      MeshBuilder& lapel = In(Slot::Top, palette::Shade(o.topColor, 0.8f));
      lapel.BindBone(kChest);
      const float lapelCuts[] = {1.28f, 1.40f, 1.44f};
      for (int side : {-1, 1}) {
        const Vec3 v = AngleAxis(side * -14.0f, kVec3Forward) * kVec3Up;
        auto at = [&](float y) {
          float x = side * 0.06f + v.x / v.y * (y - 1.36f);
          return Vec3(x, y, FrontZ(y) + 0.004f);
        };
        for (int i = 0; i < 2; ++i) {
          Vec3 a = at(lapelCuts[i]), b = at(lapelCuts[i + 1]);
          lapel.Box({(a + b) * 0.5f, FromToRotation(kVec3Up, b - a)}, {0.03f, Length(b - a) + 0.004f, 0.012f});
        }
      }
    }
    if (o.top == TopStyle::Hoodie) {
      MeshBuilder& hood = In(Slot::Top, palette::Shade(o.topColor, 0.92f));
      hood.BindBone(kChest);
      hood.Sphere({{0, 1.47f, -0.07f}, kQuatIdentity, {0.16f, 0.07f, 0.08f}}, 1, RoundSegments(), RoundRings());
      MeshBuilder& pocket = In(Slot::Top, palette::Shade(o.topColor, 0.85f));
      BindTorso(pocket, 1.06f);
      Bevel(pocket, {{0, 1.09f, FrontZ(1.09f) + 0.002f}}, {0.2f, 0.08f, 0.012f}, 0.004f);
    }
    if (o.top == TopStyle::Uniform) {
      MeshBuilder& pockets = In(Slot::Top, palette::Shade(o.topColor, 0.88f));
      pockets.BindBone(kChest);
      for (int side : {-1, 1}) {
        Bevel(pockets, {{side * 0.085f, 1.32f, FrontZ(1.32f) + 0.002f}}, {0.07f, 0.065f, 0.012f}, 0.004f);
        pockets.Box({{side * 0.16f, 1.455f, -0.0f}, AngleAxis(side * -12.0f, kVec3Forward)}, {0.09f, 0.012f, 0.07f});
      }
      MeshBuilder& tie = In(Slot::Top, palette::Shade(o.legColor, 0.9f));
      tie.BindBone(kChest);
      tie.TaperBox({{0, 1.34f, FrontZ(1.34f) + 0.003f}}, {0.035f, 0.008f}, {0.022f, 0.008f}, 0.1f);
    }
    if (o.top != TopStyle::TShirt) {
      MeshBuilder& collar = In(Slot::Top, o.top == TopStyle::Jacket ? o.shirtColor : palette::Shade(o.topColor, 0.9f));
      collar.BindBone(kChest);
      Frustum(collar, {0, 1.45f, -0.005f}, {0, 1.5f, 0.0f}, 0.07f, 0.062f);
    }
    if (o.badge) {
      MeshBuilder& badge = In(Slot::Top, o.accent);
      badge.BindBone(kChest);
      float over = o.outer != OuterStyle::None ? 0.018f : 0.0f;  // Worn on the vest when there is one.
      badge.Box({{-0.09f, 1.37f, FrontZ(1.37f) + over + 0.01f}, AngleAxis(45, kVec3Forward)}, {0.03f, 0.03f, 0.008f});
    }
    if (o.outer != OuterStyle::None) {
      TorsoBand(Slot::Outer, o.outerColor, 1.04f, 1.43f, 0.018f, true);
      if (o.outer == OuterStyle::Tactical) {
        MeshBuilder& pouch = In(Slot::Outer, palette::Shade(o.outerColor, 0.8f));
        BindTorso(pouch, 1.1f);
        for (int k = -1; k <= 1; ++k) {
          Bevel(pouch, {{k * 0.075f, 1.12f, FrontZ(1.12f) + 0.03f}}, {0.06f, 0.08f, 0.035f}, 0.006f);
        }
        MeshBuilder& strap = In(Slot::Outer, palette::Shade(o.outerColor, 0.75f));
        strap.BindBone(kChest);
        for (int side : {-1, 1}) {
          strap.Box({{side * 0.11f, 1.445f, 0}, AngleAxis(side * -10.0f, kVec3Forward)}, {0.05f, 0.03f, 0.2f});
        }
      }
    }
    if (o.belt) {
      TorsoBand(Slot::Belt, o.beltColor, 0.95f, 0.99f, 0.008f);
      MeshBuilder& buckle = In(Slot::Belt, o.accent);
      buckle.BindBone(kHips);
      buckle.Box({{0, 0.97f, FrontZ(0.97f) + 0.012f}}, {0.045f, 0.032f, 0.008f});
    }
  }

  /// Where a point at (x, y) sits on the front of the head (m).
  float HeadFront(float x, float y) const {
    Vec2 n((x - kHeadCentre.x) / kHeadRadii.x, (y - kHeadCentre.y) / kHeadRadii.y);
    float k = 1.0f - n.x * n.x - n.y * n.y;
    // Flat facets lie inside the ellipsoid by up to this share of its radius.
    constexpr float kFacetSag = 0.035f;
    return kHeadCentre.z + kHeadRadii.z * std::sqrt(std::max(k, 0.0f)) * (1.0f - kFacetSag);
  }

  void Feature(MeshBuilder& b, float x, float y, const Vec3& size, float stand, const Quat& rot = kQuatIdentity) {
    b.Box({{x, y, HeadFront(x, y) + stand}, rot}, size);
  }

  void HeadAndFace() {
    const Outfit& o = outfit;
    MeshBuilder& head = In(Slot::Body, o.skin);
    head.BindBone(kHead);
    head.Sphere({kHeadCentre, kQuatIdentity, kHeadRadii}, 1, HeadSegments(), HeadRings());
    head.TaperBox({{0, 1.552f, 0.028f}}, {0.1f, 0.085f}, {0.15f, 0.13f}, 0.07f, {0, -0.008f});
    for (int side : {-1, 1}) {
      Bevel(head, {{side * 0.099f, 1.655f, 0.0f}, AngleAxis(side * 8.0f, kVec3Up)}, {0.02f, 0.048f, 0.032f}, 0.006f);
    }
    // Nose: a wedge that leans out from the brow.
    MeshBuilder& nose = In(Slot::Body, palette::Shade(o.skin, 0.95f));
    nose.BindBone(kHead);
    nose.TaperBox({{0, 1.612f, HeadFront(0, 1.63f) - 0.004f}}, {0.032f, 0.03f}, {0.016f, 0.012f}, 0.052f, {0, -0.012f});

    MeshBuilder& face = In(Slot::Face, palette::kEyeWhite);
    face.BindBone(kHead);
    for (int side : {-1, 1}) {
      float x = side * 0.036f;
      face.SetColor(palette::kEyeWhite);
      Feature(face, x, 1.676f, {0.03f, 0.019f, 0.012f}, 0.0f);
      face.SetColor(palette::kEyeDark);
      Feature(face, x - side * 0.002f, 1.676f, {0.014f, 0.018f, 0.008f}, 0.006f);
      face.SetColor(palette::Shade(o.hair, 0.9f));
      Feature(face, x, 1.702f, {0.038f, 0.009f, 0.012f}, 0.002f, AngleAxis(side * -6.0f, kVec3Forward));
    }
    face.SetColor(palette::Mix(o.skin, palette::kLips, 0.55f));
    Feature(face, 0, 1.592f, {0.044f, 0.01f, 0.012f}, -0.001f);
    if (o.beard) {
      // The beard is the jaw again, a little larger, so it wraps the chin instead of hanging below it.
      face.SetColor(o.hair);
      face.TaperBox({{0, 1.548f, 0.03f}}, {0.106f, 0.09f}, {0.158f, 0.136f}, 0.062f, {0, -0.008f});
      Feature(face, 0, 1.604f, {0.058f, 0.011f, 0.012f}, 0.003f);
    }
    if (o.glasses) {
      MeshBuilder& g = In(Slot::Glasses, palette::kLeatherBlack);
      g.BindBone(kHead);
      for (int side : {-1, 1}) Feature(g, side * 0.037f, 1.677f, {0.042f, 0.026f, 0.008f}, 0.014f);
      Feature(g, 0, 1.684f, {0.04f, 0.008f, 0.006f}, 0.014f);
      for (int side : {-1, 1}) {
        g.Box({{side * 0.1f, 1.683f, 0.05f}}, {0.006f, 0.006f, 0.1f});
      }
    }
  }

  /// A cap of the head's ellipsoid, scaled out by `scale`, open below `openDeg` from the crown, tipped back.
  void Dome(MeshBuilder& b, float scale, float openDeg, float tiltDeg, const Vec3& shift = Vec3(0)) {
    std::vector<Vec2> profile;
    constexpr int kSteps = 5;
    for (int i = kSteps; i >= 0; --i) {
      float phi = openDeg * kDeg2Rad * static_cast<float>(i) / kSteps;
      profile.push_back({std::sin(phi), std::cos(phi)});
    }
    b.Push(kHeadCentre + shift, AngleAxis(tiltDeg, kVec3Right), kHeadRadii * scale);
    b.Lathe(profile, HeadSegments());
    b.Pop();
  }

  void Hair() {
    const Outfit& o = outfit;
    if (o.hairStyle == HairStyle::Bald) return;
    MeshBuilder& h = In(Slot::Hair, o.hair);
    h.BindBone(kHead);
    if (o.hairStyle == HairStyle::Buzz) {
      Dome(h, 1.07f, 90, -26, {0, 0.004f, -0.008f});
      return;
    }
    Dome(h, 1.08f, 98, -30, {0, 0.008f, -0.006f});
    // A side-swept fringe gives the silhouette a face. It keeps close to the crown, so a beanie or a cap pulled
    // over the hair hides it.
    Bevel(h, {{0.012f, 1.732f, 0.068f}, AngleAxis(-32, kVec3Right) * AngleAxis(-8, kVec3Forward)},
               {0.13f, 0.026f, 0.06f}, 0.01f);
    if (o.hairStyle == HairStyle::Long) {
      h.TaperBox({{0, 1.5f, -0.07f}}, {0.17f, 0.045f}, {0.21f, 0.09f}, 0.2f, {0, 0.005f});
      for (int side : {-1, 1}) {
        h.TaperBox({{side * 0.098f, 1.54f, -0.01f}}, {0.035f, 0.07f}, {0.04f, 0.1f}, 0.16f);
      }
    }
    if (o.hairStyle == HairStyle::Ponytail) {
      h.Cylinder({{0, 1.66f, -0.12f}, AngleAxis(150, kVec3Right)}, 0.03f, 0.018f, 0.16f, ThinSides());
    }
  }

  void Hat() {
    const Outfit& o = outfit;
    MeshBuilder& h = In(Slot::Hat, o.hatColor);
    h.BindBone(kHead);
    switch (o.hat) {
      case HatStyle::None:
        return;
      case HatStyle::Cap:
        Dome(h, 1.14f, 78, -12, {0, 0.01f, -0.004f});
        h.SetColor(palette::Shade(o.hatColor, 0.85f));
        Bevel(h, {{0, 1.722f, 0.135f}, AngleAxis(12, kVec3Right)}, {0.17f, 0.012f, 0.1f}, 0.005f);
        break;
      case HatStyle::PoliceCap: {
        Vec3 base(0, 1.705f, 0.0f);
        h.Push(base, AngleAxis(-6, kVec3Right));
        h.Cylinder(0.112f, 0.122f, 0.055f, HeadSegments());
        h.Cylinder({{0, 0.055f, -0.005f}}, 0.135f, 0.128f, 0.022f, HeadSegments());
        h.SetColor(palette::kLeatherBlack);
        Bevel(h, {{0, 0.004f, 0.11f}, AngleAxis(18, kVec3Right)}, {0.16f, 0.01f, 0.075f}, 0.004f);
        h.SetColor(o.accent);
        h.Box({{0, 0.034f, 0.12f}}, {0.028f, 0.03f, 0.01f});
        h.Pop();
        break;
      }
      case HatStyle::Helmet:
        Dome(h, 1.2f, 88, -8, {0, 0.012f, -0.006f});
        h.SetColor(palette::Shade(o.hatColor, 0.8f));
        h.Cylinder({{0, 1.665f, -0.006f}, AngleAxis(-8, kVec3Right)}, kHeadRadii.x * 1.26f, kHeadRadii.x * 1.24f, 0.02f,
                   HeadSegments());
        break;
      case HatStyle::Beanie:
        Dome(h, 1.12f, 84, -18, {0, 0.016f, -0.004f});
        h.SetColor(palette::Shade(o.hatColor, 0.85f));
        h.Cylinder({{0, 1.68f, -0.01f}, AngleAxis(-18, kVec3Right)}, 0.118f, 0.118f, 0.04f, HeadSegments());
        break;
      case HatStyle::Bandana:
        h.Cylinder({{0, 1.695f, 0.0f}, AngleAxis(-10, kVec3Right)}, 0.112f, 0.108f, 0.032f, HeadSegments());
        h.TaperBox({{0, 1.69f, -0.125f}, AngleAxis(-30, kVec3Right)}, {0.03f, 0.01f}, {0.06f, 0.01f}, -0.08f);
        break;
    }
  }

  void Arm(int side) {
    const Outfit& o = outfit;
    bool right = side > 0;
    int shoulder = right ? kShoulderR : kShoulderL, upper = shoulder + 1, fore = shoulder + 2, hand = shoulder + 3;
    Vec3 p0 = joints[static_cast<size_t>(upper)], p1 = joints[static_cast<size_t>(fore)];
    Vec3 p2 = joints[static_cast<size_t>(hand)];
    float w = o.build;
    bool longSleeve = o.top != TopStyle::TShirt;
    MeshBuilder& delt = In(Slot::Top, o.topColor);
    delt.BindBlend(shoulder, upper, p0 + Vec3(0, 0.02f, 0), kVec3Down, 0.03f);
    delt.Sphere({p0 + Vec3(-side * 0.012f, -0.005f, 0), kQuatIdentity, Vec3(0.062f, 0.06f, 0.066f) * w}, 1,
                RoundSegments(), RoundRings());
    Srgb skinOrSleeve = longSleeve ? o.topColor : o.skin;
    Slot lowerSlot = longSleeve ? Slot::Top : Slot::Body;
    Limb(shoulder, upper, fore, p0, p1, Vec3(0.056f, 0.05f, 0.042f) * w, Slot::Top, o.topColor, lowerSlot, skinOrSleeve,
         0.04f, 0.04f);
    Limb(upper, fore, hand, p1, p2, Vec3(0.042f, 0.041f, 0.031f) * w, lowerSlot, skinOrSleeve, lowerSlot, skinOrSleeve,
         0.04f, 0.03f);
    if (longSleeve) {
      Cuff(Slot::Top, palette::Shade(o.topColor, 0.85f), fore, p2 + Vec3(0, 0.025f, 0), kVec3Down, 0.032f * w, 0.03f);
    } else {
      Vec3 mid = (p0 + p1) * 0.5f;
      Cuff(Slot::Top, palette::Shade(o.topColor, 0.9f), upper, mid + Vec3(0, 0.01f, 0), kVec3Down, 0.05f * w, 0.025f);
    }
    // Hand: palm, curled fingers and a thumb that points forward.
    MeshBuilder& h = In(o.gloves ? Slot::Gloves : Slot::Body, o.gloves ? o.gloveColor : o.skin);
    h.BindBone(hand);
    float inward = -side * 1.0f;
    Bevel(h, {p2 + Vec3(inward * 0.004f, -0.048f, 0.004f)}, {0.03f, 0.095f, 0.08f}, 0.008f);
    Bevel(h, {p2 + Vec3(inward * 0.012f, -0.125f, 0.01f), AngleAxis(inward * 14.0f, kVec3Forward)},
               {0.026f, 0.07f, 0.074f}, 0.008f);
    h.Push(p2 + Vec3(inward * 0.014f, -0.05f, 0.045f),
           AngleAxis(-35, kVec3Right) * AngleAxis(inward * 10.0f, kVec3Forward));
    h.Box({0.022f, 0.06f, 0.022f});
    h.Pop();
  }

  void Leg(int side) {
    const Outfit& o = outfit;
    bool right = side > 0;
    int thigh = right ? kThighR : kThighL, shin = thigh + 1, foot = thigh + 2, toe = thigh + 3;
    Vec3 p0 = joints[static_cast<size_t>(thigh)], p1 = joints[static_cast<size_t>(shin)];
    Vec3 p2 = joints[static_cast<size_t>(foot)], pt = joints[static_cast<size_t>(toe)];
    float w = o.build;
    bool shorts = o.legs == LegStyle::Shorts;
    bool boots = o.shoes == ShoeStyle::Boots;
    // The thigh starts inside the pelvis so the crotch has no gap when a leg swings out.
    Vec3 top = p0 + Vec3(-side * 0.012f, 0.03f, 0);
    Limb(kHips, thigh, shin, top, p1, Vec3(0.092f, 0.078f, 0.06f) * w, Slot::Legs, o.legColor,
         shorts ? Slot::Body : Slot::Legs, shorts ? o.skin : o.legColor, 0.07f, 0.05f);
    Srgb shinColor = shorts ? o.skin : o.legColor;
    Slot shinSlot = shorts ? Slot::Body : Slot::Legs;
    Limb(thigh, shin, foot, p1, p2 + Vec3(0, 0.02f, 0), Vec3(0.058f, 0.056f, 0.04f) * w, shinSlot, shinColor,
         boots ? Slot::Shoes : shinSlot, boots ? o.shoeColor : shinColor, 0.05f, 0.03f);
    if (shorts) {
      Vec3 hem = (top + p1) * 0.5f;
      Cuff(Slot::Legs, palette::Shade(o.legColor, 0.88f), thigh, hem, kVec3Down, 0.078f * w, 0.03f);
    } else if (!boots) {
      Cuff(Slot::Legs, palette::Shade(o.legColor, 0.9f), shin, p2 + Vec3(0, 0.06f, 0), kVec3Down, 0.043f * w, 0.03f);
    }
    if (boots) {
      MeshBuilder& b = In(Slot::Shoes, palette::Shade(o.shoeColor, 0.85f));
      b.BindBone(shin);
      Frustum(b, p2 + Vec3(0, 0.12f, 0), p2 + Vec3(0, 0.15f, 0), 0.052f * w, 0.052f * w);
    }
    // Shoe: upper over heel and instep on the foot, the toe cap on the toe bone, one sole bending between them.
    Srgb sole = o.shoes == ShoeStyle::Sneakers ? palette::kSneakerWhite : palette::kLeatherBlack;
    Srgb upperColor = o.shoeColor;
    if (o.shoes == ShoeStyle::Sneakers && o.shoeColor.r > 200 && o.shoeColor.g > 200) sole = palette::kCharcoal;
    MeshBuilder& s = In(Slot::Shoes, upperColor);
    Vec3 ball(p2.x, 0.02f, pt.z);
    s.BindBlend(foot, toe, ball, kVec3Forward, 0.03f);
    Bevel(s, {{p2.x, 0.055f, 0.035f}}, {0.1f, 0.085f, 0.19f}, 0.022f);
    Bevel(s, {{p2.x, 0.045f, 0.155f}}, {0.096f, 0.07f, 0.12f}, 0.025f);
    s.SetColor(sole);
    s.Box({{p2.x, 0.012f, 0.085f}}, {0.106f, 0.024f, 0.29f});
    // A dark tread under a light sole, or a lifted foot shows the camera behind him a pale slab.
    if (sole.r > 150) {
      s.SetColor(palette::kCharcoal);
      s.Box({{p2.x, 0.002f, 0.085f}}, {0.1f, 0.008f, 0.284f});
    }
  }

  const Outfit& outfit;
  bool far;
  std::array<Vec3, kBoneCount> joints{};
  std::array<MeshBuilder, kSlotCount> slots;
};

}  // namespace

const SkeletonDef& Skeleton() {
  static const SkeletonDef skeleton = MakeSkeleton();
  return skeleton;
}

std::shared_ptr<const SkeletonDef> SharedSkeleton() {
  return std::shared_ptr<const SkeletonDef>(std::shared_ptr<void>(), &Skeleton());
}

const std::vector<Mat4>& InverseBindMatrices() {
  static const std::vector<Mat4> matrices = [] {
    std::vector<Mat4> out;
    for (const BoneWorld& w : WorldPose(Skeleton(), BindPose(Skeleton())))
      out.push_back(glm::inverse(Compose(w.position, w.rotation, Vec3(1))));
    return out;
  }();
  return matrices;
}

std::span<const HumanRole> HumanRoles() {
  static constexpr HumanRole kRoles[] = {{"Hips", kHips},
                                         {"Spine", kSpine},
                                         {"Chest", kChest},
                                         {"Neck", kNeck},
                                         {"Head", kHead},
                                         {"LeftShoulder", kShoulderL},
                                         {"LeftUpperArm", kUpperArmL},
                                         {"LeftLowerArm", kForearmL},
                                         {"LeftHand", kHandL},
                                         {"RightShoulder", kShoulderR},
                                         {"RightUpperArm", kUpperArmR},
                                         {"RightLowerArm", kForearmR},
                                         {"RightHand", kHandR},
                                         {"LeftUpperLeg", kThighL},
                                         {"LeftLowerLeg", kShinL},
                                         {"LeftFoot", kFootL},
                                         {"LeftToes", kToeL},
                                         {"RightUpperLeg", kThighR},
                                         {"RightLowerLeg", kShinR},
                                         {"RightFoot", kFootR},
                                         {"RightToes", kToeR}};
  return kRoles;
}

int MirrorBone(int bone) {
  if (bone >= kShoulderL && bone <= kHandL) return bone + 4;
  if (bone >= kShoulderR && bone <= kHandR) return bone - 4;
  if (bone >= kThighL && bone <= kToeL) return bone + 4;
  if (bone >= kThighR && bone <= kToeR) return bone - 4;
  return bone;
}

std::string_view SlotName(Slot slot) {
  static constexpr std::string_view kNames[] = {"Body",  "Face",   "Hair", "Hat",  "Glasses", "Top",
                                                "Outer", "Gloves", "Legs", "Belt", "Shoes"};
  int i = static_cast<int>(slot);
  return i >= 0 && i < kSlotCount ? kNames[i] : std::string_view{};
}

FigureMeshes BuildFigureSlots(const Outfit& outfit, FigureDetail detail) {
  return FigureBuilder(outfit, detail).Build();
}

MeshData BuildFigure(const Outfit& outfit, FigureDetail detail) {
  FigureMeshes parts = BuildFigureSlots(outfit, detail);
  MeshBuilder all(outfit.name);
  for (const MeshData& m : parts.slots) all.Merge(m);
  return all.Build();
}

}  // namespace bay::humanoid
