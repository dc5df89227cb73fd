/*
 * Draws the debug windows with Dear ImGui over the finished frame and wraps the ImGui calls that
 * components use. OnInput() flips visibility, and OnRender() starts ImGui on the first visible
 * frame, runs the components' window code between NewFrame and Render, then draws the result.
 * While started, a raw input listener feeds SDL events to ImGui and tells the input module which
 * ones to withhold from the game. The ImGui state is bound to one GL context and is rebuilt when
 * another becomes current. The Gui functions need a frame in progress, so they belong inside that
 * window code.
 */
#include "platform/ui/debug_gui.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/log.h"
#include "platform/render/detail/gl.h"

namespace bay {

DebugGui::DebugGui() = default;

DebugGui::~DebugGui() { Stop(); }

// A plain function with a self pointer, since it is registered as a callback. Returning true
// claims the event for the debug windows; while they are hidden nothing is claimed or forwarded.
bool DebugGui::OnEvent(const void* nativeEvent, void* self) {
  auto* gui = static_cast<DebugGui*>(self);
  if (!gui->started || !gui->visible) return false;
  auto* e = static_cast<const SDL_Event*>(nativeEvent);
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(gui->context));
  ImGui_ImplSDL2_ProcessEvent(e);
  ImGuiIO& io = ImGui::GetIO();
  // Clicks and keys on a debug window stay there; everything else reaches the game too.
  switch (e->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

// Needs a current GL window and context. Without them it returns false with nothing created, and
// OnRender() tries again on the next visible frame.
bool DebugGui::Start() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  void* gl = SDL_GL_GetCurrentContext();
  if (!window || !gl) return false;
  IMGUI_CHECKVERSION();
  auto* ctx = ImGui::CreateContext();
  context = ctx;
  ImGui::GetIO().IniFilename = nullptr;  // Window placement is not saved next to the game.
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, gl) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
    Log::Error("the debug windows could not start");
    ImGui::DestroyContext(ctx);
    context = nullptr;
    return false;
  }
  // Remembered so that OnRender() and Stop() can tell whether the GL objects made here belong to
  // the context now current.
  glContext = gl;
  started = true;
  if (Input* in = Input::Current()) in->SetRawListener(&DebugGui::OnEvent, this);
  return true;
}

// Does nothing unless started, so the destructor can call it at any time. The listener goes first,
// so no event reaches a context that is being destroyed.
void DebugGui::Stop() {
  if (!started) return;
  if (Input* in = Input::Current()) in->SetRawListener(nullptr, nullptr);
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
  // GL object names mean something only in the context that made them; under another one, deleting
  // them could hit the game's own objects.
  if (SDL_GL_GetCurrentContext() == glContext) ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context));
  context = nullptr;
  started = false;
}

void DebugGui::OnInput() {
  if (Input* in = Input::Current(); in && toggleKey != Key::None && in->RawKeyDown(toggleKey)) visible = !visible;
}

void DebugGui::OnRender() {
  if (!visible) return;
  // A recreated GL context leaves the old font texture and shaders unusable, so everything is torn
  // down and started again in this same frame.
  if (started && SDL_GL_GetCurrentContext() != glContext) Stop();
  if (!started && !Start()) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context));
  // The backends go before ImGui::NewFrame(), which relies on the display size, time and input
  // they supply.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (Engine::Exists()) Engine::Current().RunDebugGui();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The window library's GL backend, built for desktop GL, asks this GL for a state it does not know and leaves an
  // enum error each frame though it draws correctly; it is taken here, so the renderer does not report it as its own.
  while (glGetError() != GL_NO_ERROR) {
  }
  ++framesDrawn;
}

namespace Gui {

// ImGui wants a terminated string and a string_view need not be one, hence the temporary copy here
// and in the wrappers below.
bool Begin(std::string_view title, bool* open) { return ImGui::Begin(std::string(title).c_str(), open); }
void End() { ImGui::End(); }
void SetNextWindowPlacement(Vec2 position, Vec2 size) {
  // A window first opens whole on the display, however large it asks to be; it scrolls what does not fit.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (display.x > 0 && display.y > 0) {
    constexpr float kEdge = 10;
    // On an 800 wide display a window at x 100 asking for 900 gets 800 - 100 - 10 = 690. The floor
    // of 100 is applied last and wins: at x 750 the room is 40, yet the width is 100.
    size.x = std::max(std::min(size.x, display.x - position.x - kEdge), 100.0f);
    size.y = std::max(std::min(size.y, display.y - position.y - kEdge), 100.0f);
  }
  // The first-use condition lets the user move and resize the window afterwards, though this is
  // called each frame.
  ImGui::SetNextWindowPos({position.x, position.y}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({size.x, size.y}, ImGuiCond_FirstUseEver);
}
// Taken as plain text, so a percent sign prints as itself, and the explicit end means no
// terminator is needed.
void Text(std::string_view text) { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }
bool Button(std::string_view label) { return ImGui::Button(std::string(label).c_str()); }
bool Checkbox(std::string_view label, bool* value) { return ImGui::Checkbox(std::string(label).c_str(), value); }
bool SliderFloat(std::string_view label, float* value, float minimum, float maximum) {
  return ImGui::SliderFloat(std::string(label).c_str(), value, minimum, maximum);
}
bool SliderInt(std::string_view label, int* value, int minimum, int maximum) {
  return ImGui::SliderInt(std::string(label).c_str(), value, minimum, maximum);
}
bool InputText(std::string_view label, std::string* value) {
  // The overload from imgui_stdlib, which resizes the string as the user types.
  return ImGui::InputText(std::string(label).c_str(), value);
}
bool CollapsingHeader(std::string_view label) { return ImGui::CollapsingHeader(std::string(label).c_str()); }
void SetNextItemWidth(float width) { ImGui::SetNextItemWidth(width); }
void SameLine(float offsetFromStart) { ImGui::SameLine(offsetFromStart); }
bool Combo(std::string_view label, int* index, const std::vector<std::string>& items) {
  // An index outside the list shows an empty preview and selects no row, so picking any item then
  // counts as a change.
  int shown = *index >= 0 && *index < static_cast<int>(items.size()) ? *index : -1;
  bool changed = false;
  // True only while the list is open; EndCombo() must be called in that case alone.
  if (ImGui::BeginCombo(std::string(label).c_str(), shown >= 0 ? items[shown].c_str() : "")) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      if (ImGui::Selectable(items[i].c_str(), i == shown) && i != *index) {
        *index = i;
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  return changed;
}
void Box(std::string_view label, float height) {
  ImGui::Separator();
  float top = ImGui::GetCursorPosY();
  ImGui::TextUnformatted(label.data(), label.data() + label.size());
  float used = ImGui::GetCursorPosY() - top;
  // The label's height counts towards the total: with a height of 40 and 17 used by the label, a
  // spacer of 23 is added. A label that is already taller gets none.
  if (height > used) ImGui::Dummy({1, height - used});
}
void Separator() { ImGui::Separator(); }

}  // namespace Gui
}  // namespace bay
