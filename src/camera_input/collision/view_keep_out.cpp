#include "camera_input/collision/view_keep_out.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

namespace {

constexpr float kTinyScale = 1e-4f;

/// The box a piece fills in its own axes, grown by the clearance, which is kept in metres whatever its stretch.
void PieceBox(const MeshRenderer& r, const Mesh& mesh, Vec3& lo, Vec3& hi) {
  const Vec3 scale = glm::abs(r.Owner().transform.LossyScale());
  const Vec3 margin = ViewKeepOut::kClearance / glm::max(scale, Vec3(kTinyScale));
  lo = mesh.LocalBounds().min - margin;
  hi = mesh.LocalBounds().max + margin;
}

bool InBox(const Vec3& p, const Vec3& lo, const Vec3& hi) {
  return p.x > lo.x && p.y > lo.y && p.z > lo.z && p.x < hi.x && p.y < hi.y && p.z < hi.z;
}

/// Where the segment from `a` to `b` (0 to 1) enters the box from `lo` to `hi`; nothing when it misses it, or when
/// `a` lies inside it.
float EnterBox(const Vec3& a, const Vec3& b, const Vec3& lo, const Vec3& hi) {
  float enter = 0, leave = 1;
  bool startsInside = true;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (a[i] < lo[i] || a[i] > hi[i]) startsInside = false;
    if (std::fabs(d) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return 2;
      continue;
    }
    float t0 = (lo[i] - a[i]) / d, t1 = (hi[i] - a[i]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return 2;
  }
  return startsInside ? 2 : enter;
}

}  // namespace

void ViewKeepOut::OnEnable() {
  std::erase_if(enabled, [](const Ref<ViewKeepOut>& k) { return !k; });
  enabled.emplace_back(this);
}

void ViewKeepOut::OnDisable() {
  ShowAll();
  std::erase_if(enabled, [this](const Ref<ViewKeepOut>& k) { return !k || k.Get() == this; });
}

void ViewKeepOut::ShowAll() {
  for (const Ref<Component>& piece : hidden)
    if (Component* c = piece.Get()) c->SetEnabled(true);
  hidden.clear();
}

void ViewKeepOut::Hide(const Vec3& eye) {
  ShowAll();
  std::vector<MeshRenderer*> pieces;
  Owner().GetAllInChildren(pieces);
  for (MeshRenderer* r : pieces) {
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || !r->Enabled()) continue;
    Vec3 lo, hi;
    PieceBox(*r, *mesh, lo, hi);
    if (!InBox(r->Owner().transform.InverseTransformPoint(eye), lo, hi)) continue;
    r->SetEnabled(false);
    hidden.emplace_back(r);
  }
}

void ViewKeepOut::HideWhatHoldsTheEye(const Vec3& eye) {
  if (enabled.empty() || !IsFinite(eye)) return;
  for (const Ref<ViewKeepOut>& k : std::vector<Ref<ViewKeepOut>>(enabled))
    if (ViewKeepOut* keep = k.Get(); keep && keep->Owner().ActiveInHierarchy()) keep->Hide(eye);
}

float ViewKeepOut::Entry(const Vec3& lookAt, const Vec3& eye) const {
  std::vector<MeshRenderer*> pieces;
  Owner().GetAllInChildren(pieces);
  float first = 1;
  for (const MeshRenderer* r : pieces) {
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || !r->Enabled()) continue;
    const Transform& t = r->Owner().transform;
    Vec3 lo, hi;
    PieceBox(*r, *mesh, lo, hi);
    const Vec3 from = t.InverseTransformPoint(lookAt), to = t.InverseTransformPoint(eye);
    // Only a piece that holds the eye counts: the look-at point stands close by the body's own pieces, and the line
    // out from it may pass through them on its way.
    if (!InBox(to, lo, hi) || InBox(from, lo, hi)) continue;
    first = std::min(first, EnterBox(from, to, lo, hi));
  }
  return first;
}

Vec3 ViewKeepOut::Clear(const Vec3& lookAt, const Vec3& eye) {
  if (enabled.empty() || !IsFinite(lookAt) || !IsFinite(eye)) return eye;
  constexpr int kSteps = 4;         // pieces the eye may come in past, one after another
  constexpr float kShort = 0.999f;  // of the way to a piece's face, so that the eye stands just outside it
  Vec3 at = eye;
  for (int step = 0; step < kSteps; ++step) {
    float first = 1;
    for (const Ref<ViewKeepOut>& k : std::vector<Ref<ViewKeepOut>>(enabled))
      if (const ViewKeepOut* keep = k.Get(); keep && keep->Owner().ActiveInHierarchy())
        first = std::min(first, keep->Entry(lookAt, at));
    if (!(first < 1)) break;
    at = lookAt + (at - lookAt) * (first * kShort);
  }
  return at;
}

}  // namespace bay
