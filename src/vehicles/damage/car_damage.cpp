#include "vehicles/damage/car_damage.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"

namespace bay {

namespace {
constexpr float kNoDirection = 1e-5f;

/// Turns `a` towards `b` by the share `t` of the angle between them, blending the lengths.
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
  float la = Length(a), lb = Length(b);
  if (la <= kNoDirection || lb <= kNoDirection) return a + (b - a) * t;
  Vec3 ua = a / la, ub = b / lb;
  float cosine = Clamp(Dot(ua, ub), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  Vec3 axis = Cross(ua, ub);
  if (Length(axis) <= kNoDirection) {
    if (cosine > 0) return ua * (la + (lb - la) * t);
    // Opposite: turn about any axis across them.
    axis = Cross(ua, std::fabs(ua.y) < 0.9f ? kVec3Up : kVec3Right);
  }
  Quat turn = AngleAxis(angle * t * kRad2Deg, Normalize(axis));
  return (turn * ua) * (la + (lb - la) * t);
}
}

void CarDamage::OnStart() {
  if (captured) return;
  captured = true;
  if (!MeshList.empty()) meshfilters = MeshList;
  sqrDemRange = demolutionRange * demolutionRange;
  LoadOriginalMeshData();
}

void CarDamage::LoadOriginalMeshData() {
  originalMeshData.clear();
  for (const Ref<MeshRenderer>& filter : meshfilters) {
    if (!filter || !filter->mesh) continue;
    originalMeshData.push_back({filter, filter->mesh, filter->coarseMesh});
  }
}

void CarDamage::OnDisable() {
  if (hits > 0) Repair();
}

void CarDamage::OnFrame() {
  if (Input* in = Input::Current(); in && in->GetKeyDown(Key::R)) Repair();
}

void CarDamage::Repair() {
  for (const permaVertsColl& entry : originalMeshData) {
    MeshRenderer* filter = entry.filter.Get();
    if (!filter || !entry.original) continue;
    filter->mesh = entry.original;
    filter->coarseMesh = entry.coarse;
  }
  hits = 0;
}

float CarDamage::ImpactStrength(const Collision& collision) const {
  if (collision.contacts.empty()) return 0;
  Vec3 w = collision.relativeVelocity;
  w.y *= YforceDamp;
  const ContactPoint& contact = collision.contacts.front();
  Vec3 toCentre = GetTransform().Position() - contact.point;
  Vec3 c = Length(toCentre) > kNoDirection ? Normalize(toCentre) : kVec3Zero;
  if (maxCollisionStrength <= 0) return 1;
  return Clamp01(Length(w) * Dot(contact.normal, c) / maxCollisionStrength);
}

void CarDamage::OnCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty()) return;
  OnMeshForce(collision.contacts.front().point, ImpactStrength(collision));
}

void CarDamage::OnMeshForce(const Vec3& originPos, float force) {
  hits += 1;
  float f = Clamp01(force);
  if (f <= 0) return;
  Transform& self = GetTransform();
  Vec3 scale = self.LocalScale();
  Vec3 centre = self.Position();
  Quat toLocal = Inverse(self.Rotation());
  for (const permaVertsColl& entry : originalMeshData) {
    MeshRenderer* filter = entry.filter.Get();
    if (!filter || !filter->mesh) continue;
    Transform& ft = filter->GetTransform();
    Vec3 fp = ft.Position();
    Quat fr = ft.Rotation();
    // A part whose whole box lies beyond the dent's reach has no vertex to move (the reach is widened a little so
    // that no vertex the loop below would move is left out by rounding).
    const Aabb& box = filter->mesh->LocalBounds();
    if (!box.IsEmpty()) {
      const Vec3 mid = (box.min + box.max) * 0.5f * scale;
      const float radius = Length(glm::abs((box.max - box.min) * 0.5f * scale));
      const float reach = std::sqrt(std::max(sqrDemRange, 0.0f)) * 1.001f + 1e-3f;
      if (Length(fp + fr * mid - originPos) - radius > reach) continue;
    }
    // Each vertex moves by what lies at its own place alone, so the part is dented in place; most touches dent
    // nothing, and a part is made this car's own only once one of its vertices moves.
    const std::vector<Vec3>* positions = &filter->mesh->Data().positions;
    Mesh* dented = nullptr;
    for (size_t i = 0; i < positions->size(); ++i) {
      Vec3 q = fp + fr * ((*positions)[i] * scale);
      Vec3 d = q - originPos;
      float sqr = Dot(d, d);
      if (sqr >= sqrDemRange) continue;
      Vec3 inward(centre.x - q.x, 0, centre.z - q.z);
      Vec3 e = impactDirManipulator > 0 ? SlerpVector(d, inward, impactDirManipulator) : d;
      if (Length(e) <= kNoDirection) continue;
      float falloff = 1 - Clamp01(sqr / sqrDemRange);
      if (!dented) {
        // The first dent of a part gives this car its own copy; the model's other cars keep the whole one.
        if (filter->mesh == entry.original) filter->mesh = Mesh::CopyPositions(entry.original);
        dented = filter->mesh.get();
        positions = &dented->Data().positions;
      }
      dented->EditData().positions[i] += toLocal * (Normalize(e) * (f * falloff * maxMoveDelta));
    }
    if (!dented) continue;
    dented->MarkChanged();
    filter->coarseMesh = nullptr;
  }
}

}  // namespace bay
