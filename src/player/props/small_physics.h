#pragma once
/// Small scene components with one physical job each: a dangling part kept near its body, a toggled push away
/// from the world origin, and a volume inside a building that puts the player back out on open ground.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class Collider;
class Rigidbody;
class SceneObject;

/// Keeps a loose part from lagging behind or flying away from the body it belongs to.
class RigidBodySlowDown : public Component {
 public:
  float MaxSpeed = 3;  ///< Largest allowed speed difference to the main body (m/s).
  Ref<Rigidbody> MainRigidbody;
  Ref<Rigidbody> rigidbody;
  Transform* parrantTransform = nullptr;
  float StartDistanceToParant = 0;
  float distanceToParrant = 0;

  void OnStart();
  void OnFrame();
};

/// A toggled extra force on one body: away from the world origin, growing with the distance.
class MoonGravity : public Component {
 public:
  static constexpr float kFactor = 1.62f;
  Ref<SceneObject> button;
  bool isMoonGravityEnabled = false;
  Ref<Rigidbody> rb;

  void ToggleMoonGravity() { isMoonGravityEnabled = !isMoonGravityEnabled; }
  void OnPhysicsStep();
};

/// A trigger inside a building: the player who walks into it is put back out on open ground nearby.
class DontGoTrowBuilding : public Component {
 public:
  static constexpr int kTries = 131;
  static constexpr int kShortestStep = 5, kLongestStep = 9;  ///< Whole metres of one random step.
  static constexpr float kRayRise = 10;
  static constexpr int kOpenGroundLayer = 8;

  /// The spot for a player at `from`, or false when no try hit anything.
  bool FindSpot(const Vec3& from, Vec3* spot) const;
  void OnTriggerEnter(Collider& other);
};

}  // namespace bay
