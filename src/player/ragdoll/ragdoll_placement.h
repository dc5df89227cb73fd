#pragma once
/// Puts a freshly posed ragdoll clear of static geometry (a slab, a wall, a flight of steps) that its pose cuts
/// through: a limb that starts inside concrete is held there by the solver for good, and the body never lies still.

namespace bay {

class SceneObject;

struct RagdollPlacement {
  static constexpr float kTolerance = 0.1f;  ///< A limb this little into the ground is only lying on it (m).
  static constexpr float kStep = 0.25f;      ///< Distance between the places tried (m).
  static constexpr int kSteps = 12;          ///< So the farthest tried is 3 m away.

  /// Moves the active ragdoll to the nearest place, up or to a side, where no limb sinks into a static collider;
  /// leaves it where it is when it is clear already or no place within reach is.
  static void MoveClearOfStatics(SceneObject& ragdoll);
};

}  // namespace bay
