#pragma once
/// Automatic layout: groups that place their active children in a row, a column or a grid, elements that state
/// their sizes, and fitters that size an object to its content or to an aspect ratio. The UI module runs them
/// top-down each frame before pointers and drawing.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace bay {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

/// Sizes an object states for the groups that lay it out; negative means unset (layout units).
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;  ///< Share of the spare space.
};

/// The sizes of an object for a layout on one axis (0 horizontal, 1 vertical).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes SizesOf(SceneObject& object, int axis);

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;  ///< Layout units between children.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Host side: places the children inside the object's rectangle.
  virtual void Arrange() = 0;
  virtual LayoutSizes Sizes(int axis) = 0;

 protected:
  std::vector<RectTransform*> LaidOutChildren() const;
  static void PlaceChild(RectTransform& child, int axis, float position, float size);
};

/// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
 public:
  bool childControlWidth = true, childControlHeight = true;            ///< The group sets the children's sizes.
  bool childForceExpandWidth = false, childForceExpandHeight = false;  ///< Children share all the space.
  bool reverseArrangement = false;

  void Arrange() override;
  LayoutSizes Sizes(int axis) override;

 protected:
  explicit LinearLayoutGroup(int mainAxis) : mainAxis(mainAxis) {}
  int mainAxis;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

/// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 cellSpacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void Arrange() override;
  LayoutSizes Sizes(int axis) override;

 private:
  IVec2 Grid(int count, float width) const;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Sets the object's own size to its content's (a group's or a text's) on the chosen axes.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void Fit();
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

/// Keeps the object's rectangle at a width-to-height ratio.
class AspectRatioFitter : public Component {
 public:
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1;  ///< Width over height.
  void Fit();
};

}  // namespace bay
