#pragma once
/// Walks an object over the navigation mesh to a destination, or, with `updatePosition` off, follows the object
/// that something else moves and only supplies steering: the next path corner and a desired velocity.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/navigation/nav_mesh.h"

namespace bay {

struct NavAgentState;

class NavMeshAgent : public Component {
 public:
  NavMeshAgent();
  NavMeshAgent(const NavMeshAgent& other);
  ~NavMeshAgent() override;

  float speed = 3.5f;                ///< Top speed (m/s).
  float angularSpeed = 120.0f;       ///< Turn rate when it turns its object (degrees/s).
  float acceleration = 8.0f;         ///< Speeding up and braking (m/s²).
  float stoppingDistance = 0.0f;     ///< Arrives this far (m) from the destination.
  float radius = 0.5f;               ///< Footprint (m); the mesh is baked for one radius.
  float height = 2.0f;               ///< Headroom (m); the mesh is baked for one height.
  float baseOffset = 0.0f;           ///< Height of the object's pivot above the mesh (m).
  uint32_t areaMask = kNavAllAreas;  ///< Areas it may walk on.
  bool autoBraking = true;           ///< Slows down to stop at the destination instead of running through it.
  /// The game decides when to stop and resume: a new destination does not resume a stopped agent.
  /// A stopped agent still plans, follows its object and moves its steering target.
  bool isStopped = false;
  /// Off: it never writes its object's pose, follows the object instead and only steers.
  bool updatePosition = true;
  bool updateRotation = true;  ///< Turns its object toward its velocity (only while it moves the object).

  /// Asks for a path; it is planned in this frame's navigation step. False when the agent is not on the mesh.
  bool SetDestination(const Vec3& target);
  Vec3 Destination() const;
  /// Drops the path and destination.
  void ResetPath();
  /// Plans from the agent's point to `target` over its areas, now; false when no path starts here.
  bool CalculatePath(const Vec3& target, NavPath& path) const;
  /// Follows a path planned by `CalculatePath`; its end becomes the destination. False for an invalid path.
  bool SetPath(const NavPath& path);
  /// Walks the current path up to `maxDistance` (m): `hit` is true when the path ends sooner or enters an area
  /// outside `areaMask` first; the position, distance along the path and area are where the walk stopped.
  NavHit SamplePathPosition(float maxDistance, uint32_t areaMask = kNavAllAreas) const;
  /// Puts the agent on the mesh at the nearest point to `position`; false when there is none.
  bool Warp(const Vec3& position);

  bool PathPending() const;
  /// A path is being followed; false before one is planned and again on arrival.
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  /// Along the path (m); infinity until a path is planned, then the last value while a new one is pending.
  float RemainingDistance() const;
  /// Where it wants to go, at the speed it wants (m/s); zero while stopped or with no path.
  Vec3 DesiredVelocity() const;
  /// Its own velocity, eased toward the desired one by the acceleration, also while it only steers (m/s).
  Vec3 Velocity() const;
  /// The agent's own point on the mesh.
  Vec3 NextPosition() const;
  /// The next corner of the path, or the destination on the last leg.
  Vec3 SteeringTarget() const;
  bool IsOnNavMesh() const;
  /// The next few corners (up to eight), from the agent's point.
  std::vector<Vec3> PathCorners() const;

  /// Enabling places the agent afresh where its object is; disabling drops its path.
  void OnEnable();
  void OnDisable();

  /// Host side: one navigation step. Plans only while `planBudget` is positive, and spends from it.
  void Step(NavMesh& mesh, float delta, int& planBudget);

 private:
  /// Run-time state; a copied agent starts fresh.
  struct StateHolder {
    std::unique_ptr<NavAgentState> state;
    StateHolder();
    StateHolder(const StateHolder&);
    StateHolder& operator=(const StateHolder&);
    ~StateHolder();
  };
  NavAgentState& S() const { return *holder.state; }
  bool PlaceOnMesh(NavMesh& mesh, const Vec3& point);
  void Plan(NavMesh& mesh);
  void Follow(NavMesh& mesh, const Vec3& objectPoint);
  void KeepOrReplace(NavMesh& mesh);
  void ReadCorners(NavMesh& mesh);
  void Steer(float delta);
  void Move(NavMesh& mesh, float delta);
  StateHolder holder;
};

}  // namespace bay
