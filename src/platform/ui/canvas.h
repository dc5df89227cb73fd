#pragma once
/// A screen-space overlay that holds UI objects. A root canvas covers the screen; its scaler maps layout units to
/// pixels from a reference resolution, so one layout holds from 960x540 to 4K and from 4:3 to 21:9 (and, with a
/// narrowest aspect, on a taller screen, which keeps the width of that aspect's layout; with a widest aspect, on a
/// wider screen, which keeps the height of that aspect's layout). A root canvas
/// sits at the scene root (or under an object that is neither moved nor scaled). A canvas nested in another draws
/// with it, unless it overrides the sorting.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  int sortOrder = 0;             ///< Higher draws later, on top, and takes pointers first.
  bool overrideSorting = false;  ///< Nested: draws and takes pointers at its own sort order, not its parent's.
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920, 1080};  ///< Layout units of the reference screen.
  /// 0 matches the width, 1 the height; between, a logarithmic blend of the two (default 0.5).
  float matchWidthOrHeight = 0.5f;
  float scaleFactor = 1;  ///< Pixels per layout unit in constant pixel mode.
  /// Width over height below which the layout grows no narrower: a narrower (taller) screen is scaled as the screen
  /// of its width at this aspect, so a layout made for that aspect keeps its width and gains height (0, off).
  float narrowestAspect = 0;
  /// Width over height above which the layout grows no wider in scale: a wider (shorter) screen is scaled as the
  /// screen of its height at this aspect, so a layout made for that aspect keeps its height and gains width (0, off).
  float widestAspect = 0;

  /// Pixels per layout unit for a screen size.
  float ScaleFor(IVec2 screen) const;
  /// Pixels per layout unit at the last layout pass.
  float CurrentScale() const { return currentScale; }
  bool IsRoot() const;
  /// Host side: sizes the canvas to the screen.
  void FitScreen(IVec2 screen);
  /// Host side: canvases that are active and enabled, in the order they were enabled.
  static std::vector<Canvas*> ActiveCanvases();
  void OnEnable();
  void OnDisable();

 private:
  float currentScale = 1;
};

/// Fades and gates a whole subtree: its alpha multiplies its children's, and it can refuse input.
class CanvasGroup : public Component {
 public:
  float alpha = 1;             ///< 0..1, multiplies every graphic below.
  bool interactable = true;    ///< False disables the widgets below.
  bool blocksRaycasts = true;  ///< False lets pointers pass through the subtree.
  bool ignoreParentGroups = false;
};

}  // namespace bay
