#pragma once
// A running scene with physics, animation, a ground box and the hero set up by the player manager.

#include <gtest/gtest.h>

#include "content/layers.h"
#include "content/player/hero_template.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/surface_sensor.h"

namespace bay {

class PlayerScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    VirtualInput::Clear();
    VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::RegisterAxis("Vertical");
    Physics::ResetLayerCollisions();
    ApplyContentLayers();
    engine.AddModule(&world);
    engine.AddModule(&animation);
    SceneManager::Register("PlayerTest", [](Scene&) {});
    engine.LoadSceneNow("PlayerTest", false);
    StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  }
  void TearDown() override {
    VirtualInput::Clear();
    engine.Shutdown();
  }

  SceneObject& StaticBox(const char* name, const Vec3& position, const Vec3& size, int layer = layers::kTerrain) {
    SceneObject& o = SceneObject::Create(name);
    o.layer = layer;
    o.transform.SetPosition(position);
    o.Add<BoxCollider>(size);
    return o;
  }

  /// A trigger of water, `size` across, whose object stands at `at`: its height is the surface the swimmer reads.
  SceneObject& Sea(const Vec3& at, const Vec3& size) {
    SceneObject& sea = SceneObject::Create("Sea");
    sea.layer = layers::kWater;
    sea.transform.SetPosition(at);
    sea.Add<BoxCollider>(size).SetTrigger(true);
    return sea;
  }

  /// A sea 3 m deep past the ground's edge, round x = 150: the surface at 0, the floor at -3.
  void DeepSea() {
    StaticBox("SeaFloor", Vec3(150, -3.5f, 0), Vec3(40, 1, 40));
    Sea(Vec3(150, 0, 0), Vec3(40, 6, 40));
  }

  /// Places the hero and lets the player manager set it up, as the game scene does.
  Player& SpawnHero(const Vec3& at = Vec3(0), float yaw = 0) {
    SceneObject& hero = Instantiate(HeroTemplate(), at, QuatFromEuler(Vec3(0, yaw, 0)));
    SceneObject::Create("PlayerManager").Add<PlayerManager>();
    player = hero.Get<Player>();
    motor = hero.Get<AnimationController>();
    body = hero.Get<Rigidbody>();
    animator = hero.Get<Animator>();
    return *player;
  }

  /// Hands the body to the test: the player's own input step stops driving the motor.
  void Remote() { player->Remote = true; }
  /// Runs `seconds` of frames, one physics step each.
  void Run(float seconds) {
    int frames = RoundToInt(seconds / Time::FixedDelta());
    for (int i = 0; i < frames; ++i) engine.Frame(Time::FixedDelta());
  }
  /// Runs until `done` holds or `seconds` pass; true when it held.
  template <class F>
  bool RunUntil(float seconds, F done) {
    int frames = RoundToInt(seconds / Time::FixedDelta());
    for (int i = 0; i < frames; ++i) {
      engine.Frame(Time::FixedDelta());
      if (done()) return true;
    }
    return false;
  }
  Vec3 Pos() const { return player->Owner().transform.Position(); }

  Engine engine;
  PhysicsWorld world;
  Animation animation;
  Player* player = nullptr;
  AnimationController* motor = nullptr;
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
};

}  // namespace bay
