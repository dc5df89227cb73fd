/*
 * Collects flat-shaded triangles in parallel per-vertex arrays and turns them into a `MeshData`.
 * Quads and fans are split into triangles, which are moved by the current placement, given a face
 * normal and stamped with the colour, binding and material in force, so that state must be set
 * before the geometry. Merging and mirroring write the arrays directly and keep the same layout:
 * three consecutive vertices and one material entry per triangle. Building copies the arrays, so
 * the builder can go on being used.
 */
#include "content/art/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bay {

MeshBuilder::MeshBuilder(std::string meshName) : name(std::move(meshName)) {}

void MeshBuilder::SetMaterial(int index) { material = index; }

void MeshBuilder::Push(const Place& place) { Push(place.position, place.rotation, place.scale); }

void MeshBuilder::Push(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  stack.push_back(current);
  current = current * Compose(position, rotation, scale);
  // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) flips the
  // winding, while (-1, -1, 1) is just a half turn and does not.
  flipped = glm::determinant(Mat3(current)) < 0.0f;
}

void MeshBuilder::Box(const Place& at, const Vec3& size) {
  Push(at);
  Box(size);
  Pop();
}

void MeshBuilder::BevelBox(const Place& at, const Vec3& size, float bevel) {
  Push(at);
  BevelBox(size, bevel);
  Pop();
}

void MeshBuilder::TaperBox(const Place& at, const Vec2& bottom, const Vec2& top, float height, const Vec2& topOffset) {
  Push(at);
  TaperBox(bottom, top, height, topOffset);
  Pop();
}

void MeshBuilder::Cylinder(const Place& at, float bottomRadius, float topRadius, float height, int sides, bool caps) {
  Push(at);
  Cylinder(bottomRadius, topRadius, height, sides, caps);
  Pop();
}

void MeshBuilder::Sphere(const Place& at, float radius, int segments, int rings) {
  Push(at);
  Sphere(radius, segments, rings);
  Pop();
}

void MeshBuilder::Pop() {
  // A surplus `Pop` leaves the current placement as it is.
  if (stack.empty()) return;
  current = stack.back();
  stack.pop_back();
  flipped = glm::determinant(Mat3(current)) < 0.0f;
}

void MeshBuilder::BindBone(int bone) { binding = {bone, -1, Vec3(0), Vec3(0), 0}; }

void MeshBuilder::BindBlend(int a, int b, const Vec3& joint, const Vec3& axis, float halfWidth) {
  // The floor on the width keeps `Emit` from dividing by zero; a zero width becomes a nearly hard
  // switch between the bones.
  binding = {a, b, joint, Normalize(axis), std::max(halfWidth, 1e-4f)};
}

Vec3 MeshBuilder::ToWorld(const Vec3& local) const { return Vec3(current * Vec4(local, 1.0f)); }

void MeshBuilder::Emit(const Vec3& p, const Vec3& n, const Vec4& c, const Binding& bind, const Vec3& uvNormal) {
  positions.push_back(p);
  normals.push_back(n);
  colors.push_back(c);
  Vec3 a = glm::abs(uvNormal);
  // Drops the normal's dominant axis, ties going to x and then y: normal (0.2, 0.9, 0.1) takes its
  // UV from x and z.
  Vec2 uv = a.x >= a.y && a.x >= a.z ? Vec2(p.z, p.y) : (a.y >= a.z ? Vec2(p.x, p.z) : Vec2(p.x, p.y));
  uvs.push_back(uv / uvScale);
  std::array<uint8_t, 4> idx{0, 0, 0, 0};
  // Unbound vertices get full weight on bone 0, which keeps the arrays parallel; `Build` leaves
  // them out if nothing was bound.
  Vec4 w(1, 0, 0, 0);
  if (bind.boneA >= 0) {
    skinned = true;
    idx[0] = static_cast<uint8_t>(bind.boneA);
    if (bind.boneB >= 0) {
      // The joint is compared with the already placed position, so it is not moved by the current
      // placement.
      float d = Dot(p - bind.joint, bind.axis);
      // With a half width of 0.05, d = -0.05 gives 0, d = 0 gives 0.5 and d = 0.025 gives 0.75
      // before smoothing.
      float t = Clamp01((d + bind.halfWidth) / (2.0f * bind.halfWidth));
      t = SmoothStep(t);
      idx[1] = static_cast<uint8_t>(bind.boneB);
      w = Vec4(1.0f - t, t, 0, 0);
    }
  }
  boneIndices.push_back(idx);
  boneWeights.push_back(w);
}

void MeshBuilder::EmitTriangleWorld(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 n = Normalize(Cross(b - a, c - a));
  // Triangles without a usable normal are dropped before any array grows, so vertices and
  // materials stay in step.
  if (n == kVec3Zero) return;
  Emit(a, n, color, binding, n);
  Emit(b, n, color, binding, n);
  Emit(c, n, color, binding, n);
  triangleMaterials.push_back(material);
}

