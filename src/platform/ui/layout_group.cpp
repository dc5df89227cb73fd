/*
 * Measures and places the children of linear and grid layouts, and fits rectangles to their
 * content or to an aspect ratio. SizesOf and the groups' Sizes call each other down the tree, so a
 * group's wish takes in the groups nested in it. Arrange then shares out the group's present size
 * and writes each child through PlaceChild, one axis at a time. It doesn't arrange nested groups,
 * so an outer group has to go before an inner one that reads the size it was given.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {

// Axis 0 is width, 1 height. An enabled layout group outranks a text, and with neither the present
// size serves as both minimum and preference. An enabled LayoutElement then replaces single
// values, where a negative one means not set and 0 counts.
LayoutSizes SizesOf(SceneObject& o, int axis) {
  LayoutSizes s;
  auto* rt = o.Get<RectTransform>();
  bool intrinsic = false;
  if (auto* g = o.Get<LayoutGroup>(); g && g->Enabled()) {
    s = g->Sizes(axis);
    intrinsic = true;
  } else if (auto* t = o.Get<Text>(); t && t->Enabled()) {
    s.preferred = axis == 0 ? t->PreferredWidth() : t->PreferredHeight();
    intrinsic = true;
  }
  if (!intrinsic && rt) s.preferred = s.min = rt->Size()[axis];
  if (auto* e = o.Get<LayoutElement>(); e && e->Enabled()) {
    float mn = axis == 0 ? e->minWidth : e->minHeight;
    float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
    float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : Owner().transform.Children()) {
    SceneObject& c = t->Owner();
    if (!c.ActiveSelf()) continue;
    if (auto* e = c.Get<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
    if (auto* rt = c.Get<RectTransform>()) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
  // Measured from the parent's top-left: x grows right, y grows down.
  Vec2 amin = child.AnchorMin(), amax = child.AnchorMax();
  // Both anchors go to the left or top edge, so the size delta is the size itself, whatever the
  // parent's size.
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  Vec2 sd = child.SizeDelta();
  sd[axis] = size;
  Vec2 pivot = child.Pivot();
  Vec2 ap = child.AnchoredPosition();
  // The pivot is what gets positioned: 10 down with height 40 and pivot 0.5 gives -(10 + 20) =
  // -30, as anchored y grows up.
  ap[axis] = axis == 0 ? position + size * pivot.x : -(position + size * (1 - pivot.y));
  child.Place(amin, amax, ap, sd, pivot);
}

namespace {

float AlignmentFactor(TextAnchor a, int axis) {
  // Values run in rows of three: 5 gives column 2, so 1 across (right), and row 1, so 0.5 down
  // (middle).
  int i = static_cast<int>(a);
  return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;  // 0 left/top, 1 right/bottom.
}

}  // namespace

LayoutSizes LinearLayoutGroup::Sizes(int axis) {
  LayoutSizes total;
  auto children = LaidOutChildren();
  float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  for (size_t i = 0; i < children.size(); ++i) {
    LayoutSizes c = SizesOf(children[i]->Owner(), axis);
    bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    if (!controlled) c.min = c.preferred = children[i]->Size()[axis];
    // Sizes add up along the main axis, while across it the largest counts: three children of 50
    // with spacing 10 and padding 5 at each end need 150 + 20 + 10 = 180.
    if (axis == mainAxis) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
      if (i > 0) total.min += spacing, total.preferred += spacing;
    } else {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  total.min += pad;
  total.preferred += pad;
  return total;
}

void LinearLayoutGroup::Arrange() {
  auto* self = Owner().Get<RectTransform>();
  if (!self) return;
  auto children = LaidOutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  Vec2 size = self->Size();
  float padStart[2] = {padding.left, padding.top};
  float padSum[2] = {padding.left + padding.right, padding.top + padding.bottom};
  bool control[2] = {childControlWidth, childControlHeight};
  bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
  int cross = 1 - mainAxis;

  std::vector<LayoutSizes> sizes;
  float used = 0, flexSum = 0;
  for (auto* c : children) {
    LayoutSizes s = SizesOf(c->Owner(), mainAxis);
    if (!control[mainAxis]) s.min = s.preferred = c->Size()[mainAxis], s.flexible = 0;
    if (expand[mainAxis]) s.flexible = std::max(s.flexible, 1.0f);
    sizes.push_back(s);
    used += s.preferred;
    flexSum += s.flexible;
  }
  if (!children.empty()) used += spacing * static_cast<float>(children.size() - 1);
  float avail = size[mainAxis] - padSum[mainAxis];
  float spare = avail - used;
  float start = padStart[mainAxis];
  // Alignment matters along the main axis only when no child stretches, as flexible ones take up
  // the spare room.
  if (spare > 0 && flexSum <= 0) start += spare * AlignmentFactor(childAlignment, mainAxis);
  float pos = start;
  for (size_t i = 0; i < children.size(); ++i) {
    float s = sizes[i].preferred;
    // Spare room goes by weight: 60 left over between weights 1 and 2 adds 20 and 40.
    if (spare > 0 && flexSum > 0) s += spare * sizes[i].flexible / flexSum;
    // Children shrink in proportion to their size: two of 100 with no spacing in 150 go down to 75
    // each. The minimum wins over the fit, so the children can run past the edge.
    if (spare < 0 && control[mainAxis]) s = std::max(sizes[i].min, s + spare * s / std::max(used, 1e-3f));
    PlaceChild(*children[i], mainAxis, pos, s);
    pos += s + spacing;

    float crossAvail = size[cross] - padSum[cross];
    float cs = children[i]->Size()[cross];
    if (control[cross]) {
      LayoutSizes c = SizesOf(children[i]->Owner(), cross);
      cs = expand[cross] || c.flexible > 0 ? crossAvail : std::min(c.preferred, crossAvail);
    }
    PlaceChild(*children[i], cross, padStart[cross] + (crossAvail - cs) * AlignmentFactor(childAlignment, cross), cs);
  }
}

IVec2 GridLayoutGroup::Grid(int count, float width) const {
  int cols = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
  } else if (constraint == GridConstraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    cols = std::max(1, (count + rows - 1) / rows);
  } else {
    // A row has one gap fewer than columns, so one is added to make each column cost cell plus
    // spacing: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps a
    // rounding error from losing a column that fits exactly.
    float inner = width - padding.left - padding.right + cellSpacing.x;
    cols = std::max(1, static_cast<int>(std::floor((inner + 0.001f) / (cellSize.x + cellSpacing.x))));
  }
  int rows = std::max(1, (count + cols - 1) / cols);
  // Columns that would stay empty are dropped, so two items under a fixed count of 5 are aligned
  // as a block two wide.
  if (count > 0 && cols > count) cols = count;
  return {cols, rows};
}

LayoutSizes GridLayoutGroup::Sizes(int axis) {
  auto children = LaidOutChildren();
  auto* self = Owner().Get<RectTransform>();
  int n = static_cast<int>(children.size());
  IVec2 g;
  // The width wished for can't rest on the present width, so a flexible grid aims at a square: 10
  // items give ceil(3.16) = 4 columns.
  if (axis == 0 && constraint == GridConstraint::Flexible)
    g = {std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))), 0};
  else
    g = Grid(n, self ? self->Size().x : 0);
  LayoutSizes s;
  if (axis == 0)
    s.preferred = padding.left + padding.right + g.x * cellSize.x + std::max(0, g.x - 1) * cellSpacing.x;
  else
    s.preferred = padding.top + padding.bottom + g.y * cellSize.y + std::max(0, g.y - 1) * cellSpacing.y;
  s.min = s.preferred;
  return s;
}

void GridLayoutGroup::Arrange() {
  auto* self = Owner().Get<RectTransform>();
  if (!self) return;
  auto children = LaidOutChildren();
  int n = static_cast<int>(children.size());
  Vec2 size = self->Size();
  IVec2 g = Grid(n, size.x);
  Vec2 block{g.x * cellSize.x + std::max(0, g.x - 1) * cellSpacing.x,
             g.y * cellSize.y + std::max(0, g.y - 1) * cellSpacing.y};
  Vec2 avail{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
  // The block is aligned as a whole, so an unfilled last row starts at the same left edge as the
  // others.
  Vec2 start{padding.left + (avail.x - block.x) * AlignmentFactor(childAlignment, 0),
             padding.top + (avail.y - block.y) * AlignmentFactor(childAlignment, 1)};
  for (int i = 0; i < n; ++i) {
    int col = i % g.x, row = i / g.x;
    PlaceChild(*children[i], 0, start.x + col * (cellSize.x + cellSpacing.x), cellSize.x);
    PlaceChild(*children[i], 1, start.y + row * (cellSize.y + cellSpacing.y), cellSize.y);
  }
}

void ContentSizeFitter::Fit() {
  auto* rt = Owner().Get<RectTransform>();
  if (!rt) return;
  FitMode modes[2] = {horizontalFit, verticalFit};
  // Width goes first: a flexible grid's height is worked out from the width the rectangle has by
  // then.
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    LayoutSizes s = SizesOf(Owner(), axis);
    rt->SetSizeWithCurrentAnchors(axis, modes[axis] == FitMode::MinSize ? s.min : s.preferred);
  }
}

void AspectRatioFitter::Fit() {
  auto* rt = Owner().Get<RectTransform>();
  if (!rt || aspectMode == AspectMode::None || aspectRatio <= 0) return;
  Vec2 size = rt->Size();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(1, size.x / aspectRatio);
      break;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(0, size.y * aspectRatio);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->ParentRect();
      if (!parent) return;
      Vec2 p = parent->Size();
      bool fit = aspectMode == AspectMode::FitInParent;
      // For ratio 1 in a 200 by 100 parent, fitting takes the height and gives 100 by 100, while
      // enveloping takes the width and gives 200 by 200.
      Vec2 s = (p.x / p.y > aspectRatio) == fit ? Vec2{p.y * aspectRatio, p.y} : Vec2{p.x, p.x / aspectRatio};
      rt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, s, rt->Pivot());
      break;
    }
    case AspectMode::None:
      break;
  }
}

}  // namespace bay
