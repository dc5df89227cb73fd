#pragma once
/// Where the view stands against the world, as the picture shows it: the eye (drawn where the frame draws it) is
/// not inside anything solid, the vehicle being driven included; nothing solid stands between it and the point it
/// looks at, but for a body driving across the line and the vehicle a blend into or out of it looks across; and it
/// is not below the ground under it.

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace bay::play {

/// How far the corners of the near clip plane reach from the eye (m): a surface nearer than that cuts the picture.
inline float NearPlaneReach(const Camera& lens) {
  const float h = std::tan(lens.fieldOfView * 0.5f * kDeg2Rad), w = h * lens.Aspect();
  return lens.nearClip * std::sqrt(1 + h * h + w * w);
}

/// Whether the collider is part of `target`'s tree: the vehicle the view follows, which it looks through.
inline bool PartOf(const Collider& c, const SceneObject* target) {
  for (const SceneObject* o = &c.Owner(); o; o = o->Parent())
    if (o == target) return true;
  return false;
}

/// What is wrong with where the view stands, or "" when it stands sound.
inline std::string ViewFault() {
  CameraManager* rig = CameraManager::Instance();
  CameraMode* mode = rig ? rig->GetCurrentCameraMode() : nullptr;
  CameraCollision* collision = CameraCollision::Instance();
  if (!mode || !collision) return "";
  SceneObject& cam = rig->Camera();
  const Camera& lens = ViewLens::Of(cam);
  const Vec3 offset = lens.drawOffset;
  const Vec3 eye = cam.transform.Position() + offset, look = mode->CameraTargetPoint() + offset;
  const SceneObject* target = mode->Target.Get();
  auto solid = [&](const Collider& c) {
    return !c.IsTrigger() && collision->GetCollisionClass(c) == CollisionClass::Collision;
  };
  // A vehicle's cabin is the driver's, not the view's: its body counts as solid only while it is driven.
  const bool driving = mode->Type() == Modes::Type::ThirdPersonVehicle;
  const float reach = NearPlaneReach(lens);
  for (Collider* c : Physics::OverlapSphere(eye, reach, ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (c && (solid(*c) || (driving && !c->IsTrigger() && PartOf(*c, target))))
      return fmt::format("eye ({:.2f}, {:.2f}, {:.2f}) inside {}, whose bounds run ({:.2f}, {:.2f}, {:.2f}) "
                         "to ({:.2f}, {:.2f}, {:.2f})",
                         eye.x, eye.y, eye.z, c->Owner().Path(), c->WorldBounds().Min().x, c->WorldBounds().Min().y,
                         c->WorldBounds().Min().z, c->WorldBounds().Max().x, c->WorldBounds().Max().y,
                         c->WorldBounds().Max().z);
  const Vec3 line = eye - look;
  const float length = Length(line);
  const SceneObject* across = rig->BodyLookedAcross();
  if (length > 1e-3f)
    for (const RaycastHit& h : Physics::RaycastAll(look, line / length, length, ViewCollision::kQueryMask,
                                                   TriggerQuery::Ignore))
      if (h.collider && solid(*h.collider) && !ViewCollision::Passing(*h.collider) &&
          !(across && PartOf(*h.collider, across)))
        return fmt::format("{} stands {:.2f} m along the {:.2f} m from the look-at point to the eye",
                           h.collider->Owner().Path(), h.distance, length);
  RaycastHit ground;
  if (Physics::Raycast(Vec3(eye.x, std::max(eye.y, look.y), eye.z), kVec3Down, &ground, 200,
                       static_cast<int32_t>(layers::Mask({layers::kTerrain})), TriggerQuery::Ignore) &&
      ground.point.y > eye.y - reach)
    return fmt::format("eye at {:.2f} m, the ground under it at {:.2f} m", eye.y, ground.point.y);
  return "";
}

}  // namespace bay::play
