/*
 * Bakes small floors into a navigation mesh and checks sampling, path finding, carving by
 * obstacles and agents that walk the result. Tests bake first, then place obstacles and agents as
 * scene objects, then run engine frames, in which cuts are applied, paths planned and agents
 * moved. Expected positions come from plain geometry: a box's side plus the agent's radius of 0.5,
 * with some slack as the mesh only approximates the shapes. The tests that call the mesh directly
 * need no frames, but must call UpdateCarving themselves for their obstacles.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/navigation.h"

namespace bay {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A 60 m by 20 m floor whose top is at y = 0; tiles are 32 m, aligned on the origin.
std::vector<NavBuildSource> Floor() { return {NavBuildSource::Box(Vec3(0, -0.5f, 0), Vec3(60, 1, 20))}; }

/// Distance in the ground plane from a point to a box footprint centred on the origin.
float DistanceToFootprint(const Vec3& p, float halfX, float halfZ) {
  // Along an axis where the point lies within the box the distance is 0, so a point inside gives 0
  // overall. With half sizes of 2, the point (-5, 0, 6) gives 3 and 4, hence 5.
  float dx = std::max(std::abs(p.x) - halfX, 0.0f);
  float dz = std::max(std::abs(p.z) - halfZ, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

// Holds the engine and navigation module, plus an empty scene in which the tests create their
// objects.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    engine.AddModule(&nav);
    SceneManager::Register("Nav", [](Scene&) {});
    engine.LoadSceneNow("Nav", false);
  }
  void TearDown() override {
    // Shutdown comes first, while the module is still registered. The module is then removed
    // because nav, declared after engine, is destroyed before it and the engine must not keep its
    // address.
    engine.Shutdown();
    engine.RemoveModule(&nav);
  }
  // Runs frames of fixed length until the given time has passed. The callback comes after each
  // frame, so it sees the positions that frame produced, and what it changes takes effect in the
  // next one.
  void Run(float seconds, const std::function<void()>& perFrame = {}) {
    for (float t = 0; t < seconds; t += kFrame) {
      engine.Frame(kFrame);
      if (perFrame) perFrame();
    }
  }
  // Makes a carving box obstacle with its centre at the given point and its full, not half, size.
  // Tests run a frame before they look for the cut.
  SceneObject& Box(const Vec3& at, const Vec3& size) {
    SceneObject& o = SceneObject::Create("Obstacle");
    o.transform.SetPosition(at);
    auto& ob = o.Add<NavMeshObstacle>();
    ob.size = size;
    ob.carving = true;
    return o;
  }
  Engine engine;
  Navigation nav;
};

TEST_F(NavigationTest, BakeIsTiledAndDeterministicAndSamplingSnapsToTheSurface) {
  auto sources = Floor();
  // Covers x from 8 to 12 and z from -2 to 2, standing on the floor.
  sources.push_back(NavBuildSource::Box(Vec3(10, 1, 0), Vec3(4, 2, 4), kNavAreaNotWalkable));
  ASSERT_TRUE(nav.Bake(sources));
  // The floor spans x from -30 to 30 and tiles meet at x = 0, so it can't fit in one tile.
  EXPECT_GE(nav.Mesh().TileCount(), 2);
  uint64_t first = nav.Mesh().Digest();
  ASSERT_TRUE(nav.Bake(sources));
  EXPECT_EQ(nav.Mesh().Digest(), first);
  // A shift of 2 m must change the digest, or the equality above would prove nothing.
  sources.back().transform = Compose(Vec3(12, 1, 0), kQuatIdentity, kVec3One);
  ASSERT_TRUE(nav.Bake(sources));
  EXPECT_NE(nav.Mesh().Digest(), first);
  // Put back where it was, since the samples below count on the box ending at x = 12.
  sources.back().transform = Compose(Vec3(10, 1, 0), kQuatIdentity, kVec3One);
  ASSERT_TRUE(nav.Bake(sources));

  const NavMesh& mesh = nav.Mesh();
  NavHit above = mesh.SamplePosition(Vec3(-3, 1.2f, 2), 2);
  ASSERT_TRUE(above.hit);
  EXPECT_NEAR(above.position.y, 0, 0.01f);
  EXPECT_NEAR(above.position.x, -3, 0.01f);
  EXPECT_NEAR(above.position.z, 2, 0.01f);
  EXPECT_EQ(above.mask, NavAreaBit(kNavAreaWalkable));
  // The point is 6 m above the floor and the search reaches only 2 m.
  EXPECT_FALSE(mesh.SamplePosition(Vec3(-3, 6, 2), 2).hit);
  // The floor is there, but it has no water, the one area this mask admits.
  EXPECT_FALSE(mesh.SamplePosition(Vec3(-3, 0, 2), 2, NavAreaBit(kNavAreaWater)).hit);

  // Inside the blocked box the nearest point lies outside it, a radius clear of its sides.
  NavHit beside = mesh.SamplePosition(Vec3(11.5f, 0, 0), 3);
  ASSERT_TRUE(beside.hit);
  // The box ends at 12 and the radius adds 0.5; the 0.3 is slack for the mesh's coarseness. From
  // 11.5 to 12.5 is the distance of 1 checked next.
  EXPECT_GE(beside.position.x, 12 + 0.5f - 0.3f);
  EXPECT_NEAR(beside.distance, 1.0f, 0.35f);
}

TEST_F(NavigationTest, PathsCrossTilesAndGoRoundWallsAndAreasOutsideTheMask) {
  auto sources = Floor();
  // A wall across the floor with a gap at the far side, and a pond strip across the whole width.
  sources.push_back(NavBuildSource::Box(Vec3(0, 1.5f, -3), Vec3(1, 3, 14), kNavAreaNotWalkable));
  // Only 4 cm high, so it remains a surface to walk on and just changes the area there, from x =
  // 13.5 to 16.5.
  sources.push_back(NavBuildSource::Box(Vec3(15, 0.02f, 0), Vec3(3, 0.04f, 20), kNavAreaWater));
  ASSERT_TRUE(nav.Bake(sources));
  const NavMesh& mesh = nav.Mesh();

  // The default mask admits water, so this path may cross the pond; only the wall forces a detour.
  NavPath across = mesh.CalculatePath(Vec3(-25, 0, 0), Vec3(25, 0, 0));
  ASSERT_EQ(across.status, NavPathStatus::Complete);
  EXPECT_NEAR(across.corners.front().x, -25, 0.01f);
  EXPECT_NEAR(across.corners.back().x, 25, 0.01f);
  bool throughGap = false;
  // The wall runs from z = -10 to 4, so a path that uses the gap has a corner near x = 0 with z
  // above 4.
  for (const Vec3& c : across.corners) throughGap |= std::abs(c.x) < 1.5f && c.z > 4;
  EXPECT_TRUE(throughGap);
  EXPECT_GT(across.Length(), 50.5f);  // the straight line is 50 m

  NavHit pond = mesh.SamplePosition(Vec3(15, 0.5f, 0), 1);
  ASSERT_TRUE(pond.hit);
  EXPECT_EQ(pond.mask, NavAreaBit(kNavAreaWater));
  // The pond reaches from side to side, so without water there is no way across. The path comes
  // back Partial and ends at the near shore, x = 13.5.
  NavPath dry = mesh.CalculatePath(Vec3(5, 0, 0), Vec3(25, 0, 0), kNavAllAreas & ~NavAreaBit(kNavAreaWater));
  EXPECT_EQ(dry.status, NavPathStatus::Partial);
  EXPECT_LT(dry.corners.back().x, 13.6f);

  NavHit blocked = mesh.Raycast(Vec3(-10, 0, -3), Vec3(10, 0, -3));
  EXPECT_TRUE(blocked.hit);
  // The wall's face is at x = -0.5 and the radius keeps the mesh another 0.5 away, which makes -1.
  EXPECT_NEAR(blocked.position.x, -1.0f, 0.3f);
  EXPECT_FALSE(mesh.Raycast(Vec3(-10, 0, 7), Vec3(-2, 0, 7)).hit);
  NavHit edge = mesh.FindClosestEdge(Vec3(-20, 0, 8));
  ASSERT_TRUE(edge.hit);
  EXPECT_NEAR(edge.distance, 1.5f, 0.3f);  // the floor ends at z = 10, less the radius
  // The normal points from the edge back into the mesh, here towards lower z.
  EXPECT_NEAR(edge.normal.z, -1, 0.05f);
}

TEST_F(NavigationTest, CarvingFollowsTheShapeAndTurnOfTheObstacle) {
  ASSERT_TRUE(nav.Bake(Floor()));
  // A long box turned 30 degrees: its local x axis points along (0.87, 0, -0.5).
  SceneObject& wall = Box(Vec3(-10, 1, 0), Vec3(8, 2, 1));
  wall.transform.SetEulerAngles(Vec3(0, 30, 0));
  SceneObject& post = SceneObject::Create("Post");
  post.transform.SetPosition(Vec3(10, 1, 5));
  auto& cylinder = post.Add<NavMeshObstacle>();
  cylinder.shape = NavMeshObstacle::Shape::Cylinder;
  cylinder.radius = 1;
  cylinder.carving = true;
  engine.Frame(kFrame);
  const NavMesh& mesh = nav.Mesh();
  // 3 m along the turned axis from the centre: -10 + 3 * 0.87 = -7.4 and 3 * -0.5 = -1.5. The next
  // point is its mirror image, which would be blocked if the box were turned the wrong way.
  EXPECT_FALSE(mesh.SamplePosition(Vec3(-7.4f, 0, -1.5f), 0.1f).hit);
  EXPECT_TRUE(mesh.SamplePosition(Vec3(-7.4f, 0, 1.5f), 0.1f).hit);
  // Inside the box if it were not turned. Turned, the point is 1.5 m off its long axis, beyond the
  // half width of 0.5 plus the radius of 0.5.
  EXPECT_TRUE(mesh.SamplePosition(Vec3(-13, 0, 0), 0.1f).hit);
  EXPECT_FALSE(mesh.SamplePosition(Vec3(10, 0, 5), 0.1f).hit);
  EXPECT_FALSE(mesh.SamplePosition(Vec3(10, 0, 6.3f), 0.1f).hit);  // within the radius and the agent's
  // The cut reaches 1 + 0.5 = 1.5 m from the centre: 6.3 is 1.3 m away and blocked, 7 is 2 m away
  // and open.
  EXPECT_TRUE(mesh.SamplePosition(Vec3(10, 0, 7), 0.1f).hit);

  // A stationary-only obstacle stops carving while it moves and carves at its new place once it rests.
  post.transform.SetPosition(Vec3(15, 1, 5));
  engine.Frame(kFrame);
  EXPECT_FALSE(cylinder.IsCarved());
  // The old place opens in the very frame that notices the move, before the new one is cut.
  EXPECT_TRUE(mesh.SamplePosition(Vec3(10, 0, 5), 0.1f).hit);
  Run(0.6f);
  EXPECT_TRUE(cylinder.IsCarved());
  EXPECT_FALSE(mesh.SamplePosition(Vec3(15, 0, 5), 0.1f).hit);
}

TEST_F(NavigationTest, ManyObstaclesAtOnceAllCarveAndAllGo) {
  ASSERT_TRUE(nav.Bake(Floor()));
  NavMesh& mesh = nav.Mesh();
  std::vector<NavObstacleId> ids;
  std::vector<Vec3> spots;
  for (int i = 0; i < 100; ++i) {
    // Twenty columns by five rows, from (-27, -8) to (26.2, 8). Each cut is 0.3 + 0.5 = 0.8 m in
    // radius and columns are 2.8 m apart, so neighbours don't merge.
    spots.push_back(Vec3(-27 + (i % 20) * 2.8f, 0, -8 + (i / 20) * 4.0f));
    ids.push_back(mesh.AddCylinderObstacle(spots.back(), 0.3f, 2));
    // An id of 0 means that the obstacle was not taken.
    ASSERT_NE(ids.back(), 0u);
  }
  // A single call must work through all hundred, however many tiles they touch. It returns true
  // when the mesh changed.
  EXPECT_TRUE(mesh.UpdateCarving());
  int carved = 0;
  for (const Vec3& p : spots) carved += !mesh.SamplePosition(p, 0.1f).hit;
  EXPECT_EQ(carved, 100);
  for (NavObstacleId id : ids) mesh.RemoveObstacle(id);
  mesh.UpdateCarving();
  int open = 0;
  for (const Vec3& p : spots) open += mesh.SamplePosition(p, 0.1f).hit;
  EXPECT_EQ(open, 100);
  // With nothing left to add or remove, the call reports no change.
  EXPECT_FALSE(mesh.UpdateCarving());
}

TEST_F(NavigationTest, AgentWalksRoundACarvedBoxToItsGoal) {
  ASSERT_TRUE(nav.Bake(Floor()));
  SceneObject& box = Box(Vec3(0, 1, 0), Vec3(4, 2, 4));
  SceneObject& walker = SceneObject::Create("Walker");
  walker.transform.SetPosition(Vec3(-12, 0, 0));
  auto& agent = walker.Add<NavMeshAgent>();
  EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());
  ASSERT_TRUE(agent.SetDestination(Vec3(12, 0, 0)));
  // SetDestination only accepts the goal; the path itself is planned in a later frame.
  EXPECT_TRUE(agent.PathPending());

  // Starts above any distance the walk can reach, so that the first frame replaces it.
  float closest = 100;
  Run(12, [&] { closest = std::min(closest, DistanceToFootprint(walker.transform.Position(), 2, 2)); });
  EXPECT_GT(closest, 0.4f);  // the body, 0.5 wide, stays out of the box
  EXPECT_LT(Distance(walker.transform.Position(), Vec3(12, 0, 0)), 0.1f);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_LT(agent.RemainingDistance(), 0.1f);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);

  // Without the box the straight line is free again.
  EXPECT_GT(nav.Mesh().CalculatePath(Vec3(-12, 0, 0), Vec3(12, 0, 0)).corners.size(), 2u);
  // Switching the object off takes its cut away in the next frame. Two corners, start and goal,
  // then mean a straight path.
  box.SetActive(false);
  engine.Frame(kFrame);
  EXPECT_EQ(nav.Mesh().CalculatePath(Vec3(-12, 0, 0), Vec3(12, 0, 0)).corners.size(), 2u);
}

TEST_F(NavigationTest, MovedObstacleCarvesAgainAndTheAgentReplans) {
  ASSERT_TRUE(nav.Bake(Floor()));
  // All of it inside the tile from x = 0 to 32, so one tile is rebuilt at a time.
  SceneObject& box = Box(Vec3(18, 1, 6), Vec3(4, 2, 4));
  SceneObject& walker = SceneObject::Create("Walker");
  walker.transform.SetPosition(Vec3(6, 0, 0));
  auto& agent = walker.Add<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination(Vec3(28, 0, 0)));
  Run(0.5f);
  // Dropped onto the path once the agent walks: it must find the way round, not through.
  box.transform.SetPosition(Vec3(18, 1, 0));
  float closest = 100;
  // The footprint helper measures from the origin, so the box's centre is subtracted first.
  Run(12,
      [&] { closest = std::min(closest, DistanceToFootprint(walker.transform.Position() - Vec3(18, 0, 0), 2, 2)); });
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(Distance(walker.transform.Position(), Vec3(28, 0, 0)), 0.1f);
}

TEST_F(NavigationTest, ARebakeUnderWalkingAgentsKeepsThemAndTheCutsGoing) {
  ASSERT_TRUE(nav.Bake(Floor()));
  auto& box = *Box(Vec3(0, 1, 0), Vec3(4, 2, 4)).Get<NavMeshObstacle>();
  SceneObject& walker = SceneObject::Create("Walker");
  walker.transform.SetPosition(Vec3(-12, 0, 0));
  auto& agent = walker.Add<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination(Vec3(12, 0, 0)));
  Run(1);
  // Bakes on the mesh itself rather than through the module, so the obstacle has to find out by
  // itself that its cut is gone. One frame must be enough for that.
  ASSERT_TRUE(nav.Mesh().Bake(Floor()));
  EXPECT_TRUE(nav.Mesh().SamplePosition(Vec3(0, 0, 0), 0.1f).hit);  // the bake dropped the cut
  engine.Frame(kFrame);
  EXPECT_TRUE(box.IsCarved());
  EXPECT_FALSE(nav.Mesh().SamplePosition(Vec3(0, 0, 0), 0.1f).hit);
  float closest = 100;
  Run(10, [&] { closest = std::min(closest, DistanceToFootprint(walker.transform.Position(), 2, 2)); });
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(Distance(walker.transform.Position(), Vec3(12, 0, 0)), 0.1f);
}

TEST_F(NavigationTest, SteeringOnlyAgentNeverMovesItsObjectAndStillSteersWhenStopped) {
  ASSERT_TRUE(nav.Bake(Floor()));
  Box(Vec3(0, 1, 0), Vec3(4, 2, 4));
  SceneObject& tmpl = SceneObject::CreateTemplate("Npc");
  auto& proto = tmpl.Add<NavMeshAgent>();
  // Set on the template, so the instance has both switches off from its first frame.
  proto.updatePosition = false;
  proto.updateRotation = false;
  SceneObject& npc = Instantiate(tmpl, Vec3(-12, 0, 0), QuatFromEuler(Vec3(0, 30, 0)), nullptr);
  auto& agent = *npc.Get<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination(Vec3(12, 0, 0)));
  Run(1);
  // Compared exactly: the agent has a path and a wanted velocity, yet must not shift its object at
  // all.
  EXPECT_EQ(npc.transform.Position(), Vec3(-12, 0, 0));
  EXPECT_NEAR(npc.transform.EulerAngles().y, 30, 0.01f);
  EXPECT_TRUE(agent.HasPath());
  // The next corner is at the carved box, not at the goal.
  Vec3 corner = agent.SteeringTarget();
  // A corner lies at 2 + 0.5 = 2.5 on both axes. The signs are left open, as either way round the
  // box is equally long.
  EXPECT_NEAR(std::abs(corner.x), 2.5f, 0.3f);
  EXPECT_NEAR(std::abs(corner.z), 2.5f, 0.3f);
  EXPECT_GT(Dot(Normalize(agent.DesiredVelocity()), Normalize(corner - npc.transform.Position())), 0.99f);

  // Stopped, and moved by something else: it follows and its steering target advances past the corner.
  agent.isStopped = true;
  // Moves the object by hand at 3 m/s, 0.05 m a frame, towards whatever corner the agent names. If
  // the target did not advance, the object would stay at the first corner.
  Run(10, [&] {
    Vec3 p = npc.transform.Position();
    npc.transform.SetPosition(MoveTowards(p, agent.SteeringTarget(), 3.0f * kFrame));
  });
  // Being stopped zeroes the velocity only; the path is still followed and is dropped on arrival.
  EXPECT_EQ(agent.DesiredVelocity(), Vec3(0));
  EXPECT_NEAR(agent.NextPosition().x, npc.transform.Position().x, 0.05f);
  EXPECT_LT(Distance(npc.transform.Position(), Vec3(12, 0, 0)), 0.1f);
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavigationTest, DearAreasAreWalkedRoundWhenAWayRoundExists) {
  auto sources = Floor();
  sources.push_back(NavBuildSource::Box(Vec3(0, 0.02f, -2), Vec3(10, 0.04f, 16), kNavAreaWater));
  ASSERT_TRUE(nav.Bake(sources));
  NavMesh& mesh = nav.Mesh();
  // At equal cost the straight line through the pond wins. At cost 10 its 10 m of water count as
  // 100, far more than the detour past z = 6, which is about 47 m in all.
  EXPECT_EQ(mesh.CalculatePath(Vec3(-20, 0, -5), Vec3(20, 0, -5)).corners.size(), 2u);
  mesh.SetAreaCost(kNavAreaWater, 10);
  NavPath round = mesh.CalculatePath(Vec3(-20, 0, -5), Vec3(20, 0, -5));
  ASSERT_EQ(round.status, NavPathStatus::Complete);
  float farthest = -10;
  for (const Vec3& c : round.corners) farthest = std::max(farthest, c.z);
  EXPECT_GT(farthest, 5.9f);  // round the far end of the pond, at z = 6
  mesh.SetAreaCost(kNavAreaWater, std::numeric_limits<float>::quiet_NaN());
  // NaN can't be compared with other path costs, so the area falls back to 1 and does not keep the
  // earlier 10.
  EXPECT_EQ(mesh.AreaCost(kNavAreaWater), 1);
}

TEST_F(NavigationTest, AgentStopsShortFacesItsWayWarpsAndResets) {
  ASSERT_TRUE(nav.Bake(Floor()));
  SceneObject& o = SceneObject::Create("Walker");
  o.transform.SetPosition(Vec3(-10, 0, 0));
  auto& agent = o.Add<NavMeshAgent>();
  agent.stoppingDistance = 2;
  ASSERT_TRUE(agent.SetDestination(Vec3(10, 0, 0)));
  engine.Frame(kFrame);
  EXPECT_FALSE(agent.PathPending());
  EXPECT_TRUE(agent.HasPath());
  // The remaining distance is measured to the goal itself, 20 m; stoppingDistance is not taken
  // off. The agent then comes to rest at 10 - 2 = 8.
  EXPECT_NEAR(agent.RemainingDistance(), 20, 0.2f);
  Run(10);
  EXPECT_NEAR(o.transform.Position().x, 8, 0.25f);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_GT(Dot(o.transform.Forward(), kVec3Right), 0.99f);

  // Warp snaps to the mesh, so the height of 0.5 becomes 0. A point with no mesh near it is
  // refused and the object stays where it was.
  EXPECT_TRUE(agent.Warp(Vec3(0, 0.5f, -5)));
  EXPECT_NEAR(Distance(o.transform.Position(), Vec3(0, 0, -5)), 0, 0.01f);
  EXPECT_FALSE(agent.Warp(Vec3(100, 0, 100)));
  EXPECT_NEAR(Distance(o.transform.Position(), Vec3(0, 0, -5)), 0, 0.01f);

  ASSERT_TRUE(agent.SetDestination(Vec3(-20, 0, -5)));
  Run(1);
  agent.ResetPath();
  // Gives the agent time to slow down, so that the position taken next can be compared exactly a
  // second later.
  Run(1);
  Vec3 rest = o.transform.Position();
  Run(1);
  EXPECT_EQ(o.transform.Position(), rest);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());

  // Switched off, carried elsewhere and switched on again, it starts from where its object now is.
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.HasPath());
  o.transform.SetPosition(Vec3(-5, 0, 5));
  agent.SetEnabled(true);
  ASSERT_TRUE(agent.SetDestination(Vec3(-5, 0, -5)));
  engine.Frame(kFrame);
  EXPECT_NEAR(agent.RemainingDistance(), 10, 0.1f);

  SceneObject& far = SceneObject::Create("Far");
  far.transform.SetPosition(Vec3(0, 30, 0));
  // The object is 30 m above the floor, with no mesh in reach to start from, so the goal is
  // refused.
  EXPECT_FALSE(far.Add<NavMeshAgent>().SetDestination(Vec3(10, 0, 0)));
}

TEST_F(NavigationTest, AgentChasesATargetThatMovesEveryFrame) {
  ASSERT_TRUE(nav.Bake(Floor()));
  Box(Vec3(0, 1, 0), Vec3(4, 2, 4));
  SceneObject& o = SceneObject::Create("Hunter");
  o.transform.SetPosition(Vec3(-12, 0, 0));
  auto& agent = o.Add<NavMeshAgent>();
  Vec3 prey(-4, 0, 6);
  Run(8, [&] {
    // The prey's line is 21.6 m long, done in 7.2 of the 8 seconds. It passes the box's corner at
    // (2, 2), inside the cut, so for a while the goal lies off the mesh.
    prey = MoveTowards(prey, Vec3(14, 0, -6), 3.0f * kFrame);
    // A new goal every frame must not throw away the path in hand, or the hunter would keep
    // waiting for a plan and never get going.
    agent.SetDestination(prey);
  });
  EXPECT_EQ(prey, Vec3(14, 0, -6));
  Run(2, [&] { agent.SetDestination(prey); });
  EXPECT_LT(Distance(o.transform.Position(), prey), 0.1f);
  EXPECT_GT(DistanceToFootprint(o.transform.Position(), 2, 2), 0.4f);
}

TEST_F(NavigationTest, AgentTakesAPlannedPathAndSamplesTheAreaAhead) {
  auto sources = Floor();
  sources.push_back(NavBuildSource::Box(Vec3(15, 0.02f, 0), Vec3(3, 0.04f, 20), kNavAreaWater));
  ASSERT_TRUE(nav.Bake(sources));
  SceneObject& o = SceneObject::Create("Driver");
  o.transform.SetPosition(Vec3(5, 0, 0));
  auto& agent = o.Add<NavMeshAgent>();
  engine.Frame(kFrame);
  NavPath path;
  // Only fills in the path; the agent follows it once SetPath is called, and then at once, without
  // a pending state.
  ASSERT_TRUE(agent.CalculatePath(Vec3(25, 0, 0), path));
  ASSERT_TRUE(agent.SetPath(path));
  EXPECT_TRUE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_NEAR(agent.RemainingDistance(), 20, 0.05f);
  EXPECT_EQ(agent.Destination(), path.corners.back());

  // A hit means that the walk along the path ended early. Here all 5 m fit, so there is none, and
  // the point is 5 + 5 = 10.
  NavHit ahead = agent.SamplePathPosition(5);
  EXPECT_FALSE(ahead.hit);
  EXPECT_NEAR(ahead.position.x, 10, 0.05f);
  EXPECT_EQ(ahead.mask, NavAreaBit(kNavAreaWalkable));
  // The path is only 20 m long, so asking for 50 stops at its end and counts as a hit.
  NavHit pastTheEnd = agent.SamplePathPosition(50);
  EXPECT_TRUE(pastTheEnd.hit);
  EXPECT_NEAR(pastTheEnd.distance, 20, 0.05f);
  NavHit dry = agent.SamplePathPosition(50, kNavAllAreas & ~NavAreaBit(kNavAreaWater));
  EXPECT_TRUE(dry.hit);
  EXPECT_NEAR(dry.position.x, 13.5f, 0.3f);
  // The mask names the area that stopped the walk, not the one the point was reached through.
  EXPECT_EQ(dry.mask, NavAreaBit(kNavAreaWater));

  // A path planned before the mesh changed is planned again rather than followed through the new cut.
  ASSERT_TRUE(agent.CalculatePath(Vec3(25, 0, 0), path));
  // Covers x from 19 to 21 across the straight path just planned. The frame after it applies the
  // cut, so the path is out of date when SetPath gets it.
  Box(Vec3(20, 1, 0), Vec3(2, 2, 2));
  engine.Frame(kFrame);
  ASSERT_TRUE(agent.SetPath(path));
  float closest = 100;
  Run(10, [&] { closest = std::min(closest, DistanceToFootprint(o.transform.Position() - Vec3(20, 0, 0), 1, 1)); });
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(Distance(o.transform.Position(), Vec3(25, 0, 0)), 0.1f);
}

}  // namespace
}  // namespace bay
