#include "physics_fixture.h"
#include "platform/render/mesh_data.h"

namespace bay {
namespace {

using MotionTest = PhysicsFixture;

TEST_F(MotionTest, CapsuleRunsAcrossAbuttingBoxesAndUpAKerbWithoutABump) {
  constexpr float kKerb = 0.15f;
  for (int i = 0; i < 10; ++i) StaticBox("tile", Vec3(0, -0.5f, 1.0f + 2.0f * static_cast<float>(i)), Vec3(4, 1, 2));
  StaticBox("kerb", Vec3(0, kKerb - 0.5f, 30.0f), Vec3(4, 1, 20));  // from z = 20 on
  SceneObject& runner = SceneObject::Create("runner");
  runner.transform.SetPosition(Vec3(0, 0.9f, 0.5f));
  auto& capsule = runner.Add<CapsuleCollider>(0.3f, 1.8f);
  capsule.SetMaterial({0, 0, 0});
  auto& rb = runner.Add<Rigidbody>(70.0f);
  rb.SetLocks(kLockRotation);
  Steps(25);
  float rest = rb.Position().y;
  EXPECT_NEAR(rest, 0.9f, 0.01f);
  float lowest = rest, highest = rest, fastestUp = 0;
  while (rb.Position().z < 19.4f) {  // the bottom sphere stays clear of the kerb's edge
    rb.SetVelocity(Vec3(0, rb.Velocity().y, 3));
    Steps(1);
    lowest = std::min(lowest, rb.Position().y);
    highest = std::max(highest, rb.Position().y);
    fastestUp = std::max(fastestUp, rb.Velocity().y);
  }
  EXPECT_LT(highest - rest, 0.005f);
  EXPECT_LT(rest - lowest, 0.005f);
  EXPECT_LT(fastestUp, 0.05f);
  highest = rest;
  for (int i = 0; i < 100; ++i) {
    rb.SetVelocity(Vec3(0, rb.Velocity().y, 3));
    Steps(1);
    highest = std::max(highest, rb.Position().y);
  }
  EXPECT_GT(rb.Position().z, 22.0f);  // it went up, not stopped at the edge
  EXPECT_NEAR(rb.Position().y, rest + kKerb, 0.01f);
  // Over the edge at 3 m/s the round bottom needs 30 m/s² to follow it, so it lifts off a little; it must not be
  // thrown higher than the kerb itself, and it lands flat.
  EXPECT_LT(highest - rest - kKerb, kKerb);
}

TEST_F(MotionTest, CapsuleSlidesOverATriangleMeshWithoutCatchingOnItsEdges) {
  auto mesh = std::make_shared<MeshData>();
  constexpr int kCells = 20;  // 1 m cells from -10 to 10
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) mesh->positions.push_back(Vec3(x - 10.0f, 0, z - 10.0f));
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, d, a, d, b});  // clockwise seen from above
    }
  SceneObject::Create("terrain").Add<MeshCollider>(mesh, false);
  SceneObject& runner = SceneObject::Create("runner");
  runner.transform.SetPosition(Vec3(0.3f, 0.9f, -8.7f));
  runner.Add<CapsuleCollider>(0.3f, 1.8f).SetMaterial({0, 0, 0});
  auto& rb = runner.Add<Rigidbody>(70.0f);
  rb.SetLocks(kLockRotation);
  Steps(25);
  float rest = rb.Position().y, highest = rest, lowest = rest, fastestUp = 0;
  while (rb.Position().z < 8.0f) {
    rb.SetVelocity(Vec3(0.6f, rb.Velocity().y, 3));  // across both edge directions and the diagonals
    Steps(1);
    highest = std::max(highest, rb.Position().y);
    lowest = std::min(lowest, rb.Position().y);
    fastestUp = std::max(fastestUp, rb.Velocity().y);
  }
  EXPECT_LT(highest - rest, 0.005f);
  EXPECT_LT(rest - lowest, 0.005f);
  EXPECT_LT(fastestUp, 0.05f);
}

