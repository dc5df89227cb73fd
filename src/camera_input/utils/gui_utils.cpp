#include "camera_input/utils/gui_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/ui/debug_gui.h"

namespace bay {

namespace {

constexpr float kComponentWidth = 80;  ///< Points per component field of a vector row.

/// The label's shown part: a "##" suffix only tells rows of the same name apart.
void Label(const std::string& label) {
  Gui::Text(label.substr(0, label.find("##")));
  Gui::SameLine(GUIUtils::kLabelWidth);
}

/// Edits `count` components in text fields; true when one of them changed by more than rounding.
bool Components(const std::string& label, float* values, int count) {
  Label(label);
  bool changed = false;
  static constexpr const char* kAxes[] = {"x", "y", "z"};
  for (int i = 0; i < count; ++i) {
    if (i > 0) Gui::SameLine();
    std::string text = fmt::format("{:g}", values[i]);
    Gui::SetNextItemWidth(kComponentWidth);
    if (!Gui::InputText(fmt::format("##{}.{}", label, kAxes[i]), &text)) continue;
    float before = values[i];
    if (GUIUtils::ParseComponent(text, values[i]))
      changed = changed || (values[i] - before) * (values[i] - before) > 1e-10f;
  }
  return changed;
}

}  // namespace

bool GUIUtils::ParseComponent(const std::string& text, float& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  float v = 0;
  auto [end, err] = std::from_chars(first, last, v);
  if (err != std::errc() || end == first || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool GUIUtils::SliderEdit(const std::string& label, float min, float max, float& value) {
  Label(label);
  float before = value;
  float v = value;
  // A value set outside the range by a file stays as it is until the slider is moved.
  if (Gui::SliderFloat("##" + label, &v, min, max)) value = std::clamp(v, std::min(min, max), std::max(min, max));
  return value != before;
}

bool GUIUtils::SliderEdit(const std::string& label, int min, int max, int& value) {
  Label(label);
  int before = value;
  int v = value;
  // A value set outside the range by a file stays as it is until the slider is moved.
  if (Gui::SliderInt("##" + label, &v, min, max)) value = std::clamp(v, std::min(min, max), std::max(min, max));
  return value != before;
}

bool GUIUtils::Toggle(const std::string& label, bool& value) {
  Label(label);
  return Gui::Checkbox("##" + label, &value);
}

bool GUIUtils::String(const std::string& label, std::string& input) {
  Label(label);
  return Gui::InputText("##" + label, &input);
}

bool GUIUtils::Vector2(const std::string& label, Vec2& input) {
  float v[2] = {input.x, input.y};
  bool changed = Components(label, v, 2);
  input = {v[0], v[1]};
  return changed;
}

bool GUIUtils::Vector3(const std::string& label, Vec3& input) {
  float v[3] = {input.x, input.y, input.z};
  bool changed = Components(label, v, 3);
  input = {v[0], v[1], v[2]};
  return changed;
}

void GUIUtils::Separator(const std::string& label, float height) { Gui::Box(label, height); }

bool GUIUtils::Selection(const std::string&, const std::vector<std::string>&, int&) { return false; }

}  // namespace bay
