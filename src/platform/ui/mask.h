#pragma once
/// Clipping: a `RectMask` clips its children (drawing and pointers) to its rectangle; a `Mask` clips their
/// drawing to the solid part of its own image (rounded lists), through the stencil buffer when the target has
/// one and by the rectangle otherwise. Pointers are clipped by the rectangle in both cases.

#include "platform/core/component.h"

namespace bay {

class RectMask : public Component {};

class Mask : public Component {
 public:
  bool showMaskGraphic = true;  ///< False cuts the shape without drawing the masking image itself.
};

}  // namespace bay
