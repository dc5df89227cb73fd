/*
 * Builds small meshes and judges them by their geometry rather than by stored reference data. Two
 * helpers do most of the work: one sums a signed volume, which exposes holes and inward faces, and
 * the other compares stored normals with the winding. The tests then cover mirroring, bone
 * weights, texture repeats and the split into materials. Each test sets the builder's state
 * (transform, bone, colour, material) before adding the shape it should apply to, and reads the
 * result from Build.
 */
#include <gtest/gtest.h>

#include "content/art/mesh_builder.h"

namespace bay {
namespace {

/// Divergence theorem: positive and equal to the volume only when the surface is closed and every face points out.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
    // Each triangle adds the signed tetrahedron it forms with the origin. Faces turned towards the
    // origin subtract, so a closed shape sums to its volume wherever it stands.
    v += Dot(a, Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

/// Largest angle between a triangle's stored normal and its clockwise-winding normal.
float WorstNormalError(const MeshData& m) {
  float worst = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
    // Only the first corner's normal is read, so normals smoothed across faces would show up here
    // as an error.
    worst = std::max(worst, Angle(Cross(b - a, c - a), m.normals[m.indices[i]]));
  }
  return worst;
}

TEST(MeshBuilder, BoxNormalsPointOutAndWindClockwise) {
  MeshBuilder b;
  b.Push(Vec3(3, 1, -2));
  b.Box({1, 2, 3});
  MeshData m = b.Build();
  ASSERT_EQ(m.TriangleCount(), 12u);
  // The box was pushed away from the origin, so outward has to be measured from its own centre.
  Vec3 centre(3, 1, -2);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 mid = (m.positions[m.indices[i]] + m.positions[m.indices[i + 1]] + m.positions[m.indices[i + 2]]) / 3.0f;
    EXPECT_GT(Dot(m.normals[m.indices[i]], mid - centre), 0.0f) << "triangle " << i / 3;
  }
  EXPECT_LT(WorstNormalError(m), 0.01f);
  // A viewer at -z looking along +z sees the near face's corners go clockwise.
  bool foundFront = false;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    if (m.normals[m.indices[i]].z > -0.99f) continue;
    foundFront = true;
    Vec3 a = m.positions[m.indices[i]], b2 = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    // Twice the signed area with x to the right and y up, negative when clockwise: (0,0), (0,1),
    // (1,0) gives 0 * 0 - 1 * 1 = -1.
    float screenArea = (b2.x - a.x) * (c.y - a.y) - (b2.y - a.y) * (c.x - a.x);
    EXPECT_LT(screenArea, 0.0f);
  }
  // Without this the loop would pass even if no face looked towards -z.
  EXPECT_TRUE(foundFront);
}

// A shape and the volume it should enclose. A tolerance of 0 means the volume is not compared,
// only its sign and the normals.
struct ShapeCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  float volume;
  float tolerance;
};

