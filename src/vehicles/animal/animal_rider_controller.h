#pragma once
/// `AnimalRiderController` rides an animal as a walker is moved: the move stick points where to go as seen from the
/// view, and the animal turns that way and sets off, the faster the further the stick is pushed; let go, it pulls
/// up. The stick held back towards the view, it backs up at a walk. The riding panel holds only that stick and the
/// look pad: an animal has no wheel, pedals or speedometer. Its ground drive is the car's.

#include "platform/math/math.h"
#include "vehicles/car/car_controller.h"

namespace bay {

class AnimalRiderController : public CarController {
 public:
  static constexpr float kFullTurnAngle = 45;  ///< Degrees between heading and goal at which it turns at full lock.
  static constexpr float kHoldBackAngle = 135;  ///< Degrees off its heading past which the stick holds it back.
  static constexpr float kDeadZone = 0.1f;      ///< Stick travel under which it counts as let go.
  static constexpr float kTurningPace = 0.5f;   ///< Share of the stick's pace for a goal off to the side or behind.

  void ShowControls() override;
  /// The drive for a stick at `stick` (x right, y up, each -1 to 1) on an animal heading `heading` under a view
  /// looking along `viewForward` (both world directions; their heights are ignored).
  static DriveInput RideTowards(const Vec3& heading, const Vec3& viewForward, Vec2 stick);

 protected:
  DriveInput ReadDriveInput() const override;
};

}  // namespace bay
