/*
 * Builds a flat ring mesh and puts it on a scene object. Create makes the object, renderer and
 * unlit material, then hands over to Generate, which fills the renderer's mesh from
 * GenerateGeometry. Generate can be called again later to reshape the same ring, leaving material
 * and rotation alone.
 */
#include "camera_input/utils/ring_primitive.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

MeshData RingPrimitive::GenerateGeometry(float radiusA, float radiusB, float thickness, int segments) {
  // At least three segments also keeps the unsigned `last` below from wrapping under zero.
  segments = std::clamp(segments, kMinSegments, kMaxSegments);
  radiusA = std::clamp(radiusA, 0.0f, kMaxSize);
  radiusB = std::clamp(radiusB, 0.0f, kMaxSize);
  thickness = std::clamp(thickness, 0.0f, kMaxSize);
  MeshData m;
  m.name = "DebugRing";
  // The outer rim's texture coordinates scale with the radius ratio: radii 2 and 4 give 0.25. A
  // zero radiusB falls back to 0.5 to avoid the division.
  const float q = radiusB > 0 ? radiusA / radiusB * 0.5f : 0.5f;
  for (int k = 0; k < segments; ++k) {
    float phi = static_cast<float>(k) / static_cast<float>(segments) * 2 * kPi;
    float s = std::sin(phi), c = std::cos(phi);
    m.positions.push_back({radiusA * s, 0, radiusB * c});
    m.positions.push_back({(radiusA - thickness) * s, 0, (radiusB - thickness) * c});
    m.uvs.push_back({q * s + 0.5f, q * c + 0.5f});
    m.uvs.push_back({0.5f * s + 0.5f, 0.5f * c + 0.5f});
  }
  // Made facing down (normals down, each triangle's first two corners swapped); `Create` turns it over.
  m.normals.assign(m.positions.size(), Vec3(0, -1, 0));
  // Outer points have even indices and inner ones the odd index after, so three segments make
  // points 0 to 5 with `last` at 4, whose quad joins back to 0 and 1.
  const uint32_t last = static_cast<uint32_t>(segments - 1) * 2;
  for (uint32_t c = 0; c <= last; c += 2) {
    bool closing = c == last;
    uint32_t nextOuter = closing ? 0 : c + 2, nextInner = closing ? 1 : c + 3;
    uint32_t tris[2][3] = {{c, c + 1, nextInner}, {nextOuter, c, nextInner}};
    for (auto& t : tris) m.indices.insert(m.indices.end(), {t[1], t[0], t[2]});
  }
  return m;
}

void RingPrimitive::Generate(SceneObject& obj, float radiusA, float radiusB, float thickness, int segments) {
  MeshRenderer* r = obj.Get<MeshRenderer>();
  if (!r) return;
  MeshData data = GenerateGeometry(radiusA, radiusB, thickness, segments);
  // An existing mesh is refilled in place, so the renderer keeps the same mesh object.
  if (r->mesh) {
    r->mesh->EditData() = std::move(data);
    r->mesh->MarkChanged();
  } else {
    r->mesh = Mesh::Create(std::move(data));
  }
}

SceneObject& RingPrimitive::Create(float radiusA, float radiusB, float thickness, int segments, const Vec4& color) {
  SceneObject& o = SceneObject::Create("DebugRing");
  MeshRenderer& r = o.Add<MeshRenderer>();
  auto material = Material::Create(color, "DebugRing");
  material->shading = Shading::Unlit;
  material->doubleSided = true;
  r.SetMaterial(material);
  // The renderer must already be added, as Generate returns without drawing anything when it finds
  // none.
  Generate(o, radiusA, radiusB, thickness, segments);
  o.transform.SetRotation(QuatFromEuler(Vec3(180, 0, 0)));
  return o;
}

}  // namespace bay
