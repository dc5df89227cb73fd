/*
 * Turns the stick's direction, as seen from the camera, into throttle and steering for the
 * inherited car drive. ReadDriveInput gathers the stick, heading and view, and the static
 * RideTowards does the geometry without any state.
 */
#include "vehicles/animal/animal_rider_controller.h"

#include <algorithm>
#include <cmath>

#include "camera_input/controls/controls.h"
#include "platform/core/scene_object.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace bay {

namespace {
Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
}  // namespace

void AnimalRiderController::ShowControls() { Controls::SetControlsByType(ControlsType::Animal); }

CarController::DriveInput AnimalRiderController::RideTowards(const Vec3& heading, const Vec3& viewForward,
                                                             Vec2 stick) {
  const float push = std::min(glm::length(stick), 1.0f);
  const Vec3 ahead = Flat(heading), view = Flat(viewForward);
  // A stick let go, or a heading that points straight up or down, gives no drive at all.
  if (push < kDeadZone || Length(ahead) < 1e-4f) return {};
  // Seen from above the view looks along `view`; its right lies a quarter turn clockwise of it (y up, z forward).
  const Vec3 forward = Length(view) < 1e-4f ? Normalize(ahead) : Normalize(view);
  const Vec3 right(forward.z, 0, -forward.x);
  const Vec3 goal = forward * stick.y + right * stick.x;
  const Vec3 h = Normalize(ahead);
  // Signed angle from the heading to the goal, positive to the right.
  const float angle = std::atan2(h.z * goal.x - h.x * goal.z, Dot(h, goal)) * kRad2Deg;
  // Backing up takes its steering from the stick's sideways travel, not from the angle.
  if (std::fabs(angle) > kHoldBackAngle) return {.throttle = -push, .steer = std::clamp(stick.x, -1.0f, 1.0f)};
  const float pace = std::fabs(angle) > 90 ? kTurningPace : 1.0f;
  // With the stick full, a goal 30 degrees to the right gives throttle 1 and steer 0.67; at 120
  // degrees it gives 0.5 and full lock.
  return {.throttle = push * pace, .steer = std::clamp(angle / kFullTurnAngle, -1.0f, 1.0f)};
}

CarController::DriveInput AnimalRiderController::ReadDriveInput() const {
  const Vec2 stick(VirtualInput::GetAxis(kSteerAxeName), VirtualInput::GetAxis(kThrottleAxeName));
  const Rigidbody* body = MainRigidbody.Get();
  const Camera* view = Camera::Main();
  // Without a body the component's own transform supplies the heading, and without a camera the
  // heading stands in for the view.
  const Vec3 heading = body ? body->GetTransform().Forward() : GetTransform().Forward();
  return RideTowards(heading, view ? view->GetTransform().Forward() : heading, stick);
}

}  // namespace bay
