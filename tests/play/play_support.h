#pragma once
/// What playthrough tests share: the active scene, what the screen shows, and a player's hands on the keys.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "camera_input/utils/camera_math.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

namespace bay::play {

inline std::string ActiveScene() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

/// A visible widget by object name or text.
inline bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(nameOrText) : std::nullopt;
  return w && w->reachable;
}

inline DriverOptions At(std::string scene, std::string profile = {}) {
  RegisterScenes();
  DriverOptions o;
  o.scene = std::move(scene);
  o.profileDir = std::move(profile);
  return o;
}

// A player's hands on the keys (ViewForward, Press, Hold, WalkTo) come from app/player_hands.h.
using bay::Hold;
using bay::Press;
using bay::ViewForward;
using bay::WalkTo;

/// Drags a finger over the look pad until the view looks along `direction` (flattened).
inline void TurnViewTowards(GameDriver& driver, const Vec3& direction) {
  IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
  for (int attempt = 0; attempt < 4; ++attempt) {
    Vec3 f = ViewForward();
    float error = Math::WrapPi(std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z));
    if (std::fabs(error) < 0.03f) return;
    driver.Touch(7, InputEvent::Kind::FingerDown, at);
    driver.Step(1);
    Vec2 p = at;
    const int steps = 20;
    for (int i = 0; i < steps; ++i) {
      p.x += error * pixelsPerRadian / steps;
      driver.Touch(7, InputEvent::Kind::FingerMove, p);
      driver.Step(1);
    }
    driver.Touch(7, InputEvent::Kind::FingerUp, p);
    driver.Step(2);
  }
}

/// Opens the weapon wheel with Tab and taps the slot.
inline bool PickOnTheWheel(GameDriver& driver, int slot, std::string* why = nullptr) {
  driver.SetKey(Key::Tab, true);
  driver.Step(2);
  driver.SetKey(Key::Tab, false);
  driver.Step(2);
  return driver.Tap("WeaponSlot" + std::to_string(slot), why);
}

}  // namespace bay::play
