#pragma once
/// A box or upright cylinder that cuts its footprint, widened by the agent radius, out of the navigation mesh
/// while it carves. It carves again once it has moved past a threshold.

#include "platform/core/component.h"
#include "platform/navigation/nav_mesh.h"

namespace bay {

class NavMesh;

class NavMeshObstacle : public Component {
 public:
  enum class Shape { Box, Cylinder };

  NavMeshObstacle() = default;
  NavMeshObstacle(const NavMeshObstacle&) = default;
  ~NavMeshObstacle() override;

  Shape shape = Shape::Box;
  Vec3 center{0};                        ///< Local offset of the shape's middle (m).
  Vec3 size{1};                          ///< Box edges in local units (m).
  float radius = 0.5f;                   ///< Cylinder radius in local units (m).
  float height = 2.0f;                   ///< Cylinder height in local units (m).
  bool carving = false;                  ///< Cuts the mesh; a shape that does not carve has no effect.
  float carvingMoveThreshold = 0.1f;     ///< How far (m) any corner of the shape moves before it carves again.
  float carvingTimeToStationary = 0.5f;  ///< Rest time (s) before carving when only stationary obstacles carve.
  bool carveOnlyStationary = true;       ///< A moving obstacle stops carving until it rests; a new one carves at once.

  bool IsCarved() const { return carve.id != 0; }

  void OnEnable();
  void OnDisable();

  /// Host side: keeps the carving in step with the pose, once a frame.
  void Sync(NavMesh& mesh, uint32_t bakeSerial, float delta);
  void Uncarve(NavMesh& mesh);

 private:
  /// Carving state; a copied obstacle starts uncarved.
  struct Carve {
    NavObstacleId id = 0;
    uint32_t bakeSerial = 0;
    Vec3 position{0};
    Quat rotation = kQuatIdentity;
    Vec3 lastSeen{0};
    Quat lastSeenRotation = kQuatIdentity;
    float stillTime = 0;
    bool seen = false;
    Carve() = default;
    Carve(const Carve&) {}
    Carve& operator=(const Carve&) { return *this; }
  };
  bool Moved(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) const;
  NavObstacleId CarveAt(NavMesh& mesh, const Vec3& position, const Quat& rotation, const Vec3& scale) const;
  Carve carve;
};

}  // namespace bay
