#pragma once
/// Rows of the parameter tuning window: a label in a column of its own, then the widget that edits the value.
/// Every call draws into the debug window being built and reports whether the value changed this frame.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bay {

class GUIUtils {
 public:
  static constexpr float kLabelWidth = 130;  ///< Points from the window's edge to the widgets.

  /// A slider; a value it sets is clamped into [min, max].
  static bool SliderEdit(const std::string& label, float min, float max, float& value);
  static bool SliderEdit(const std::string& label, int min, int max, int& value);
  static bool Toggle(const std::string& label, bool& value);
  static bool String(const std::string& label, std::string& input);
  /// One text field per component; a component whose text does not read as a number keeps its value.
  static bool Vector2(const std::string& label, Vec2& input);
  static bool Vector3(const std::string& label, Vec3& input);
  /// A full-width rule with the label, at least `height` points tall.
  static void Separator(const std::string& label, float height);
  /// Choices are not edited in the window: nothing is drawn and nothing changes.
  static bool Selection(const std::string& label, const std::vector<std::string>& labels, int& index);

  /// Reads a component's text; false (and the value untouched) when it is no finite number.
  static bool ParseComponent(const std::string& text, float& value);
};

}  // namespace bay
