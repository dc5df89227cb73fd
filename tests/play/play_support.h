#pragma once
/// What playthrough tests share: the active scene, what the screen shows, and a player's hands on the keys.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "app/game_driver.h"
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

/// The view's forward direction on the ground.
inline Vec3 ViewForward() {
  SceneObject* cam = SceneObject::FindWithTag("MainCamera");
  Vec3 f = cam ? cam->transform.Forward() : kVec3Forward;
  f.y = 0;
  return Length(f) > 1e-4f ? Normalize(f) : kVec3Forward;
}

inline void Press(GameDriver& driver, Key key) {
  driver.SetKey(key, true);
  driver.Step();
  driver.SetKey(key, false);
  driver.Step();
}

inline void Hold(GameDriver& driver, Key key, float seconds) {
  driver.SetKey(key, true);
  driver.Wait(seconds);
  driver.SetKey(key, false);
}

/// Walks `who` with the view-relative keys until `done` holds, choosing the keys each frame from where the goal lies
/// as the view sees it, as a player steers by what he sees. Extra keys (sprint) stay held throughout.
inline bool WalkTo(GameDriver& driver, SceneObject& who, const std::function<Vec3()>& goal,
                   const std::function<bool()>& done, float seconds, float slack = 0.15f) {
  const int frames = static_cast<int>(seconds * 60);
  Key held[2] = {Key::None, Key::None};
  bool ok = false;
  for (int i = 0; i < frames && !(ok = done()); ++i) {
    Vec3 d = goal() - who.transform.Position();
    d.y = 0;
    Vec3 f = ViewForward(), r(f.z, 0, -f.x);
    float along = Dot(d, f), side = Dot(d, r);
    Key want[2] = {along > slack ? Key::W : along < -slack ? Key::S : Key::None,
                   side > slack ? Key::D : side < -slack ? Key::A : Key::None};
    for (int k = 0; k < 2; ++k)
      if (want[k] != held[k]) {
        if (held[k] != Key::None) driver.SetKey(held[k], false);
        if (want[k] != Key::None) driver.SetKey(want[k], true);
        held[k] = want[k];
      }
    driver.Step(1);
  }
  for (Key k : held)
    if (k != Key::None) driver.SetKey(k, false);
  return ok;
}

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
