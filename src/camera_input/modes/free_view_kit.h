#pragma once
/// What the free camera modes share: their parameter and input reads and the placing of the view along a look
/// direction.

#include <variant>

#include "camera_input/config/config.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay::free_view {

/// The view never turns fully upright: the look rotation needs a horizontal part.
inline constexpr float kMaxElevation = 89 * kDeg2Rad;

inline float ParamOf(const Ref<Config>& c, const char* name) { return c.Get() ? c.Get()->GetFloat(name) : 0.0f; }
inline bool FlagOf(const Ref<Config>& c, const char* name) { return c.Get() && c.Get()->GetBool(name); }

template <class T>
inline bool SlotValue(InputManager* in, InputType type, T& out) {
  if (!in) return false;
  const InputSlot& s = in->GetInput(type);
  if (!s.Valid) return false;
  const T* v = std::get_if<T>(&s.value);
  if (!v) return false;
  out = *v;
  return true;
}

inline void Place(SceneObject& cam, const Vec3& look, const Vec3& dir, float distance) {
  Vec3 pos = look - dir * distance;
  if (IsFinite(pos) && IsFinite(dir) && SqrLength(dir) > kTinyLook)
    cam.transform.SetPositionAndRotation(pos, LookRotation(dir));
}

inline Vec2 PointerPosition() {
  Input* in = Input::Current();
  return in ? in->MousePosition() : Vec2(0);
}

/// The point under a screen position, if the ray meets anything.
inline bool PointUnder(SceneObject& cam, Vec2 screen, Vec3& point) {
  Ray r = ViewLens::Of(cam).ScreenPointToRay(screen);
  RaycastHit hit;
  if (!Physics::Raycast(r.origin, r.direction, &hit)) return false;
  point = hit.point;
  return true;
}

}  // namespace bay::free_view