TEST(MeshBuilder, ShapesAreClosedWithOutwardFaces) {
  const std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // An L of area 3, a 2 by 2 square less one unit corner, so a depth of 0.5 gives 1.5.
  const std::vector<Vec2> ell{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The hole winds clockwise, opposite to the square round it, and has area 1.
  const std::vector<std::vector<Vec2>> hole{{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}};
  const std::vector<Vec2> vase{{0, 0}, {0.5f, 0}, {0.8f, 0.5f}, {0.3f, 1.2f}, {0.4f, 1.5f}, {0, 1.5f}};
  const float n = 64;
  const float polyDisc = 0.5f * n * std::sin(2 * kPi / n);  // Area of the inscribed 64-gon of radius 1.
  std::vector<ShapeCase> cases{
      {"box",
       [](MeshBuilder& b) {
         b.Box({1, 2, 3});
       },
       6, 1e-4f},
      {"mirrored box",
       [](MeshBuilder& b) {
         // A negative scale on one axis reverses the winding; unless the builder turns the
         // triangles back, the volume comes out as -6.
         b.Push(Vec3(0), kQuatIdentity, Vec3(-1, 1, 1));
         b.Box({1, 2, 3});
       },
       6, 1e-4f},
      {"bevel box",
       [](MeshBuilder& b) {
         b.BevelBox({1, 2, 3}, 0.1f);
       },  // Four prisms per axis along the edges, and a corner block less its kept tetrahedron.
       6 - 4 * 0.005f * (0.8f + 1.8f + 2.8f) - 8 * (5.0f / 6.0f) * 0.001f, 1e-4f},
      {"taper box",
       [](MeshBuilder& b) {
         // A frustum of height 3 between areas 4 and 1 holds 3 / 3 * (4 + 1 + 2) = 7; the sideways
         // shift of the top does not change that.
         b.TaperBox({2, 2}, {1, 1}, 3, {0.3f, 0});
       },
       7, 1e-3f},
      {"cylinder", [](MeshBuilder& b) { b.Cylinder(1, 1, 2, 64); }, 2 * polyDisc, 1e-3f},
      {"cone", [](MeshBuilder& b) { b.Cone(1, 3, 64); }, polyDisc, 1e-3f},
      {"sphere", [](MeshBuilder& b) { b.Sphere(1, 48, 32); }, 4.0f / 3.0f * kPi, 0.06f},
      {"lathe", [&](MeshBuilder& b) { b.Lathe(vase, 64); }, 0, 0},
      {"extrusion", [&](MeshBuilder& b) { b.Extrude(ell, 0.5f); }, 1.5f, 1e-4f},
      {"extrusion with hole", [&](MeshBuilder& b) { b.Extrude(square, 2, hole); }, (4 - 1) * 2, 1e-4f},
      {"loft",
       [&](MeshBuilder& b) {
         std::vector<LoftStation> path{{{0, 0, 0}}, {{0, 0, 1}, kQuatIdentity, {0.5f, 0.5f}}, {{0, 0, 2}}};
         b.Loft(square, path);
       },
       0, 0},
      {"sweep straight",
       [&](MeshBuilder& b) {
         // Area 4 over a length of 3 gives 12, and the uneven steps must not alter it.
         std::vector<Vec3> line{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}};
         b.SweepAlong(square, line);
       },
       12, 1e-4f},
      {"sweep round a corner",
       [&](MeshBuilder& b) {
         std::vector<Vec3> bend{{0, 0, 0}, {0, 0, 4}, {4, 0, 4}};
         b.SweepAlong(square, bend);
       },
       0, 0},
  };
  for (const ShapeCase& c : cases) {
    MeshBuilder b;
    c.build(b);
    MeshData m = b.Build();
    float v = SignedVolume(m);
    EXPECT_GT(v, 0.0f) << c.name;
    if (c.tolerance > 0) {
      // The tolerance is relative above a volume of 1 and absolute below it: the sphere, at about
      // 4.19, may miss by about 0.25, as its flat facets lie inside the true surface.
      EXPECT_NEAR(v, c.volume, c.tolerance * std::max(1.0f, c.volume)) << c.name;
    }
    EXPECT_LT(WorstNormalError(m), 0.05f) << c.name;
  }
}

TEST(MeshBuilder, MirrorKeepsFacesOutwardAndSwapsBones) {
  MeshBuilder b;
  b.BindBone(1);
  b.Push(Vec3(1, 0, 0));
  size_t mark = b.Mark();
  b.Sphere(0.5f, 8, 6);
  b.Pop();
  // Only what was added after the mark is mirrored. The sphere spans x 0.5 to 1.5, clear of the
  // mirror plane, so the sign of x tells the copy from the original below.
  b.MirrorSince(mark, [](int bone) { return bone == 1 ? 2 : bone; });
  MeshData m = b.Build();
  ASSERT_TRUE(m.IsSkinned());
  EXPECT_GT(SignedVolume(m), 0.0f);
  int left = 0, right = 0;
  for (size_t i = 0; i < m.VertexCount(); ++i) {
    if (m.positions[i].x < 0) {
      EXPECT_EQ(m.boneIndices[i][0], 2);
      ++left;
    } else {
      EXPECT_EQ(m.boneIndices[i][0], 1);
      ++right;
    }
  }
  EXPECT_EQ(left, right);
}

