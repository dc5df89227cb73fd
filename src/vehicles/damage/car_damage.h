#pragma once
/// `CarDamage` dents a car's body meshes where the car hits something and restores them: every vertex near the
/// impact point is pushed away from it, by up to `maxMoveDelta` falling off with the distance. The undeformed
/// meshes are captured once, on the car's first frame, and put back when the car leaves play (a pooled car going
/// back to its pool lets go of its dented copies there), or when R is pressed.
/// A renderer that draws a plain `coarseMesh` while whole shows its dentable mesh from the first dent until repaired.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

struct Collision;

class CarDamage : public Component {
 public:
  struct permaVertsColl {
    Ref<MeshRenderer> filter;
    /// The undented mesh, shared with every car of the model: a car copies it at its first dent, and a repair puts
    /// it back, so whole cars (the pools are full of them) hold no copy of their bodies.
    MeshHandle original;
    MeshHandle coarse;  ///< The renderer's plain mesh, drawn while the body is whole.
  };

  bool bus = false;      ///< The chase camera takes `camOffset` as its target offset.
  Vec3 camOffset{0};
  float hits = 0;        ///< Impacts since the last restore.
  float maxMoveDelta = 1;
  float maxCollisionStrength = 50;  ///< m/s for full strength.
  float YforceDamp = 0.1f;
  float demolutionRange = 0.5f;
  float impactDirManipulator = 0;
  std::vector<Ref<MeshRenderer>> MeshList;  ///< Joined by the body parts.
  std::vector<Ref<MeshRenderer>> meshfilters;
  float sqrDemRange = 0;
  std::vector<permaVertsColl> originalMeshData;

  void OnStart();
  void OnDisable();
  void OnFrame();
  void OnCollisionEnter(const Collision& collision);

  void LoadOriginalMeshData();
  void Repair();
  /// Dents around a world point with a strength of 0 to 1.
  void OnMeshForce(const Vec3& originPos, float force);
  void OnMeshForce(const Vec4& originPosAndForce) { OnMeshForce(Vec3(originPosAndForce), originPosAndForce.w); }
  /// The strength of a contact: its closing speed towards the car's centre over `maxCollisionStrength`.
  float ImpactStrength(const Collision& collision) const;

 private:
  bool captured = false;
};

}  // namespace bay
