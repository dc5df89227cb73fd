#pragma once
/// Draws its object's graphics once more behind them, offset and in one colour: a drop shadow, or with
/// `outline` four copies around them, which keeps HUD text readable over the city.

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class Shadow : public Component {
 public:
  Vec4 effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};  ///< Layout units; +y is up.
  bool outline = false;
};

}  // namespace bay
