#pragma once
/// The small builders that the vehicle templates share: template children on the vehicles' layer, the rider's seat
/// pose, a looping smoke plume, a wreck's charred look and its fire, a door's swing, and a vehicle's outline with its
/// mission arrow over it.

#include <string>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/render/mesh_data.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

class ParticleSystem;
class VehicleSpecific;
struct AnimatorLayer;

namespace vehicle_kit {

/// Where a vehicle's mission arrow floats over its outline (m).
inline constexpr float kArrowOverRider = 1.1f;  ///< Over a rider's head, on what is ridden astride.
inline constexpr float kArrowOverRoof = 0.7f;   ///< Clear over the top, where the chase view sees it.

/// The engine of what the player drives or rides, heard from the seat: under the radio, a crash and the street's
/// sirens (0..1).
inline constexpr float kOwnEngineVolume = 0.5f;

/// A template child of `parent` on the big dynamic layer, at `at` in the parent's space.
SceneObject& Child(SceneObject& parent, const std::string& name, const Vec3& at = Vec3(0));

/// The seated rider's pose as template bone objects with the rig's names ("PlayerSkeleton", at `at` in the parent's
/// space), for the player's bones to blend onto: the first moment of the humanoid clip `clip`.
SceneObject& SeatSkeleton(SceneObject& parent, const Vec3& at, std::string_view clip);

/// How a looping plume of smoke or flame rises; the smallest particles are a share of the largest.
struct PlumeShape {
  Vec4 colour{1, 1, 1, 1};
  float rate = 10;          ///< Particles per second.
  float size = 0.5f;        ///< Largest start size (m).
  float life = 2;           ///< Longest lifetime (s).
  float speed = 2;          ///< Fastest start speed (m/s).
  float lifeShare = 0.7f;   ///< Shortest lifetime as a share of `life`.
  float speedShare = 0.6f;  ///< Slowest start as a share of `speed`.
  float sizeShare = 0.7f;   ///< Smallest start as a share of `size`.
  float growth = 2.6f;      ///< Size at death as a multiple of the start size.
  float coneAngle = 14;     ///< Half angle (degrees).
  float radius = 0.25f;     ///< Cone base (m).
  float gravity = -0.05f;   ///< Negative: the smoke rises.
  float drag = 0.4f;        ///< Speed lost per second, as a fraction.
  int maxParticles = 200;
};
/// Adds a looping cone emitter to `o` that plays while `o` is active, fading to nothing as its particles grow.
ParticleSystem& AddPlume(SceneObject& o, const PlumeShape& shape);

/// The body burnt black: every vertex colour darkened towards soot.
MeshData Charred(MeshData mesh);

/// What makes a wreck's blast and its burning, children of `wreck`: a fireball at `flashAt` that bursts each time the
/// wreck is handed out, flames under black smoke at `burnAt` (`fireRadius` across) that go on burning, and the bang.
void AddWreckFire(SceneObject& wreck, const Vec3& flashAt, const Vec3& burnAt, float fireRadius);

/// Adds to `layer` a state named after `trigger`, entered from any state once the trigger is set: the bone `bone`,
/// standing at `hinge`, swings open by `yaw` degrees over the first 30 % of `time` (s), holds, and is shut again by
/// its end, when the layer goes back to its "Closed" state.
void AddDoorSwing(AnimatorLayer& layer, const std::string& trigger, const std::string& bone, const Vec3& hinge,
                  float yaw, float time);

/// Sets what a vehicle measures (m: x wide, y high, z long) and puts its mission arrow `arrowClearance` over the top.
void SetOutline(VehicleSpecific& specific, VehicleList model, const Vec3& size, float arrowClearance);

}  // namespace vehicle_kit
}  // namespace bay
