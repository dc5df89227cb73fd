/*
 * Turns anchors, pivot and size delta into a local position, and back. The anchored position is
 * not stored: it is the transform's local position minus the anchor reference remembered at the
 * last placement. Setters therefore read it first, change their field and pass it to
 * SetAnchoredPosition, which measures the parent anew, moves the transform and remembers the new
 * reference. Sizes are computed on demand up the chain of parents.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"

namespace bay {

// appliedParent stays null, so only trustReference makes the copied reference count under the new
// parent, until the first placement clears it. A copy of a never placed element is itself never
// placed.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta),
      appliedReference(other.appliedReference),
      applied(other.applied),
      trustReference(other.applied) {}

RectTransform* RectTransform::ParentRect() const {
  SceneObject* p = Owner().Parent();
  return p ? p->Get<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
  RectTransform* p = ParentRect();
  return p ? p->LocalRect() : Rect{};
}

// With a parent from x = -100 to 100, anchors 0 and 0.5 and pivot 0.5, lo is -100, hi is 0 and the
// reference -50.
Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  Vec2 lo = parent.Min() + parent.Size() * anchorMin;
  Vec2 hi = parent.Min() + parent.Size() * anchorMax;
  return lo + (hi - lo) * pivot;
}

// The pivot is the origin: a parent 200 wide, anchors 0 to 0.5 and a size delta of 20 give width
// 120, and with pivot 0.5 x is -60.
Rect RectTransform::LocalRect() const {
  Rect parent = ParentLocalRect();
  Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::Remember(const RectTransform* parent, Vec2 reference) const {
  appliedParent = parent;
  appliedReference = reference;
  applied = true;
  trustReference = false;
}

Vec2 RectTransform::AnchoredPosition() const {
  Vec3 local = Owner().transform.LocalPosition();
  // The reference recorded at the last placement stays valid while the parent is the same; a new parent (kept
  // world placement) measures from its own rectangle.
  bool valid = applied && (trustReference || appliedParent == ParentRect());
  // Never placed yet: the local position is the anchored position, so a new element sits at its anchors.
  Vec2 reference = valid ? appliedReference : applied ? AnchorReference(ParentLocalRect()) : Vec2{0};
  return Vec2{local.x, local.y} - reference;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // The parent's rectangle is measured once: it walks up to the root, and layout places every element each frame.
  const RectTransform* parent = ParentRect();
  const Vec2 reference = AnchorReference(parent ? parent->LocalRect() : Rect{});
  Vec3 local = Owner().transform.LocalPosition();
  Vec3 placed{reference.x + p.x, reference.y + p.y, local.z};
  // Layout re-places every element each frame; an unchanged place must not count as a move.
  if (placed != local) Owner().transform.SetLocalPosition(placed);
  Remember(parent, reference);
}

// Reads against the old reference and writes against the new one. If the parent's right edge moves
// from 100 to 150, a child anchored there at local x 90 keeps its offset of -10 and lands at 140.
void RectTransform::Apply() { SetAnchoredPosition(AnchoredPosition()); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  // Read before the anchors change, because under a new parent the reference is computed from the
  // current anchors.
  Vec2 keep = AnchoredPosition();
  anchorMin = min;
  anchorMax = max;
  SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(Vec2 p) {
  Vec2 keep = AnchoredPosition();
  pivot = p;
  SetAnchoredPosition(keep);
}

void RectTransform::SetSizeDelta(Vec2 s) {
  Vec2 keep = AnchoredPosition();
  sizeDelta = s;
  SetAnchoredPosition(keep);
}

void RectTransform::SetSize(Vec2 size) {
  Rect parent = ParentLocalRect();
  SetSizeDelta(size - parent.Size() * (anchorMax - anchorMin));
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Vec2 s = Size();
  s[axis] = size;
  SetSize(s);
}

// The anchors' span cancels out of the corner's distance to its anchor, so the parent is not
// needed here.
Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vec2{1} - pivot); }

// Keeps the upper-right corner still. With size delta 100, pivot 0.5 and position 0, moving the
// offset from -50 to -30 gives size delta 80 and position 10, so OffsetMax stays 50.
void RectTransform::SetOffsetMin(Vec2 o) {
  Vec2 offset = o - OffsetMin();
  Vec2 ap = AnchoredPosition();
  sizeDelta -= offset;
  SetAnchoredPosition(ap + offset * (Vec2{1} - pivot));
}

void RectTransform::SetOffsetMax(Vec2 o) {
  Vec2 offset = o - OffsetMax();
  Vec2 ap = AnchoredPosition();
  sizeDelta += offset;
  SetAnchoredPosition(ap + offset * pivot);
}

void RectTransform::Place(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 anchoredPosition, Vec2 size, Vec2 pivotPoint) {
  anchorMin = anchorMinimum;
  anchorMax = anchorMaximum;
  pivot = pivotPoint;
  sizeDelta = size;
  SetAnchoredPosition(anchoredPosition);
}

void RectTransform::Stretch(float inset) { Place({0, 0}, {1, 1}, {0, 0}, {-2 * inset, -2 * inset}); }

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  Rect r = LocalRect();
  const Transform& t = Owner().transform;
  auto w = [&](float x, float y) {
    Vec3 p = t.TransformPoint({x, y, 0});
    return Vec2{p.x, p.y};
  };
  return {w(r.x, r.y), w(r.x, r.y + r.height), w(r.x + r.width, r.y + r.height), w(r.x + r.width, r.y)};
}

Rect RectTransform::ScreenRect() const {
  auto c = WorldCorners();
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
  return Rect::FromMinMax(lo, hi);
}

Vec2 RectTransform::ScreenToLocal(Vec2 p) const {
  Vec3 l = Owner().transform.InverseTransformPoint({p.x, p.y, 0});
  return {l.x, l.y};
}

// Tests in local units, so a rotated element is hit by its true shape, not by the larger bounds of
// ScreenRect.
bool RectTransform::ContainsScreenPoint(Vec2 p) const { return LocalRect().Contains(ScreenToLocal(p)); }

}  // namespace bay
