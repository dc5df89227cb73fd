/*
 * Places a few shapes at known spots, asks the Physics queries about them and compares each answer
 * with a distance worked out from the shapes' sizes. Rays come first, then sweeps, overlaps and
 * penetration, and last mesh colliders. Most checks run without a single step, so they also need
 * the queries to see objects just created or moved; only the falling die is stepped. The tests
 * share the fixture's engine and world, and the two mesh builders supply the hull, the die and the
 * floor.
 */
#include "physics_fixture.h"
#include "platform/render/mesh_data.h"

namespace bay {
namespace {

using QueryTest = PhysicsFixture;

// Bits 0, 1 and 2 of i pick the sign of x, y and z, so i = 5 gives (half, -half, half). The
// indices stay empty, so the mesh carries only corner points; both uses here pass true to
// MeshCollider, for a convex shape.
std::shared_ptr<MeshData> Cube(float half) {
  auto m = std::make_shared<MeshData>();
  for (int i = 0; i < 8; ++i)
    m->positions.push_back(Vec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
  return m;
}

TEST_F(QueryTest, RaysReportTheHitAndIgnoreTheColliderTheyStartIn) {
  SceneObject& near = StaticBox("near", Vec3(0, 0, 5), Vec3(1));
  SceneObject& car = SceneObject::Create("car");
  car.transform.SetPosition(Vec3(0, 0, 10));
  auto& body = car.Add<Rigidbody>(100.0f);
  body.SetUseGravity(false);
  SceneObject& door = SceneObject::Create("door", &car);
  door.transform.SetLocalPosition(Vec3(0, 0, -0.5f));
  door.Add<BoxCollider>(Vec3(2, 2, 0.2f));
  // The zone spans z = 5.5 to 8.5, between the near box and the door, so it turns up in a ray's
  // results unless triggers are ignored.
  SceneObject& zone = StaticBox("zone", Vec3(0, 0, 7), Vec3(3));
  zone.Get<BoxCollider>()->SetTrigger(true);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kVec3Forward, &hit));
  EXPECT_EQ(hit.object, &near);
  // The unit box centred at z = 5 has its front face at 5 - 0.5 = 4.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(Distance(hit.point, Vec3(0, 0, 4.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &near.transform);

  // From inside the first box: it is ignored, the trigger comes back flagged, then the body's child collider.
  auto all = Physics::RaycastAll(Vec3(0, 0, 5), kVec3Forward);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object, &zone);
  EXPECT_TRUE(all[0].isTrigger);
  EXPECT_EQ(all[1].object, &door);  // the collider's own object, for shots
  EXPECT_EQ(all[1].rigidbody, &body);
  EXPECT_EQ(all[1].transform, &car.transform);  // the body's transform, for aim
  // The door's centre is at 10 - 0.5 = 9.5 and its front face at 9.4, which is 4.4 from the start
  // at z = 5.
  EXPECT_NEAR(all[1].distance, 4.4f, 1e-3f);
  EXPECT_LT(all[0].distance, all[1].distance);

  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 5), kVec3Forward, &hit, 100, LayerMask::kAll, TriggerQuery::Ignore));
  EXPECT_EQ(hit.object, &door);
  door.layer = 5;
  // With the start box skipped, the trigger ignored and the door's layer masked out, nothing is
  // left to hit.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 5), kVec3Forward, &hit, 100, ~LayerMask::Of(5), TriggerQuery::Ignore));
  EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), &hit));  // zero direction hits nothing
  EXPECT_FALSE(Physics::Raycast(Vec3(0), kVec3Forward, &hit, 4.0f));

  // Created and moved since the last step, and still seen.
  SceneObject& wall = StaticBox("wall", Vec3(0, 0, -3), Vec3(1));
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kVec3Back, &hit));
  EXPECT_EQ(hit.object, &wall);
  wall.transform.SetPosition(Vec3(0, 0, -8));
  wall.transform.SetLocalScale(Vec3(1, 1, 4));
  ASSERT_TRUE(Physics::Raycast(Vec3(0), kVec3Back, &hit));
  // Scaled by 4 along z, the wall reaches from -10 to -6, so the answer needs both the new
  // position and the new scale.
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
}

TEST_F(QueryTest, ARayStartingInOrOnAnyShapeIgnoresIt) {
  StaticBox("back", Vec3(0, 0, 20), Vec3(10, 10, 1));
  SceneObject& ball = SceneObject::Create("ball");
  ball.transform.SetPosition(Vec3(0, 0, 5));
  ball.Add<SphereCollider>(1.0f);
  SceneObject& pill = SceneObject::Create("pill");
  pill.transform.SetPositionAndRotation(Vec3(3, 0, 5), AngleAxis(90, kVec3Right));  // lying along z
  pill.Add<CapsuleCollider>(0.5f, 3.0f);
  SceneObject& hull = SceneObject::Create("hull");
  hull.transform.SetPosition(Vec3(-3, 0, 5));
  hull.Add<MeshCollider>(Cube(1.0f), true);
  // Two starts for each shape: the ball's centre and surface, a point inside each rounded end of
  // the pill, and the hull's centre and face. For (3, 0.2, 6.4) the end's centre is at z = 6, and
  // the offset of 0.2 and 0.4 is about 0.45, within the radius of 0.5.
  const Vec3 starts[] = {{0, 0, 5}, {0, 0, 4}, {3, 0, 3.6f}, {3, 0.2f, 6.4f}, {-3, 0, 5}, {-3, 0.5f, 4}};
  for (const Vec3& start : starts) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(start, kVec3Forward, &hit)) << start.x << " " << start.z;
    EXPECT_EQ(hit.object->Name(), "back") << start.x << " " << start.z;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 0, 0), kVec3Forward, &hit));
  EXPECT_EQ(hit.object, &pill);
  // The height of 3 includes the round ends, so the lying pill begins at 5 - 1.5 = 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
}

