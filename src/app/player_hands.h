#pragma once
/// A player's hands on the keys, for scripted play through GameDriver: taps of a key, holds, and walking towards
/// a point by the view-relative keys as a player steers by what he sees.

#include <functional>

#include "app/game_driver.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

/// The view's forward direction on the ground.
Vec3 ViewForward();

/// Down for one frame, then up for one.
void Press(GameDriver& driver, Key key);

void Hold(GameDriver& driver, Key key, float seconds);

/// Keys held in two slots, as two fingers hold them (the walk's forward and side keys, a car's pedal and wheel):
/// choosing another key for a slot lets go of the one it held first. Nothing is let go on its own.
class HeldKeys {
 public:
  explicit HeldKeys(GameDriver& driver) : driver(driver) {}
  void Hold(int slot, Key want);
  Key Held(int slot) const { return held[slot]; }
  void ReleaseAll();

 private:
  GameDriver& driver;
  Key held[2] = {Key::None, Key::None};
};

/// Walks `who` with the view-relative keys until `done` holds, choosing the keys each frame from where the goal lies
/// as the view sees it. Extra keys (sprint) stay held throughout. `frame`, when given, runs after every frame and
/// stops the walk by returning false. True once `done` held.
bool WalkTo(GameDriver& driver, SceneObject& who, const std::function<Vec3()>& goal,
            const std::function<bool()>& done, float seconds, float slack = 0.15f,
            const std::function<bool()>& frame = {});

}  // namespace bay
