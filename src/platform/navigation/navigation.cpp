/*
 * Runs the navigation frame in a fixed order: obstacles sync, the mesh updates its carving, then
 * agents step on the result. Enabled components sit in static lists independent of any module
 * instance, so they can enlist before one exists.
 */
#include "platform/navigation/navigation.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"

namespace bay {

namespace {
constexpr int kPlansPerFrame = 64;  ///< Path searches per frame; the rest wait for the next one.

// Kept in enable order, which is reproducible, so every run steps agents alike.
std::vector<NavMeshAgent*>& Agents() {
  static std::vector<NavMeshAgent*> list;
  return list;
}
std::vector<NavMeshObstacle*>& Obstacles() {
  static std::vector<NavMeshObstacle*> list;
  return list;
}
}  // namespace

Navigation::Navigation() : mesh(std::make_unique<NavMesh>()) {}
Navigation::~Navigation() = default;

Navigation* Navigation::Current() { return Engine::Exists() ? Engine::Current().FindModule<Navigation>() : nullptr; }

bool Navigation::Bake(std::span<const NavBuildSource> sources, const NavBakeSettings& settings) {
  return mesh->Bake(sources, settings);
}

void Navigation::OnAnimate(float delta) { Step(delta); }

void Navigation::Step(float delta) {
  if (!mesh->IsBaked()) return;
  // Loops over a copy because a step may change the list. The lookup compares addresses only, so
  // an obstacle dismissed on destruction earlier in the pass is never dereferenced.
  for (NavMeshObstacle* o : std::vector<NavMeshObstacle*>(Obstacles()))
    if (std::find(Obstacles().begin(), Obstacles().end(), o) != Obstacles().end())
      o->Sync(*mesh, mesh->BakeCount(), delta);
  mesh->UpdateCarving();
  // One budget is shared by reference: once agents enabled earlier have spent it, later ones wait
  // to plan.
  int budget = kPlansPerFrame;
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(Agents()))
    if (std::find(Agents().begin(), Agents().end(), a) != Agents().end()) a->Step(*mesh, delta, budget);
}

void Navigation::Enlist(NavMeshAgent& agent) {
  // Enlisting twice keeps one entry, so an agent is not stepped twice a frame.
  if (std::find(Agents().begin(), Agents().end(), &agent) == Agents().end()) Agents().push_back(&agent);
}
void Navigation::Dismiss(NavMeshAgent& agent) { std::erase(Agents(), &agent); }
void Navigation::Enlist(NavMeshObstacle& obstacle) {
  if (std::find(Obstacles().begin(), Obstacles().end(), &obstacle) == Obstacles().end())
    Obstacles().push_back(&obstacle);
}
void Navigation::Dismiss(NavMeshObstacle& obstacle) { std::erase(Obstacles(), &obstacle); }

}  // namespace bay