TEST_F(QueryTest, SweepsAndOverlapsFindShapesNearestFirst) {
  StaticBox("a", Vec3(0, 0, 4), Vec3(1));
  StaticBox("b", Vec3(0, 0, 8), Vec3(1));
  SceneObject& s = SceneObject::Create("ball");
  s.transform.SetPosition(Vec3(3, 0, 0));
  s.Add<SphereCollider>(1.0f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3(0), 0.5f, kVec3Forward, &hit));
  EXPECT_EQ(hit.object->Name(), "a");
  // A sweep's distance is how far the shape's centre travels: the face at 3.5 less the radius of
  // 0.5.
  EXPECT_NEAR(hit.distance, 3.0f, 0.02f);
  auto hits = Physics::SphereCastAll(Vec3(0, 0, 4), 0.25f, kVec3Forward, 20);  // starts inside "a"
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object->Name(), "b");
  ASSERT_TRUE(Physics::CapsuleCast(Vec3(0, -0.5f, 0), Vec3(0, 0.5f, 0), 0.3f, kVec3Forward, &hit));
  EXPECT_NEAR(hit.distance, 3.2f, 0.02f);
  ASSERT_TRUE(Physics::BoxCast(Vec3(0), Vec3(0.5f), kVec3Right, &hit));
  EXPECT_EQ(hit.object->Name(), "ball");
  // The ball's surface is at x = 3 - 1 = 2, and the box's leading face starts at 0.5.
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);

  // The ball is only just within reach: its centre is about 2.92 m away, so its surface is about
  // 1.92 m off against a radius of 2.
  auto found = Physics::OverlapSphere(Vec3(1.5f, 0, 2.5f), 2.0f);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Owner().Name(), "a");  // bounds 1.41 m away, the ball's 1.58 m
  EXPECT_EQ(found[1]->Owner().Name(), "ball");
  EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 0, 8.4f), 0.2f));
  EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 0, 6), 0.4f));
  EXPECT_TRUE(Physics::CheckCapsule(Vec3(0, 0, 6), Vec3(0, 0, 7.6f), 0.2f));
  // The half extent of 2.1 stretches the box from z = 3.9 to 8.1, into both "a" and "b".
  EXPECT_EQ(Physics::OverlapBox(Vec3(0, 0, 6), Vec3(0.5f, 0.5f, 2.1f)).size(), 2u);
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(1.5f, 0, 2.5f), 2.0f, ~LayerMask::Of(0)).empty());

  Vec3 dir;
  float depth = 0;
  auto& ball = *s.Get<SphereCollider>();
  auto& box = *SceneObject::Find("a")->Get<BoxCollider>();
  // The poses are passed in, so the ball is tested at z = 2.8 while its object stays at x = 3. Its
  // surface reaches 3.8, 0.3 past the box's face at 3.5, and the direction moves the first shape
  // out of the second.
  ASSERT_TRUE(Physics::ComputePenetration(ball, Vec3(0, 0, 2.8f), kQuatIdentity, box, Vec3(0, 0, 4), kQuatIdentity,
                                          &dir, &depth));
  EXPECT_NEAR(depth, 0.3f, 0.01f);
  EXPECT_NEAR(dir.z, -1.0f, 0.01f);
  EXPECT_NEAR(Distance(box.ClosestPoint(Vec3(0, 3, 4)), Vec3(0, 0.5f, 4)), 0.0f, 0.01f);
  EXPECT_NEAR(box.WorldBounds().extents.x, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

std::shared_ptr<MeshData> Quad(float half) {
  auto m = std::make_shared<MeshData>();
  // The winding decides which side is solid: reversed, the downward ray would meet back faces and
  // pass through the floor.
  m->positions = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
  m->indices = {0, 1, 2, 0, 2, 3};  // clockwise seen from above
  return m;
}

TEST_F(QueryTest, MeshCollidersServeAsStaticGroundAndConvexBodies) {
  SceneObject& floor = SceneObject::Create("floor");
  floor.Add<MeshCollider>(Quad(10), false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 1), kVec3Down, &hit));
  EXPECT_EQ(hit.object, &floor);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(Physics::Raycast(Vec3(1, -5, 1), kVec3Up, &hit));  // its back faces let rays through

  SceneObject& die = SceneObject::Create("die");
  die.transform.SetPosition(Vec3(0, 2, 0));
  die.Add<MeshCollider>(Cube(0.25f), true);
  auto& rb = die.Add<Rigidbody>(1.0f);
  Steps(100);
  // The die's half side is 0.25, so its centre rests that high above the floor at y = 0.
  EXPECT_NEAR(rb.Position().y, 0.25f, 0.02f);
  EXPECT_LT(Length(rb.Velocity()), 0.05f);
}

}  // namespace
}  // namespace bay
