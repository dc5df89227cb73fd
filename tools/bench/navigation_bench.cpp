/*
 * Times navigation on a made-up city square, in two workloads that share the same geometry. The
 * first works on a bare NavMesh with no engine: baking, carving an obstacle in and out, and
 * finding a path from corner to corner. The second bakes the square into the Navigation module and
 * steps an engine with 200 agents that keep asking for new destinations.
 */
#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"

namespace bay {
namespace {

constexpr float kBlock = 100.0f;  ///< The scene is one 100 m square.
constexpr float kRoadWidth = 10.0f;
constexpr float kSidewalkWidth = 3.0f;
constexpr int kBlocksPerSide = 2;
constexpr int kAgents = 200;

/// A city square: a ground slab, roads round four blocks, raised sidewalks, buildings and street furniture.
std::vector<NavBuildSource> CityBlock() {
  std::vector<NavBuildSource> s;
  // The slab's top lies at y = 0 and all of it is marked as road; the streets are what the raised
  // lots leave uncovered.
  s.push_back(NavBuildSource::Box(Vec3(kBlock / 2, -0.5f, kBlock / 2), Vec3(kBlock, 1, kBlock), kNavAreaRoad));
  float cell = kBlock / kBlocksPerSide;
  for (int bx = 0; bx < kBlocksPerSide; ++bx) {
    for (int bz = 0; bz < kBlocksPerSide; ++bz) {
      Vec3 c((bx + 0.5f) * cell, 0, (bz + 0.5f) * cell);
      // With 50 m cells a lot is 40 m wide, so lots span 5 to 45 and 55 to 95, leaving a 10 m road
      // in the middle and 5 m strips at the edges.
      float lot = cell - kRoadWidth;
      s.push_back(NavBuildSource::Box(c + Vec3(0, 0.075f, 0), Vec3(lot, 0.15f, lot), kNavAreaSidewalk));
      float inner = lot - 2 * kSidewalkWidth;
      // Four buildings of different heights per block, with an alley between them.
      for (int i = 0; i < 4; ++i) {
        // The remainder takes each value from 0 to 3 once per block, so every block has heights of
        // 8, 14, 20 and 26 m in a different or shifted order.
        float h = 8.0f + 6.0f * static_cast<float>((bx * 7 + bz * 3 + i) % 4);
        // Here inner is 34 m, so buildings 15 m wide sit 8.5 m either side of the centre and leave
        // a 2 m alley. The 0.15 m lifts them onto the sidewalk's top.
        Vec3 offset((i & 1 ? 0.25f : -0.25f) * inner, 0.15f + h / 2, (i & 2 ? 0.25f : -0.25f) * inner);
        s.push_back(NavBuildSource::Box(c + offset, Vec3(inner / 2 - 2, h, inner / 2 - 2), kNavAreaNotWalkable));
      }
      // Lamp posts and benches along the kerb.
      for (int k = 0; k < 8; ++k) {
        float along = -lot / 2 + (k + 0.5f) * lot / 8;
        s.push_back(NavBuildSource::Box(c + Vec3(along, 1.65f, lot / 2 - 0.6f), Vec3(0.3f, 3, 0.3f)));
        s.push_back(NavBuildSource::Box(c + Vec3(lot / 2 - 0.8f, 0.6f, along), Vec3(0.6f, 0.9f, 1.8f), kNavAreaWalkable,
                                        AngleAxis(15.0f * k, kVec3Up)));
      }
    }
  }
  return s;
}

BenchWorkload navigation(
    "navigation", {"nav_bake_ms", "nav_bake_one_thread_ms", "nav_carve_ms", "nav_path_ms"}, [](BenchReport& report) {
      auto sources = CityBlock();
      NavMesh mesh;
      report.Figure("nav_bake_ms", MedianMs(5, 1, [&] { mesh.Bake(sources); }));
      NavBakeSettings one;
      one.threads = 1;
      report.Figure("nav_bake_one_thread_ms", MedianMs(5, 1, [&] { mesh.Bake(sources, one); }));
      // Bakes again with the default settings, so carving and path finding do not run on the mesh
      // left by the single-thread bake.
      mesh.Bake(sources);
      Vec3 street(kBlock / 2, 0, 20);
      // Each sample carves twice, once to add the obstacle and once to take it out, hence the
      // halving. Removing it also lets the next sample start without it.
      report.Figure("nav_carve_ms", MedianMs(20, 2, [&] {
                                      NavObstacleId id = mesh.AddBoxObstacle(street, Vec3(1, 1, 2.2f), 30);
                                      mesh.UpdateCarving();
                                      mesh.RemoveObstacle(id);
                                      mesh.UpdateCarving();
                                    }) / 2);
      report.Figure("nav_path_ms", MedianMs(200, 10, [&] { mesh.CalculatePath(Vec3(2, 0, 2), Vec3(98, 0, 98)); }));
    });

/// Agents walking between random street corners, each with a new destination on arrival.
BenchWorkload agents("navigation_agents", {"nav_agents_ms"}, [](BenchReport& report) {
  Engine engine;
  Navigation nav;
  engine.AddModule(&nav);
  auto sources = CityBlock();
  nav.Bake(sources);
  SceneManager::Register("BenchAgents", [](Scene&) {});
  engine.LoadSceneNow("BenchAgents", false);
  const Vec3 corners[] = {{3, 0, 3},   {50, 0, 3}, {97, 0, 3},  {3, 0, 50},
                          {97, 0, 50}, {3, 0, 97}, {50, 0, 97}, {97, 0, 97}};
  std::vector<NavMeshAgent*> list;
  for (int i = 0; i < kAgents; ++i) {
    SceneObject& o = SceneObject::Create("Walker");
    // Each corner gets 25 agents in a row 0.1 m apart; the last stands 2.4 m along, at z = 99.4
    // for the far corners, still on the slab.
    o.transform.SetPosition(corners[i % 8] + Vec3(0, 0, 0.1f * (i / 8)));
    list.push_back(&o.Add<NavMeshAgent>());
  }
  int next = 0;
  auto frame = [&] {
    // One counter serves all agents and hands out the eight corners in turn. Agents with a path,
    // or waiting for one, are left alone.
    for (NavMeshAgent* a : list)
      if (!a->HasPath() && !a->PathPending()) a->SetDestination(corners[next++ % 8]);
    engine.Frame(1.0f / 60.0f);
  };
  for (int i = 0; i < 30; ++i) frame();
  report.Figure("nav_agents_ms", MedianMs(200, 10, frame));
  engine.RemoveModule(&nav);
});

}  // namespace
}  // namespace bay
