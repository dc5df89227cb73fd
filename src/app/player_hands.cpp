/*
 * Plays keys through a GameDriver: WalkTo takes the camera's ground heading anew each frame and
 * steers through HeldKeys, which sends key changes only when a slot's choice changes.
 */
#include "app/player_hands.h"

#include "platform/core/scene_object.h"

namespace bay {

Vec3 ViewForward() {
  SceneObject* cam = SceneObject::FindWithTag("MainCamera");
  Vec3 f = cam ? cam->transform.Forward() : kVec3Forward;
  f.y = 0;
  // Looking straight up or down leaves no ground direction to normalize, so world forward stands
  // in.
  return Length(f) > 1e-4f ? Normalize(f) : kVec3Forward;
}

void Press(GameDriver& driver, Key key) {
  driver.SetKey(key, true);
  driver.Step();
  driver.SetKey(key, false);
  driver.Step();
}

void Hold(GameDriver& driver, Key key, float seconds) {
  driver.SetKey(key, true);
  driver.Wait(seconds);
  driver.SetKey(key, false);
}

void HeldKeys::Hold(int slot, Key want) {
  if (want == held[slot]) return;
  if (held[slot] != Key::None) driver.SetKey(held[slot], false);
  if (want != Key::None) driver.SetKey(want, true);
  held[slot] = want;
}

void HeldKeys::ReleaseAll() {
  Hold(0, Key::None);
  Hold(1, Key::None);
}

bool WalkTo(GameDriver& driver, SceneObject& who, const std::function<Vec3()>& goal,
            const std::function<bool()>& done, float seconds, float slack, const std::function<bool()>& frame) {
  const int frames = static_cast<int>(seconds * 60);
  HeldKeys keys(driver);
  bool ok = false;
  for (int i = 0; i < frames && !(ok = done()); ++i) {
    Vec3 d = goal() - who.transform.Position();
    d.y = 0;
    // With f (0,0,1), r is (1,0,0): d (2,0,-1) gives along -1 and side 2, holding S and D at the
    // default slack.
    Vec3 f = ViewForward(), r(f.z, 0, -f.x);
    float along = Dot(d, f), side = Dot(d, r);
    keys.Hold(0, along > slack ? Key::W : along < -slack ? Key::S : Key::None);
    keys.Hold(1, side > slack ? Key::D : side < -slack ? Key::A : Key::None);
    driver.Step(1);
    if (frame && !frame()) break;
  }
  // HeldKeys has no destructor to do this, so walking keys would otherwise stay down after the
  // loop.
  keys.ReleaseAll();
  return ok;
}

}  // namespace bay
