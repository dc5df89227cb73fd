#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace bay {
namespace {

constexpr float kStopSpeed = 1;            ///< Layout units per second below which inertia stops.
constexpr float kRubberStiffness = 0.55f;  ///< How hard an elastic list resists being pulled past its ends.

/// Bounds of a rectangle in another rectangle's local units.
Rect BoundsIn(const RectTransform& of, const RectTransform& in) {
  auto corners = of.WorldCorners();
  Vec2 lo{1e30f}, hi{-1e30f};
  for (Vec2 c : corners) {
    Vec2 l = in.ScreenToLocal(c);
    lo = glm::min(lo, l), hi = glm::max(hi, l);
  }
  return Rect::FromMinMax(lo, hi);
}

}  // namespace

ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o),
      PointerHandler(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      scrollSensitivity(o.scrollSensitivity),
      onValueChanged(o.onValueChanged) {}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return Owner().Get<RectTransform>();
}

Vec2 ScrollRect::ScreenToParentDelta(Vec2 d) const {
  RectTransform* c = content.Get();
  SceneObject* parent = c ? c->Owner().Parent() : nullptr;
  if (!parent) return d;
  Vec3 scale = parent->transform.LossyScale();
  return {scale.x != 0 ? d.x / scale.x : d.x, scale.y != 0 ? d.y / scale.y : d.y};
}

Vec2 ScrollRect::Overshoot(Vec2 extra) const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return Vec2{0};
  Rect view = v->LocalRect();
  Rect b = BoundsIn(*c, *v);
  b.x += extra.x, b.y += extra.y;
  Vec2 out{0};
  for (int axis = 0; axis < 2; ++axis) {
    float lo = b.Min()[axis], hi = b.Max()[axis], vlo = view.Min()[axis], vhi = view.Max()[axis];
    if (hi - lo < vhi - vlo) {
      // Content smaller than the view rests at the top (vertical) or the left (horizontal).
      out[axis] = axis == 1 ? vhi - hi : vlo - lo;
    } else if (lo > vlo) {
      out[axis] = vlo - lo;
    } else if (hi < vhi) {
      out[axis] = vhi - hi;
    }
  }
  if (!horizontal) out.x = 0;
  if (!vertical) out.y = 0;
  return out;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  if (delta == Vec2{0}) return;
  c->SetAnchoredPosition(c->AnchoredPosition() + delta);
  onValueChanged.Raise(NormalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEvent& e) {
  if (!content) return;
  dragging = true;
  velocity = Vec2{0};
  dragStartPosition = content->AnchoredPosition();
  dragPointerStart = e.position;
  lastPosition = dragStartPosition;
}

void ScrollRect::OnDrag(PointerEvent& e) {
  RectTransform* c = content.Get();
  if (!dragging || !c) return;
  Vec2 target = dragStartPosition + ScreenToParentDelta(e.position - dragPointerStart);
  if (!horizontal) target.x = c->AnchoredPosition().x;
  if (!vertical) target.y = c->AnchoredPosition().y;
  Vec2 delta = target - c->AnchoredPosition();
  Vec2 over = Overshoot(delta);
  if (movementType == MovementType::Clamped) {
    delta += over;
  } else if (movementType == MovementType::Elastic) {
    // Past the ends the content follows the finger less and less, as if on a rubber band.
    RectTransform* v = View();
    Vec2 view = v ? v->Size() : Vec2{1};
    for (int axis = 0; axis < 2; ++axis) {
      if (over[axis] == 0 || view[axis] <= 0) continue;
      float beyond = -over[axis];
      float rubber = (1 - 1 / (std::abs(beyond) * kRubberStiffness / view[axis] + 1)) * view[axis];
      delta[axis] += over[axis] + (beyond < 0 ? -rubber : rubber);
    }
  }
  MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEvent&) { dragging = false; }

void ScrollRect::OnScroll(PointerEvent&, Vec2 wheel) {
  RectTransform* v = View();
  if (!v) return;
  const Vec2 step = v->LocalRect().Size() * scrollSensitivity;
  Vec2 delta{-wheel.x * step.x, -wheel.y * step.y};
  if (vertical && !horizontal) delta = {0, -wheel.y * step.y};
  Vec2 over = Overshoot(delta);
  if (movementType != MovementType::Unrestricted) delta += over;
  MoveContent(delta);
}

void ScrollRect::OnLateFrame() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time::UnscaledDelta();
  if (dt <= 0) return;
  // While the layout around the list is still moving (the list has just come up, or its view was resized or moved
  // this frame), its bounds mix old and new places: the spring and the coasting wait for a settled frame rather
  // than chase a passing overshoot, which a long first frame would otherwise take in whole.
  if (!LayoutSettled()) {
    lastPosition = c->AnchoredPosition();
    return;
  }
  Vec2 over = Overshoot(Vec2{0});
  if (!dragging) {
    Vec2 move{0};
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && over[axis] != 0) {
        // Spring back so that the overshoot closes within the elasticity time.
        float step = over[axis] * Clamp01(dt / std::max(elasticity, 1e-3f));
        move[axis] = step;
        velocity[axis] = 0;
      } else if (inertia) {
        velocity[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[axis]) < kStopSpeed) velocity[axis] = 0;
        move[axis] = velocity[axis] * dt;
      } else {
        velocity[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 o = Overshoot(move);
      for (int axis = 0; axis < 2; ++axis)
        if (o[axis] != 0) velocity[axis] = 0;
      move += o;
    }
    MoveContent(move);
  } else if (inertia) {
    Vec2 now = c->AnchoredPosition();
    Vec2 v = (now - lastPosition) / dt;
    velocity = velocity + (v - velocity) * Clamp01(dt * 10);
  }
  lastPosition = c->AnchoredPosition();
}

bool ScrollRect::LayoutSettled() {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  const Rect view = v->LocalRect();
  const std::array<Vec2, 4> corners = v->WorldCorners();
  const Vec2 size = c->Size();
  const bool same = settled && view == lastView && corners == lastViewCorners && size == lastContentSize;
  settled = true;
  lastView = view;
  lastViewCorners = corners;
  lastContentSize = size;
  return same;
}

Vec2 ScrollRect::NormalizedPosition() const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return Vec2{0};
  Rect view = v->LocalRect();
  Rect b = BoundsIn(*c, *v);
  Vec2 n{0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = b.Size()[axis] - view.Size()[axis];
    n[axis] = range > 0 ? (view.Min()[axis] - b.Min()[axis]) / range : 0;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return;
  Rect view = v->LocalRect();
  Rect b = BoundsIn(*c, *v);
  Vec2 delta{0};
  for (int axis = 0; axis < 2; ++axis) {
    float range = b.Size()[axis] - view.Size()[axis];
    if (range <= 0) continue;
    float wantMin = view.Min()[axis] - Clamp01(n[axis]) * range;
    delta[axis] = wantMin - b.Min()[axis];
  }
  // The content's parent is normally the viewport, whose units these are.
  MoveContent(delta);
  velocity = Vec2{0};
}

}  // namespace bay
