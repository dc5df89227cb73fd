#pragma once
/// A 3D pointer that floats by the player (or the player's vehicle), bobs along its own forward axis and points at
/// the target of the marked mission's current task.

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class SceneObject;

class DirectionArrow : public Component {
 public:
  static constexpr float AmpValue = 0.3f;  ///< Bobbing amplitude (m).
  static constexpr float kRagdollFollowRate = 5;  ///< Share of the way to the hips covered per second.
  /// With any part of it nearer the view's eye than this (m), the arrow would cover much of the view: the view
  /// swinging round the hero from a car's as he gets out, or a wall behind him, brings the eye so near. It is not
  /// drawn until the eye is back; it still floats and turns as ever.
  static constexpr float kClearOfTheEye = 1.5f;
  /// The most it tilts up or down (degrees). Pointed straight at a target near the hero (a car he stands beside) it
  /// would hang steeply down past his head, large in the view and showing no way to go.
  static constexpr float kSteepestPitch = 20;
  static constexpr float kLeastAcross = 0.05f;  ///< Level distance to the target under which it keeps its heading (m).

  Vec3 Shift{0, 2.4f, 0};  ///< Offset from where shooters aim at the player, or from his ragdoll's hips (m).
  float AnimSpeed = 0.4f;  ///< Phase step per physics step (radians).

  /// Where the arrow floats: `Shift` plus the offset.
  void RefreshShift(const Vec3& offset) { currShift = Shift + offset; }
  float Phase() const { return animValue; }

  void OnStart();
  void OnPhysicsStep();
  void OnLateFrame();
  /// Whether the arrow is drawn this frame: not while a dialog's lines show, nor while the eye is near it.
  bool Drawn() const { return drawn; }
  /// Whether the arrow should show: the marked mission's task has a target and the player keeps the arrow on.
  static bool Wanted();
  /// The target the arrow points at, or none.
  static SceneObject* CurrentTarget();

 private:
  /// Looks at `target`, tilted no steeper than `kSteepestPitch`.
  void TurnTowards(const Vec3& target);

  float animValue = 0;
  Vec3 currShift{0};
  bool drawn = true;
};

/// Brings the arrow back whenever it is wanted again; the arrow hides itself when it has nothing to point at.
class DirectionArrowKeeper : public Component {
 public:
  Ref<SceneObject> Arrow;
  void OnPhysicsStep();
};

}  // namespace bay
