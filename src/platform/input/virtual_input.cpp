#include "platform/input/virtual_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bay {

bool VirtualInput::RegisterAxis(std::string_view name) {
  if (axes.contains(name)) {
    Log::Warning("There is already a virtual axis named {} registered.", name);
    return false;
  }
  axes.emplace(std::string(name), 0.0f);
  return true;
}

void VirtualInput::UnregisterAxis(std::string_view name) {
  if (auto it = axes.find(name); it != axes.end()) axes.erase(it);
}

bool VirtualInput::AxisExists(std::string_view name) { return axes.contains(name); }

void VirtualInput::SetAxis(std::string_view name, float value) {
  auto it = axes.find(name);
  if (it == axes.end()) return;
  it->second = std::isfinite(value) ? value : 0.0f;
}

float VirtualInput::GetAxis(std::string_view name) {
  auto it = axes.find(name);
  return it == axes.end() ? 0.0f : it->second;
}

VirtualInput::Button& VirtualInput::FindOrAddButton(std::string_view name) {
  auto it = buttons.find(name);
  if (it == buttons.end()) it = buttons.emplace(std::string(name), Button{}).first;
  return it->second;
}

bool VirtualInput::ButtonExists(std::string_view name) { return buttons.contains(name); }

void VirtualInput::PressButton(std::string_view name, const void* holder) {
  Button& b = FindOrAddButton(name);
  if (std::find(b.holders.begin(), b.holders.end(), holder) == b.holders.end()) b.holders.push_back(holder);
  b.releasePending = false;
  if (b.held) return;
  b.held = true;
  b.downFrame = Time::FrameCount();
  b.pressStep = Time::FixedNow();
}

namespace {
// The physics clock reads the same from a press until the end of the next step, so the step that first sees a
// press (or a release) is the one whose clock equals the clock at that moment: the step running then, or else the
// next to run.
bool EdgeInThisStep(double edgeStep) { return Time::InFixedStep() && Time::FixedNow() == edgeStep; }
}  // namespace

void VirtualInput::ReleaseButton(std::string_view name, const void* holder) {
  Button& b = FindOrAddButton(name);
  std::erase(b.holders, holder);
  if (!b.held || !b.holders.empty()) return;
  // Without a step since the press, nothing in the physics steps has seen it yet; with time stopped none will come.
  if (Time::FixedNow() == b.pressStep) {
    if (Time::Scale() > 0) {
      b.releasePending = true;
      return;
    }
    b.pressStep = -1;  // no step saw the press; none shall see it go down once time runs again
  }
  b.held = false;
  b.releasePending = false;
  b.upFrame = Time::FrameCount();
  b.releaseStep = Time::FixedNow();
}

VirtualInput::Button& VirtualInput::Settled(std::string_view name) {
  Button& b = FindOrAddButton(name);
  if (b.releasePending && (Time::FixedNow() != b.pressStep || Time::Scale() <= 0)) {
    b.held = false;
    b.releasePending = false;
    b.upFrame = Time::FrameCount();
    b.releaseStep = Time::FixedNow();
  }
  return b;
}

bool VirtualInput::GetButton(std::string_view name) { return Settled(name).held; }

bool VirtualInput::GetButtonDown(std::string_view name) {
  const Button& b = Settled(name);
  return Time::InFixedStep() ? EdgeInThisStep(b.pressStep) : b.downFrame == Time::FrameCount();
}

bool VirtualInput::GetButtonUp(std::string_view name) {
  const Button& b = Settled(name);
  return Time::InFixedStep() ? EdgeInThisStep(b.releaseStep) : b.upFrame == Time::FrameCount();
}

void VirtualInput::Clear() {
  axes.clear();
  buttons.clear();
}

}  // namespace bay