TEST_F(MotionTest, RagdollFallsAndComesToRest) {
  Ground();
  struct Part {
    const char* name;
    Vec3 at;
    float radius, height, mass;
  };
  const Part parts[] = {
      {"pelvis", Vec3(0, 1.6f, 0), 0.15f, 0.5f, 15},   {"chest", Vec3(0, 2.05f, 0), 0.17f, 0.5f, 20},
      {"head", Vec3(0, 2.45f, 0), 0.12f, 0.24f, 5},    {"legL", Vec3(-0.12f, 1.05f, 0), 0.08f, 0.8f, 8},
      {"legR", Vec3(0.12f, 1.05f, 0), 0.08f, 0.8f, 8}, {"armL", Vec3(-0.4f, 2.1f, 0), 0.06f, 0.6f, 3}};
  std::vector<Rigidbody*> bodies;
  for (const Part& p : parts) {
    SceneObject& o = SceneObject::Create(p.name);
    o.transform.SetPosition(p.at);
    o.Add<CapsuleCollider>(p.radius, p.height, Vec3(0), std::string_view(p.name) == "armL" ? 0 : 1);
    auto& rb = o.Add<Rigidbody>(p.mass);
    rb.SetAngularDrag(0.05f);
    bodies.push_back(&rb);
  }
  auto link = [&](int child, int parent, const Vec3& worldAnchor, const Vec3& axis) {
    auto& j = bodies[child]->Owner().Add<CharacterJoint>();
    j.connectedBody = bodies[parent];
    j.anchor = bodies[child]->GetTransform().InverseTransformPoint(worldAnchor);
    j.axis = axis;
    j.swing1Limit = 30;
    j.swing2Limit = 30;
    j.lowTwistLimit = -15;
    j.highTwistLimit = 15;
  };
  link(1, 0, Vec3(0, 1.85f, 0), kVec3Up);
  link(2, 1, Vec3(0, 2.33f, 0), kVec3Up);
  link(3, 0, Vec3(-0.12f, 1.45f, 0), kVec3Up);
  link(4, 0, Vec3(0.12f, 1.45f, 0), kVec3Up);
  link(5, 1, Vec3(-0.2f, 2.1f, 0), kVec3Left);
  bodies[1]->SetVelocity(Vec3(0, 0, 1.5f));  // tip it over
  Steps(30);
  EXPECT_LT(bodies[0]->Position().y, 1.5f);  // it is falling
  Steps(400);
  for (Rigidbody* rb : bodies) {
    EXPECT_LT(Length(rb->Velocity()), 0.1f) << rb->Owner().Name();
    EXPECT_GT(rb->Position().y, 0.0f) << rb->Owner().Name();
    EXPECT_LT(rb->Position().y, 0.5f) << rb->Owner().Name();
  }
  // The joints held: the head is still beside the chest.
  EXPECT_LT(Distance(bodies[2]->Position(), bodies[1]->Position()), 0.5f);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(MotionTest, TheSameSceneRunsTheSameTwice) {
  auto run = [&] {
    PhysicsWorld fresh;  // a new world, as a new game gets
    SceneObject& ground = StaticBox("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    std::vector<SceneObject*> made{&ground};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      SceneObject& o = SceneObject::Create("piece");
      o.transform.SetPositionAndRotation(Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 0.9f * static_cast<float>(i), 0),
                                         AngleAxis(7.0f * static_cast<float>(i), kVec3Up));
      if (i % 2)
        o.Add<BoxCollider>(Vec3(0.6f));
      else
        o.Add<CapsuleCollider>(0.25f, 0.9f, Vec3(0), 0);
      bodies.push_back(&o.Add<Rigidbody>(2.0f));
      made.push_back(&o);
    }
    for (int i = 0; i < 150; ++i) fresh.Step(0.02f);
    std::vector<float> state;
    for (Rigidbody* rb : bodies) {
      Vec3 p = rb->Position();
      Quat q = rb->Rotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    for (SceneObject* o : made) SceneObject::DestroyImmediate(*o);
    return state;
  };
  std::vector<float> first = run();
  std::vector<float> second = run();
  EXPECT_EQ(first, second);
  EXPECT_LT(first[7 * 11 + 1], 5.0f);  // the top piece, dropped from 10.9 m, has come down
}

// Colliders far from a scene's action leave it as it was to the last bit: a pile falls on a floor of tiles (pieces
// rest across seams, on several tiles and on each other, so bodies hold many contacts each), once alone and once
// with static boxes 400 m off, made between the tiles, which reshape the broadphase's tree.
TEST_F(MotionTest, BoxesFarAwayDoNotChangeWhatHappensHere) {
  auto run = [&](int farBoxes) {
    PhysicsWorld fresh;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 16; ++i) {
      const Vec3 at(2.0f * static_cast<float>(i % 4) - 3, -0.5f, 2.0f * static_cast<float>(i / 4) - 3);
      made.push_back(&StaticBox("tile", at, Vec3(2, 1, 2)));
      for (int k = 0; k < farBoxes; ++k)
        made.push_back(&StaticBox("far", Vec3(400.0f + 3.0f * static_cast<float>(k), 1, 5.0f * static_cast<float>(i)),
                                  Vec3(1 + 0.1f * static_cast<float>(k))));
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 16; ++i) {
      SceneObject& o = SceneObject::Create("piece");
      o.transform.SetPositionAndRotation(
          Vec3(0.45f * static_cast<float>(i % 4) - 0.7f, 0.6f + 0.7f * static_cast<float>(i), 0.3f * static_cast<float>(i % 3)),
          AngleAxis(11.0f * static_cast<float>(i), Normalize(Vec3(1, 3, 0.5f))));
      if (i % 3 == 0)
        o.Add<SphereCollider>(0.3f);
      else if (i % 3 == 1)
        o.Add<BoxCollider>(Vec3(0.7f, 0.4f, 0.5f));
      else
        o.Add<CapsuleCollider>(0.2f, 0.8f, Vec3(0), 0);
      bodies.push_back(&o.Add<Rigidbody>(1.0f + 0.5f * static_cast<float>(i % 4)));
      made.push_back(&o);
    }
    std::vector<float> state;
    for (int step = 1; step <= 200; ++step) {
      fresh.Step(0.02f);
      if (step % 50) continue;
      for (Rigidbody* rb : bodies) {
        Vec3 p = rb->Position(), v = rb->Velocity();
        Quat q = rb->Rotation();
        state.insert(state.end(), {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w});
      }
    }
    for (SceneObject* o : made) SceneObject::DestroyImmediate(*o);
    return state;
  };
  const std::vector<float> alone = run(0);
  for (int farBoxes : {1, 5}) EXPECT_EQ(run(farBoxes), alone) << farBoxes << " far boxes by each tile";
  EXPECT_LT(alone[alone.size() - 10 + 1], 3.0f);  // the top piece has come down onto the pile
}

}  // namespace
}  // namespace bay
