#pragma once
// A running scene with physics, the pool service and the aiming service, stepped one fixed step per frame.

#include <gtest/gtest.h>

#include "missions/events/game_event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/aiming/target_manager.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

class CombatFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Physics::ResetLayerCollisions();
    engine.AddModule(&world);
    SceneManager::Register("CombatTest", [](Scene&) {});
    engine.LoadSceneNow("CombatTest", false);
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("GameEvents").Add<GameEventManager>();
    targets = &SceneObject::Create("Targets").Add<TargetManager>();
  }
  void TearDown() override { engine.Shutdown(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Time::FixedDelta());
  }
  /// A box of people-size with a damage entity of full health on it.
  HitEntity& Target(const char* name, const Vec3& position, const Vec3& size = Vec3(0.6f, 1.8f, 0.6f)) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(position);
    o.Add<BoxCollider>(size);
    auto& e = o.Add<HitEntity>();
    e.Initialization(true);
    return e;
  }

  Engine engine;
  PhysicsWorld world;
  TargetManager* targets = nullptr;
};

}  // namespace bay
