#pragma once
// A running scene with a physics world, stepped one fixed step per frame.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "support/log_guard.h"

namespace bay {

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Physics::ResetLayerCollisions();
    engine.AddModule(&world);
    SceneManager::Register("PhysicsTest", [](Scene&) {});
    engine.LoadSceneNow("PhysicsTest", false);
  }
  void TearDown() override { engine.Shutdown(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Time::FixedDelta());
  }
  SceneObject& StaticBox(const char* name, const Vec3& position, const Vec3& size,
                         const Quat& rotation = kQuatIdentity) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPositionAndRotation(position, rotation);
    o.Add<BoxCollider>(size);
    return o;
  }
  SceneObject& Ground(float halfSize = 100) {
    return StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(halfSize * 2, 1, halfSize * 2));
  }

  Engine engine;
  PhysicsWorld world;
};

/// Counts the log's errors while alive, and keeps them off the console.
/// Collects the errors a test provokes on purpose; while it lives they do not fail the test.
struct ErrorCatcher {
  AllowLoggedErrors allow;
  std::vector<std::string> errors;
  int handle;
  ErrorCatcher() {
    Log::SetEcho(false);
    handle = Log::AddListener([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~ErrorCatcher() {
    Log::RemoveListener(handle);
    Log::SetEcho(true);
  }
};

}  // namespace bay
