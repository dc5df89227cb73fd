/*
 * Builds boxes, planes and spheres as indexed triangle lists with normals, texture coordinates and
 * one colour throughout. The box is assembled face by face through `AddFace`, while plane and
 * sphere lay out a grid of vertices row by row and then join neighbours into two triangles per
 * cell.
 */
#include "platform/render/primitives.h"

namespace bay {
namespace {

/// Adds a square with outward normal cross(u, v); `u` and `v` are half sides.
void AddFace(MeshData& m, const Vec3& center, const Vec3& u, const Vec3& v, const Vec4& color) {
  // Taken before the corners are added, so the face's indices start at its own first vertex.
  uint32_t base = static_cast<uint32_t>(m.positions.size());
  Vec3 n = Normalize(Cross(u, v));
  const Vec3 corners[4] = {center - u - v, center + u - v, center + u + v, center - u + v};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uvs[i]);
    m.colors.push_back(color);
  }
  for (uint32_t i : {0u, 2u, 3u, 0u, 1u, 2u}) m.indices.push_back(base + i);
}

}  // namespace

MeshData MakeBox(const Vec3& size, const Vec4& color) {
  MeshData m;
  m.name = "Box";
  Vec3 h = size * 0.5f;
  Vec3 x{h.x, 0, 0}, y{0, h.y, 0}, z{0, 0, h.z};
  // Each pair is ordered so that its cross product points along the centre: y × z = x, z × y = -x.
  // Faces share no corners because their normals differ, giving 24 vertices.
  AddFace(m, x, y, z, color);
  AddFace(m, -x, z, y, color);
  AddFace(m, y, z, x, color);
  AddFace(m, -y, x, z, color);
  AddFace(m, z, x, y, color);
  AddFace(m, -z, y, x, color);
  return m;
}

MeshData MakePlane(float size, int divisions, const Vec4& color) {
  MeshData m;
  m.name = "Plane";
  int d = std::max(divisions, 1);
  float step = size / static_cast<float>(d);
  // Runs to `d` inclusive, as cells need one more vertex than their count: 2 divisions give 9
  // vertices and 8 triangles.
  for (int j = 0; j <= d; ++j) {
    for (int i = 0; i <= d; ++i) {
      m.positions.push_back(
          {-size * 0.5f + step * static_cast<float>(i), 0, -size * 0.5f + step * static_cast<float>(j)});
      m.normals.push_back(kVec3Up);
      // Texture left at +x and top at -z: after a half turn about y it reads +x right and +z up.
      m.uvs.push_back(
          {1 - static_cast<float>(i) / static_cast<float>(d), static_cast<float>(j) / static_cast<float>(d)});
      m.colors.push_back(color);
    }
  }
  // Must match the row order above: with d = 2, at(1, 1) is 1 * 3 + 1 = 4.
  auto at = [d](int i, int j) { return static_cast<uint32_t>(j * (d + 1) + i); };
  for (int j = 0; j < d; ++j) {
    for (int i = 0; i < d; ++i) {
      // Seen from above (+y) with +x right and +z up the screen, clockwise.
      for (uint32_t k : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
        m.indices.push_back(k);
    }
  }
  return m;
}

MeshData MakeSphere(float radius, int segments, int rings, const Vec4& color) {
  MeshData m;
  m.name = "Sphere";
  // The fewest that still enclose a volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first position with u = 1, so the texture does not run backwards
    // across the seam.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      // Unit length, so it serves as both normal and direction; `phi` runs from the +y pole to the
      // -y pole.
      Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back(
          {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
      m.colors.push_back(color);
    }
  }
  auto at = [segments](int r, int s) { return static_cast<uint32_t>(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      for (uint32_t k : {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r + 1, s)})
        m.indices.push_back(k);
    }
  }
  return m;
}

}  // namespace bay
