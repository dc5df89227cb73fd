#pragma once
/// Places a UI object inside its parent's rectangle by anchors, pivot, anchored position and size delta. The
/// object's transform holds the result: a root canvas maps layout units to screen pixels, so world positions of
/// UI objects are screen pixels from the bottom left.

#include <array>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace bay {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  /// A copy keeps its anchored position under whatever parent it is instantiated into.
  RectTransform(const RectTransform& other);

  Vec2 AnchorMin() const { return anchorMin; }
  Vec2 AnchorMax() const { return anchorMax; }
  Vec2 Pivot() const { return pivot; }
  Vec2 SizeDelta() const { return sizeDelta; }
  /// Offset of the pivot from the anchors' reference point (layout units).
  Vec2 AnchoredPosition() const;
  /// Anchors are fractions of the parent's rectangle (default both 0.5, the centre).
  void SetAnchors(Vec2 min, Vec2 max);
  /// Pivot as a fraction of the own rectangle (default 0.5, 0.5).
  void SetPivot(Vec2 p);
  /// Size beyond the anchors' span (layout units, default 100 x 100).
  void SetSizeDelta(Vec2 s);
  void SetAnchoredPosition(Vec2 p);
  /// Sets the size itself, whatever the anchors span.
  void SetSize(Vec2 size);
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 o);
  void SetOffsetMax(Vec2 o);
  /// Anchors, offsets and pivot at once, the usual way to place an element.
  void Place(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 anchoredPosition, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
  /// Fills the parent, inset by `inset` on every side.
  void Stretch(float inset = 0);

  /// The rectangle in the object's own units, relative to its pivot.
  Rect LocalRect() const;
  Vec2 Size() const { return LocalRect().Size(); }
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> WorldCorners() const;
  /// Bounds of the corners in screen pixels.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 p) const;
  /// Screen pixels to the object's local units (relative to the pivot).
  Vec2 ScreenToLocal(Vec2 p) const;

  /// Host side: places the transform for the parent's current rectangle.
  void Apply();
  RectTransform* ParentRect() const;

 private:
  Rect ParentLocalRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  /// Records the placement just made: the parent it was made under and the anchor reference it measured from.
  void Remember(const RectTransform* parent, Vec2 reference) const;

  Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta{100, 100};
  mutable Vec2 appliedReference{0};  ///< Anchor reference point when the transform was last placed.
  mutable const void* appliedParent = nullptr;
  mutable bool applied = false;
  mutable bool trustReference = false;  ///< Freshly copied: the reference holds under the new parent once.
};

}  // namespace bay
