#pragma once
/// Lets float tracks of a clip drive named properties of components that the animation host does not know,
/// such as a UI image's alpha or fill: such a component implements `AnimatedProperty`.

#include <string_view>

namespace bay {

/// Implemented (beside `Component`) by anything whose floats an animator may write. The animator asks once, when
/// it binds a clip, and writes every evaluation the property is animated.
class AnimatedProperty {
 public:
  virtual ~AnimatedProperty() = default;
  /// True when this component owns `property` ("alpha", "fill", "color.a"...).
  virtual bool HasAnimatedProperty(std::string_view property) const = 0;
  virtual float GetAnimatedProperty(std::string_view property) const = 0;
  virtual void SetAnimatedProperty(std::string_view property, float value) = 0;
};

}  // namespace bay
