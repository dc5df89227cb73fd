#pragma once
/// Puts a freshly posed ragdoll clear of static geometry (a slab, a wall, a flight of steps) that its pose cuts
/// through: a limb that starts inside concrete is held there by the solver for good, and the body never lies still.

namespace bay {

class SceneObject;

struct RagdollPlacement {
  static constexpr float kTolerance = 0.1f;  ///< A limb this little into the ground is only lying on it (m).
  static constexpr float kStep = 0.25f;      ///< Distance between the places tried, up to `kReach` (m).
  static constexpr float kReach = 3;         ///< How far a freshly posed ragdoll may be moved (m).
  /// Past `kReach` each place tried is this share farther than the last, so a long reach costs few tries.
  static constexpr float kFarGrowth = 0.25f;
  /// Past `kReach` each place tried is also raised this much, off the ground that a body squeezed under a wall lies
  /// pressed into: beside the building rather than on its roof (m).
  static constexpr float kFarLift = 1;
  /// How far a ragdoll stuck in concrete may be moved: out of the middle of a large building by its nearest face (m).
  static constexpr float kStuckReach = 40;

  /// Moves the active ragdoll to the nearest place, up or to a side, where no limb sinks into a static collider;
  /// leaves it where it is when it is clear already or no place within `reach` (m) is.
  static void MoveClearOfStatics(SceneObject& ragdoll, float reach = kReach);
};

}  // namespace bay