void MeshBuilder::Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  Vec3 wa = ToWorld(a), wb = ToWorld(b), wc = ToWorld(c);
  // Swapping before the normal is computed corrects both the winding and the facing.
  if (flipped) std::swap(wb, wc);
  EmitTriangleWorld(wa, wb, wc);
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Fan(std::span<const Vec3> corners) {
  // Five corners give three triangles; fewer than three give none.
  for (size_t i = 2; i < corners.size(); ++i) Triangle(corners[0], corners[i - 1], corners[i]);
}

void MeshBuilder::MirrorSince(size_t mark, const std::function<int(int)>& remapBone) {
  // Fixed before the loop, so the appended copies are not mirrored again.
  size_t end = positions.size();
  // Rounds down to a whole triangle: a mark of 7 becomes 6.
  mark -= mark % 3;
  for (size_t t = mark; t + 2 < end; t += 3) {
    // Reflection reverses the winding, so the last two corners trade places.
    const size_t order[3] = {t, t + 2, t + 1};
    for (size_t i : order) {
      Vec3 p = positions[i], n = normals[i];
      positions.push_back({-p.x, p.y, p.z});
      normals.push_back({-n.x, n.y, n.z});
      colors.push_back(colors[i]);
      uvs.push_back(uvs[i]);
      std::array<uint8_t, 4> idx = boneIndices[i];
      // Entries with zero weight keep their index, since they move nothing.
      if (remapBone && skinned)
        for (int k = 0; k < 4; ++k)
          if (boneWeights[i][k] > 0.0f) idx[k] = static_cast<uint8_t>(remapBone(idx[k]));
      boneIndices.push_back(idx);
      boneWeights.push_back(boneWeights[i]);
    }
    triangleMaterials.push_back(triangleMaterials[t / 3]);
  }
}

void MeshBuilder::Merge(const MeshData& other) {
  size_t triangles = other.indices.empty() ? other.positions.size() / 3 : other.indices.size() / 3;
  bool otherSkinned = other.IsSkinned();
  for (size_t t = 0; t < triangles; ++t) {
    uint32_t ids[3];
    for (int k = 0; k < 3; ++k)
      ids[k] = other.indices.empty() ? static_cast<uint32_t>(3 * t + k) : other.indices[3 * t + k];
    if (flipped) std::swap(ids[1], ids[2]);
    Vec3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = ToWorld(other.positions[ids[k]]);
    // Face normals are recomputed after placement; the other mesh's own normals are not used.
    Vec3 n = Normalize(Cross(p[1] - p[0], p[2] - p[0]));
    if (n == kVec3Zero) continue;
    // Triangles outside every sub-mesh take the builder's current material.
    int mat = material;
    for (const SubMesh& s : other.subMeshes)
      if (3 * t >= s.firstIndex && 3 * t < s.firstIndex + s.indexCount) mat = s.material;
    for (int k = 0; k < 3; ++k) {
      positions.push_back(p[k]);
      normals.push_back(n);
      colors.push_back(other.colors.empty() ? Vec4(1) : other.colors[ids[k]]);
      uvs.push_back(other.uvs.empty() ? Vec2(0) : other.uvs[ids[k]]);
      if (otherSkinned) {
        skinned = true;
        // Bone indices are copied unchanged, so both meshes must number their bones alike.
        boneIndices.push_back(other.boneIndices[ids[k]]);
        boneWeights.push_back(other.boneWeights[ids[k]]);
      } else {
        boneIndices.push_back({0, 0, 0, 0});
        boneWeights.push_back({1, 0, 0, 0});
      }
    }
    triangleMaterials.push_back(mat);
  }
}

MeshData MeshBuilder::Build() const {
  MeshData mesh;
  mesh.name = name;
  mesh.positions = positions;
  mesh.normals = normals;
  mesh.uvs = uvs;
  mesh.colors = colors;
  if (skinned) {
    mesh.boneIndices = boneIndices;
    mesh.boneWeights = boneWeights;
  }
  std::vector<int> materials(triangleMaterials);
  std::sort(materials.begin(), materials.end());
  materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
  mesh.indices.reserve(positions.size());
  for (int m : materials) {
    SubMesh sub;
    sub.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    sub.material = m;
    // One pass per material keeps its indices contiguous: materials 0, 2, 0 put triangles 0 and 2
    // first, then 1, giving sub-meshes at index 0 (count 6) and 6 (count 3).
    for (size_t t = 0; t < triangleMaterials.size(); ++t) {
      if (triangleMaterials[t] != m) continue;
      for (uint32_t k = 0; k < 3; ++k) mesh.indices.push_back(static_cast<uint32_t>(3 * t + k));
    }
    sub.indexCount = static_cast<uint32_t>(mesh.indices.size()) - sub.firstIndex;
    // A mesh using only material 0 lists no sub-meshes.
    if (materials.size() > 1 || m != 0) mesh.subMeshes.push_back(sub);
  }
  return mesh;
}

}  // namespace bay
