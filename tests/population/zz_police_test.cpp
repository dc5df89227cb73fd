/*
 * Turns the police against the player, then logs the chase over fourteen rounds of waiting, with
 * one picture on the way. Each round prints the police probes first, then the steering and
 * navigation state of one autopilot, so a stalled car can be traced to its sensors, its agent or
 * the mesh. Only booting and an error-free run are checked; whether the police reach the player is
 * left to the reader of the log.
 */
#include <gtest/gtest.h>
#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "vehicles/autopilot/autopilot.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
namespace bay {
TEST(ZzPolice, Chase) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 640, .height = 360});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  // Comes before the loop so that every logged round shows the changed relations.
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
  SceneObject* hero = SceneObject::FindWithTag("Player");
  for (int i = 0; i < 14; ++i) {
    driver.Wait(1);
    auto police = ProbePolice();
    std::printf("t=%d rel %.2f cars %d police %zu foot %d", i, FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police),
                TrafficManager::Instance().currentVehicleCount, police.size(), PoliceOnFoot());
    for (auto& p : police) std::printf(" [%.0f %.0f d=%.1f out %d work %d]", p.position.x, p.position.z, Distance(p.position, hero->transform.Position()), p.crewOut, p.working);
    std::printf("\n");
    // Takes whichever autopilot the search returns, which need not be the first car in the list
    // printed above.
    if (Autopilot* a = SceneObject::FindOfType<Autopilot>()) {
      auto* ag = a->NavigationAgent.Get();
      // Without an agent the velocity prints as zero, and the agent flags below print 0 because
      // the && stops early.
      Vec3 dv = ag ? ag->DesiredVelocity() : Vec3(0);
      std::printf("   speed %.2f stacked %d timer %.2f F%d L%d R%d LB%d RB%d onmesh %d haspath %d dv %.1f %.1f %.1f baked %d\n", a->speed, a->isStacked, a->stackTimer, a->frontS, a->leftS, a->rightS, a->leftBlockS, a->rightBlockS,
        ag && ag->IsOnNavMesh(), ag && ag->HasPath(), dv.x, dv.y, dv.z, Navigation::Current() && Navigation::Current()->Mesh().IsBaked());
      {
        // Computes a fresh path from car to player, independent of the one the agent holds.
        // Sampling the mesh near both ends helps tell an end that lies off the mesh from a gap
        // between them.
        NavPath path = Navigation::Current()->Mesh().CalculatePath(a->Owner().transform.Position(), hero->transform.Position());
        NavHit h1 = Navigation::Current()->Mesh().SamplePosition(a->Owner().transform.Position(), 3);
        NavHit h2 = Navigation::Current()->Mesh().SamplePosition(hero->transform.Position(), 3);
        std::printf("   path status %d corners %zu len %.1f  sample car %d (%.2f) hero %d (%.2f) agent y %.2f\n", int(path.status), path.corners.size(), path.Length(), h1.hit, h1.distance, h2.hit, h2.distance, a->Owner().transform.Position().y);
      }
      // Reached after 12 calls of Wait(1), one before the loop and eleven inside it. If no
      // autopilot is found in this round, no picture is taken.
      if (i == 10) {
        SceneObject* cam = SceneObject::Find("Main Camera");
        Vec3 c = a->Owner().transform.Position();
        Vec3 eye = c + Vec3(8, 5, 8);
        cam->transform.SetPositionAndRotation(eye, LookRotation(Normalize(c - eye)));
        driver.Step(1);
        driver.Shot("/tmp/tr/police.png");
      }
    }
  }
  // Read after the loop, so an error in an earlier round does not cut the log short.
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}
}
