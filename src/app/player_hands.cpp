#include "app/player_hands.h"

#include "platform/core/scene_object.h"

namespace bay {

Vec3 ViewForward() {
  SceneObject* cam = SceneObject::FindWithTag("MainCamera");
  Vec3 f = cam ? cam->transform.Forward() : kVec3Forward;
  f.y = 0;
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

bool WalkTo(GameDriver& driver, SceneObject& who, const std::function<Vec3()>& goal,
            const std::function<bool()>& done, float seconds, float slack, const std::function<bool()>& frame) {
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
    if (frame && !frame()) break;
  }
  for (Key k : held)
    if (k != Key::None) driver.SetKey(k, false);
  return ok;
}

}  // namespace bay
