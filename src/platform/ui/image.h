#pragma once
/// Draws a sprite (or a plain colour) in its rectangle: stretched, nine-sliced, or filled part-way.

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace bay {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  ///< None draws the plain colour.
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;  ///< Simple and filled: fit the sprite's shape inside the rectangle.
  bool fillCenter = true;       ///< Sliced: draw the middle patch.
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  ///< Radial only.

  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }  ///< 0..1, default 1.

  void Populate(UiDrawList& list, float pixelsPerUnit) override;

 private:
  void PopulateSimple(UiDrawList& list, Rect r, Vec4 uv);
  void PopulateSliced(UiDrawList& list, Rect r, Vec4 uv);
  void PopulateLinearFill(UiDrawList& list, Rect r, Vec4 uv);
  void PopulateRadialFill(UiDrawList& list, Rect r, Vec4 uv);
  Rect AspectFit(Rect r) const;

  float fillAmount = 1;
};

}  // namespace bay
