#pragma once
/// Debug windows: the module starts a frame of the immediate-mode window library, lets every component draw its
/// windows (`OnDebugGui`) and draws them over everything. `Gui` is the narrow set of calls components use.

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/math/math.h"

namespace bay {

class DebugGui : public EngineModule {
 public:
  DebugGui();
  ~DebugGui() override;
  void OnInput() override;
  void OnRender() override;

  bool Visible() const { return visible; }
  void SetVisible(bool on) { visible = on; }  ///< Default off.
  Key toggleKey = Key::F1;                    ///< Shows and hides the windows.
  /// Frames drawn so far (tests check that drawing happened).
  int FramesDrawn() const { return framesDrawn; }

 private:
  bool Start();
  void Stop();
  static bool OnEvent(const void* nativeEvent, void* self);
  bool visible = false;
  bool started = false;
  void* context = nullptr;
  void* glContext = nullptr;
  int framesDrawn = 0;
};

namespace Gui {

/// A window; `End()` must follow even when it returns false (collapsed).
bool Begin(std::string_view title, bool* open = nullptr);
void End();
void SetNextWindowPlacement(Vec2 position, Vec2 size);  ///< Screen points from the top left.
void Text(std::string_view text);
template <class... Args>
void TextF(fmt::format_string<Args...> f, Args&&... args) {
  Text(fmt::format(f, std::forward<Args>(args)...));
}
bool Button(std::string_view label);
bool Checkbox(std::string_view label, bool* value);
bool SliderFloat(std::string_view label, float* value, float minimum, float maximum);
bool SliderInt(std::string_view label, int* value, int minimum, int maximum);
bool InputText(std::string_view label, std::string* value);
bool CollapsingHeader(std::string_view label);
/// The next widget on this line; a positive offset puts it that many points from the window's left edge.
void SameLine(float offsetFromStart = 0);
/// The width of the next widget's field, in points.
void SetNextItemWidth(float width);
/// A drop-down list of `items`; true when the choice changed.
bool Combo(std::string_view label, int* index, const std::vector<std::string>& items);
/// A full-width rule with `label` under it, taking at least `height` points.
void Box(std::string_view label, float height);
void Separator();

}  // namespace Gui
}  // namespace bay
