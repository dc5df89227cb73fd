#pragma once
/// The navigation module: owns the scene's mesh and, once a frame after the routines, carves obstacles into it
/// and steps every enabled agent.

#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_mesh.h"

namespace bay {

class NavMeshAgent;
class NavMeshObstacle;

class Navigation : public EngineModule {
 public:
  Navigation();
  ~Navigation() override;
  /// The module added to the running engine, or nullptr.
  static Navigation* Current();

  NavMesh& Mesh() { return *mesh; }
  const NavMesh& Mesh() const { return *mesh; }
  /// Replaces the mesh; obstacles carve again and agents find their place on it.
  bool Bake(std::span<const NavBuildSource> sources, const NavBakeSettings& settings = {});
  /// Counts bakes, so obstacles know when their carving was lost.
  uint32_t BakeSerial() const { return mesh->BakeCount(); }

  void OnAnimate(float delta) override;
  /// Carves pending obstacles and steps agents by `delta` game seconds; the frame loop calls it through OnAnimate.
  void Step(float delta);

  // Host side: components enlist while enabled.
  static void Enlist(NavMeshAgent& agent);
  static void Dismiss(NavMeshAgent& agent);
  static void Enlist(NavMeshObstacle& obstacle);
  static void Dismiss(NavMeshObstacle& obstacle);

 private:
  std::unique_ptr<NavMesh> mesh;
};

}  // namespace bay
