#pragma once
/// Clipping: a `RectMask` clips its children (drawing and pointers) to its rectangle; a `Mask` does the same
/// with the shape of its own image, approximated by the image's rectangle.

#include "platform/core/component.h"

namespace bay {

class RectMask : public Component {};

class Mask : public Component {
 public:
  bool showMaskGraphic = true;  ///< False hides the masking image itself.
};

}  // namespace bay