TEST(MeshBuilder, BlendedBindingFadesAcrossTheJointAndSumsToOne) {
  MeshBuilder b;
  // The axis points down, so the first bone holds what lies above the joint and the second what
  // lies below. Between y 0.9 and 1.1 only the sum of the weights is checked.
  b.BindBlend(3, 4, Vec3(0, 1, 0), Vec3(0, -1, 0), 0.1f);
  b.Cylinder(0.1f, 0.1f, 2, 6);  // From y 0 to 2 around the joint at y 1.
  MeshData m = b.Build();
  for (size_t i = 0; i < m.VertexCount(); ++i) {
    const Vec4& w = m.boneWeights[i];
    EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f);
    float y = m.positions[i].y;
    if (y > 1.1f) {
      EXPECT_FLOAT_EQ(w.x, 1.0f);
    } else if (y < 0.9f) {
      EXPECT_FLOAT_EQ(w.y, 1.0f);
    }
  }
}

TEST(MeshBuilder, BoxProjectionRepeatsTexturesByWorldSize) {
  MeshBuilder b;
  b.SetUvScale(0.5f);
  b.Push(Vec3(10, 0, 0));
  b.Box({2, 1, 4});
  MeshData m = b.Build();
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    // Starts inverted so that the first corner sets both bounds. Half a rectangular face still
    // touches all four of its sides, so one triangle is enough to measure the full span.
    Vec2 lo(1e9f), hi(-1e9f);
    for (size_t k = 0; k < 3; ++k) {
      lo = glm::min(lo, m.uvs[m.indices[i + k]]);
      hi = glm::max(hi, m.uvs[m.indices[i + k]]);
    }
    Vec3 n = glm::abs(m.normals[m.indices[i]]);
    // Each face spans its two world extents, two repeats per metre.
    Vec2 expected = n.x > 0.5f ? Vec2(4, 1) * 2.0f : (n.y > 0.5f ? Vec2(2, 4) * 2.0f : Vec2(2, 1) * 2.0f);
    EXPECT_NEAR(hi.x - lo.x, expected.x, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, expected.y, 1e-4f);
  }
}

TEST(MeshBuilder, MaterialsBecomeSubMeshesAndMergeKeepsColours) {
  MeshBuilder part;
  part.SetColor(Vec4(1, 0, 0, 1));
  part.Box({1, 1, 1});
  MeshData red = part.Build();
  MeshBuilder b;
  b.SetMaterial(2);
  b.Box({1, 1, 1});
  b.SetMaterial(0);
  b.Push(Vec3(0, 5, 0));
  b.Merge(red);
  MeshData m = b.Build();
  // Material 2 was added first, yet the sub-meshes must come out in order of material number.
  ASSERT_EQ(m.subMeshes.size(), 2u);
  EXPECT_EQ(m.subMeshes[0].material, 0);
  EXPECT_EQ(m.subMeshes[1].material, 2);
  EXPECT_EQ(m.subMeshes[0].indexCount + m.subMeshes[1].indexCount, m.indices.size());
  for (uint32_t k = 0; k < m.subMeshes[0].indexCount; ++k) {
    uint32_t v = m.indices[m.subMeshes[0].firstIndex + k];
    EXPECT_EQ(m.colors[v], Vec4(1, 0, 0, 1));
    // The merged box was lifted by 5, so its height shows that the current transform was applied
    // to it.
    EXPECT_GT(m.positions[v].y, 4.0f);
  }
}

}  // namespace
}  // namespace bay
