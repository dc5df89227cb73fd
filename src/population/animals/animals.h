#pragma once
/// Free-roaming animals. `AnimalController` wanders its animal over the walkable mesh: it picks a random reachable
/// point nearby, walks there through its navigation agent and picks the next one when it has arrived, when it has
/// gone far, or when it has stood stuck for a while. `NavMeshAgentMonitor` is a watchdog that puts an agent which
/// has stopped moving back at a fixed spot. `AnimalSpecific` is what a rideable animal tells its rider: where he
/// sits, how the view follows, and the ride button's icons.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class NavMeshAgent;
class Rigidbody;
class SceneObject;
struct Sprite;

class AnimalController : public Component {
 public:

  float moveRadius = 10;          ///< Radius of the random target round the animal, and of the mesh sample (m).
  float changeDistance = 5;       ///< Distance from the reference position that forces a new target (m).
  float stuckDuration = 5;        ///< Seconds without movement that count as stuck.
  float checkInterval = 1;        ///< Seconds between stuck checks.
  float positionThreshold = 0.1f; ///< Movement below which a check counts as none (m).
  float distanceTraveled = 0;     ///< From the reference position, refreshed every frame.
  Ref<NavMeshAgent> agent;
  Vec3 lastPosition{0};           ///< The reference position.
  float timeSinceLastMove = 0;
  float checkTimer = 0;
  /// The animal draws its goals from a stream of its own, so letting animals loose leaves the rest of the game's
  /// chances as they were.
  Random random{1};

  void OnStart();
  void OnFrame();
  /// Picks a random point of the mesh near the animal and walks there; no point found, the old target stays.
  void ChangeTargetPosition();
};

class NavMeshAgentMonitor : public Component {
 public:
  Ref<NavMeshAgent> agent;  ///< The own one when not set.
  float stuckDuration = 5;
  float checkInterval = 1;
  float positionThreshold = 0.1f;
  Vec3 newPosition{0};  ///< Where a stuck agent is put back.
  Vec3 lastPosition{0};
  float timeSinceLastMove = 0;
  float checkTimer = 0;

  void OnStart();
  void OnFrame();
};

class AnimalSpecific : public Component {
 public:
  Ref<SceneObject> metarig;     ///< Root of the bones the rider is fitted to.
  Ref<SceneObject> hip;
  Ref<SceneObject> getOnPoint;  ///< Where the rider mounts.
  float defaultDistance = 5;  ///< View distance while riding (m).
  float height = 2;           ///< View height while riding (m).
  std::shared_ptr<const Sprite> getOutSprite;  ///< The ride button while riding.
  std::shared_ptr<const Sprite> getInSprite;   ///< The ride button while not.
  Ref<Rigidbody> rb;

  void OnCreate();
  /// Makes the animal's body kinematic.
  void HandleRB();
};

/// Swings an animal's legs in a walk that follows how fast it goes: still legs at rest, a full stride from
/// `fullStrideSpeed` on. Diagonal pairs move together, as a trotting animal's do. A ridden animal's pace is its
/// body's; a wandering one has no body of its own, and its navigation agent's pace is read instead.
class AnimalGait : public Component {
 public:
  std::vector<Ref<SceneObject>> legs;  ///< Front left, front right, hind left, hind right; each turns about its hip.
  float strideLength = 2.4f;         ///< m covered in one whole cycle.
  float swingAngle = 28;             ///< Degrees either way at a full stride.
  float fullStrideSpeed = 3;         ///< m/s.
  Ref<Rigidbody> body;               ///< Own when not set.
  Ref<NavMeshAgent> agent;           ///< Own when not set; read only when there is no body.
  float phase = 0;                   ///< Radians.

  void OnStart();
  void OnFrame();
};

/// The line both stuck checks log when they move an agent on.
inline constexpr const char* kAgentStuckMessage = "Agent was stuck and has been moved to a new position.";

}  // namespace bay
