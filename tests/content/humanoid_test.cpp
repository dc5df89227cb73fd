/*
 * Checks the humanoid skeleton and the skinned meshes built over it, with no scene or driver. The
 * bind pose is the common reference: the first test fixes its proportions, symmetry and inverse
 * matrices, and the last measures a bent neck against it. Between them, each outfit is built at
 * full and at far detail and checked for valid weights, bone indices, bounds and colours.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/art/pose.h"
#include "platform/render/aabb.h"

namespace bay {
namespace {

using namespace humanoid;

TEST(Humanoid, SkeletonHasHumanProportions) {
  const SkeletonDef& sk = Skeleton();
  ASSERT_EQ(sk.bones.size(), size_t(kBoneCount));
  EXPECT_EQ(sk.bones[0].name, "hips");
  EXPECT_EQ(sk.bones[0].parent, -1);
  // A parent's index is below its child's, so one forward pass over the bones can build world
  // transforms from finished parents.
  for (size_t i = 1; i < sk.bones.size(); ++i) EXPECT_LT(sk.bones[i].parent, int(i)) << sk.bones[i].name;
  auto w = WorldPose(sk, BindPose(sk));
  EXPECT_NEAR(w[kHips].position.y, 0.95f, 0.01f);
  EXPECT_NEAR(w[kFootL].position.y, kAnkleHeight, 1e-4f);
  EXPECT_GT(w[kHead].position.y, 1.5f);
  for (int b = 0; b < kBoneCount; ++b) {
    // Mirroring twice must return the same bone. A bone that is its own mirror passes the position
    // check only if its x is practically zero, which keeps the spine on the centre line.
    int m = MirrorBone(b);
    EXPECT_EQ(MirrorBone(m), b);
    EXPECT_NEAR(w[size_t(m)].position.x, -w[size_t(b)].position.x, 1e-5f) << sk.bones[size_t(b)].name;
    const std::string& name = sk.bones[size_t(b)].name;
    if (name.ends_with(".L")) {
      EXPECT_LT(w[size_t(b)].position.x, 0.0f) << name;
    } else if (name.ends_with(".R")) {
      EXPECT_GT(w[size_t(b)].position.x, 0.0f) << name;
    }
  }
  EXPECT_LT(w[kHandL].position.x, 0.0f);  // The figure's left is -x, as it faces +z.

  const auto& inverse = InverseBindMatrices();
  ASSERT_EQ(inverse.size(), sk.bones.size());
  for (size_t b = 0; b < inverse.size(); ++b) {
    // The fourth component is 1 so that the matrix's translation takes part: a bone's bind
    // position must land on the origin of its own space.
    Vec4 origin = inverse[b] * Vec4(w[b].position, 1);
    EXPECT_LT(Length(Vec3(origin)), 1e-5f) << sk.bones[b].name;
  }
  EXPECT_EQ(HumanRoles().size(), size_t(kBoneCount));
  for (const HumanRole& r : HumanRoles()) {
    // Comparing the two answers checks both directions: a "Left" role needs a ".L" bone, and a
    // ".L" bone may not carry any other role.
    EXPECT_EQ(r.role.starts_with("Left"), sk.bones[size_t(r.bone)].name.ends_with(".L")) << r.role;
    EXPECT_EQ(r.role.starts_with("Right"), sk.bones[size_t(r.bone)].name.ends_with(".R")) << r.role;
  }
}

TEST(Humanoid, EveryOutfitBuildsASoundSkinnedFigure) {
  ASSERT_GE(outfits::All().size(), 8u);
  EXPECT_EQ(outfits::All()[0].name, "Hero");
  for (const char* kind : {"Police", "GangRed", "GangPurple", "Soldier", "CivilianOffice"})
    EXPECT_NE(outfits::Find(kind), nullptr) << kind;
  for (const Outfit& o : outfits::All()) {
    FigureMeshes slots = BuildFigureSlots(o);
    EXPECT_GT(slots[Slot::Body].TriangleCount(), 100u) << o.name;
    EXPECT_GT(slots[Slot::Top].TriangleCount(), 50u) << o.name;
    EXPECT_GT(slots[Slot::Shoes].TriangleCount(), 20u) << o.name;
    // Equality again works both ways: a hat that is missing fails, and so does one on an outfit
    // without a hat.
    EXPECT_EQ(slots[Slot::Hat].TriangleCount() > 0, o.hat != HatStyle::None) << o.name;
    EXPECT_EQ(slots[Slot::Glasses].TriangleCount() > 0, o.glasses) << o.name;
    MeshData m = BuildFigure(o);
    ASSERT_TRUE(m.IsSkinned()) << o.name;
    EXPECT_LT(m.TriangleCount(), 5000u) << o.name;  // Twenty people in view stay well inside the frame budget.
    // The bounds start inside out, so the first vertex sets both corners.
    Vec3 lo(1e9f), hi(-1e9f);
    for (size_t v = 0; v < m.VertexCount(); ++v) {
      const Vec4& w = m.boneWeights[v];
      // Skinning blends bone transforms by these weights, so a sum other than 1 would pull the
      // vertex out of place. All four indices must be valid, even those with no weight, as each
      // may be used to look up a matrix.
      EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f);
      for (uint8_t b : m.boneIndices[v]) EXPECT_LT(b, kBoneCount);
      lo = glm::min(lo, m.positions[v]);
      hi = glm::max(hi, m.positions[v]);
    }
    EXPECT_NEAR(lo.y, 0.0f, 0.01f) << o.name;  // Pivot at the feet.
    EXPECT_GT(hi.y, 1.74f) << o.name;
    EXPECT_LT(hi.y, 1.9f) << o.name;
    EXPECT_NEAR(lo.x, -hi.x, 0.03f) << o.name;
  }
}

TEST(Humanoid, TheFarFigureKeepsTheShapeAndSkinInFewerTriangles) {
  for (const Outfit& o : outfits::All()) {
    SCOPED_TRACE(o.name);
    MeshData full = BuildFigure(o), far = BuildFigure(o, FigureDetail::Far);
    ASSERT_TRUE(far.IsSkinned());
    // Whole-number form of "under 60 percent": if the full figure had 4000 triangles, the far one
    // would need fewer than 2400.
    EXPECT_LT(far.TriangleCount() * 5, full.TriangleCount() * 3);
    Aabb a, b;
    for (const Vec3& p : full.positions) a.Encapsulate(p);
    for (const Vec3& p : far.positions) b.Encapsulate(p);
    EXPECT_NEAR(Distance(a.min, b.min), 0, 0.03f);
    EXPECT_NEAR(Distance(a.max, b.max), 0, 0.03f);
    for (size_t v = 0; v < far.VertexCount(); ++v) {
      const Vec4& w = far.boneWeights[v];
      ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f);
      for (uint8_t bone : far.boneIndices[v]) ASSERT_LT(bone, kBoneCount);
    }
    // Every colour of the outfit is still worn.
    auto colours = [](const MeshData& m) {
      // Rounding to steps of 1/255 keeps tiny float differences from counting as new colours: 0.2
      // becomes 51. Alpha is left out.
      std::set<std::array<int, 3>> out;
      for (const Vec4& c : m.colors) out.insert({RoundToInt(c.x * 255), RoundToInt(c.y * 255), RoundToInt(c.z * 255)});
      return out;
    };
    EXPECT_EQ(colours(far), colours(full));
  }
}

TEST(Humanoid, SkinFollowsTheBones) {
  // A vertex bound wholly to the head moves with it when the neck bends.
  MeshData m = BuildFigure(outfits::All()[0]);
  LocalPose pose = BindPose(Skeleton());
  pose.rotations[kNeck] = AngleAxis(40, kVec3Right);
  auto bind = WorldPose(Skeleton(), BindPose(Skeleton()));
  auto bent = WorldPose(Skeleton(), pose);
  size_t headVertices = 0;
  for (size_t v = 0; v < m.VertexCount(); ++v) {
    // With practically all the weight on the head, that bone's transform alone gives the skinned
    // position and no blending is needed.
    if (m.boneIndices[v][0] != kHead || m.boneWeights[v].x < 0.999f) continue;
    ++headVertices;
    // Undoes the bind transform to reach head space, subtracting the position before turning back,
    // then applies the bent one.
    Vec3 local = Inverse(bind[kHead].rotation) * (m.positions[v] - bind[kHead].position);
    Vec3 moved = bent[kHead].position + bent[kHead].rotation * local;
    EXPECT_GT(m.positions[v].y, 1.5f);
    EXPECT_GT(Distance(moved, m.positions[v]), 0.01f);
  }
  // Without this count the loop would pass even if no vertex were bound to the head.
  EXPECT_GT(headVertices, 100u);
}

}  // namespace
}  // namespace bay
