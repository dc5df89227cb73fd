/*
 * Keeps at most one hole per obstacle in the navigation mesh. Each Sync drops an id left from an
 * earlier bake, updates the rest timer, removes a hole the shape has drifted from, then carves
 * anew if the rest rule allows. Two poses are remembered: the carved one measures drift, the last
 * seen one measures stillness.
 */
#include "platform/navigation/nav_mesh_obstacle.h"

#include "platform/core/scene_object.h"
#include "platform/navigation/navigation.h"

namespace bay {

namespace {
constexpr float kStillEpsilon = 1e-4f;    ///< Pose change (m) that still counts as resting.
constexpr float kUprightCosine = 0.999f;  ///< Tilted further, a box carves its axis-aligned bounds.
}  // namespace

NavMeshObstacle::~NavMeshObstacle() { Navigation::Dismiss(*this); }

void NavMeshObstacle::OnEnable() {
  Navigation::Enlist(*this);
  // Makes the next Sync count the obstacle as fully rested, so one that carves need not wait after
  // enabling.
  carve.seen = false;
}

void NavMeshObstacle::OnDisable() {
  Navigation::Dismiss(*this);
  // An id is handed back only while the bake that issued it still stands; otherwise it is just
  // forgotten.
  if (Navigation* nav = Navigation::Current(); nav && carve.id && carve.bakeSerial == nav->BakeSerial())
    Uncarve(nav->Mesh());
  carve.id = 0;
}

void NavMeshObstacle::Uncarve(NavMesh& mesh) {
  if (carve.id) mesh.RemoveObstacle(carve.id);
  carve.id = 0;
}

bool NavMeshObstacle::Moved(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) const {
  Vec3 scale = GetTransform().LossyScale();
  // Turning counts as the arc swept at the shape's reach: a unit box reaches 0.87 m, so about 6.6°
  // alone passes the default 0.1 m threshold.
  float reach = shape == Shape::Box ? Length(size * scale) * 0.5f : std::max(radius, height * 0.5f) * Length(scale);
  return Distance(a, b) + reach * Angle(qa, qb) * kDeg2Rad > carvingMoveThreshold;
}

NavObstacleId NavMeshObstacle::CarveAt(NavMesh& mesh, const Vec3& position, const Quat& rotation,
                                       const Vec3& scale) const {
  Vec3 middle = position + rotation * (center * scale);
  if (shape == Shape::Cylinder) {
    float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    // The cylinder is passed by its base, half a height below the middle, and stays upright:
    // rotation only swings its centre offset.
    float h = std::abs(height * scale.y);
    return mesh.AddCylinderObstacle(middle - Vec3(0, h * 0.5f, 0), r, h);
  }
  Vec3 half = glm::abs(size * scale) * 0.5f;
  Vec3 up = rotation * kVec3Up;
  if (std::abs(up.y) >= kUprightCosine) {
    Vec3 forward = rotation * kVec3Forward;
    if (up.y < 0) forward = -forward;
    float yaw = std::atan2(forward.x, forward.z) * kRad2Deg;
    return mesh.AddBoxObstacle(middle, half, yaw);
  }
  Vec3 extent(0);
  // The bits of `i` pick each corner's signs. A unit cube rolled 45° about z gets half extents of
  // 0.71, 0.71 and 0.5.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1 ? half.x : -half.x), (i & 2 ? half.y : -half.y), (i & 4 ? half.z : -half.z));
    extent = glm::max(extent, glm::abs(rotation * corner));
  }
  return mesh.AddBoxObstacle(middle, extent, 0);
}

void NavMeshObstacle::Sync(NavMesh& mesh, uint32_t bakeSerial, float delta) {
  if (carve.id && carve.bakeSerial != bakeSerial) carve.id = 0;
  if (!carving) {
    Uncarve(mesh);
    return;
  }
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  Quat q = t.Rotation();
  if (!carve.seen) {
    carve.stillTime = carvingTimeToStationary;
  } else if (Distance(p, carve.lastSeen) > kStillEpsilon || Angle(q, carve.lastSeenRotation) > kStillEpsilon) {
    carve.stillTime = 0;
  } else {
    carve.stillTime += delta;
  }
  carve.seen = true;
  carve.lastSeen = p;
  carve.lastSeenRotation = q;
  // Comes before the rest test, so a moving obstacle loses its outdated hole even when it may not
  // carve again yet.
  if (carve.id && Moved(p, q, carve.position, carve.rotation)) Uncarve(mesh);
  if (carve.id) return;
  if (carveOnlyStationary && carve.stillTime < carvingTimeToStationary) return;
  carve.id = CarveAt(mesh, p, q, t.LossyScale());
  carve.bakeSerial = bakeSerial;
  carve.position = p;
  carve.rotation = q;
}

}  // namespace bay
