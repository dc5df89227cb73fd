#pragma once
/// `PhysicsWorld` is the engine module that simulates bodies, reports contacts and triggers, and answers queries.
/// Whoever boots the game creates one and adds it to the engine; components find it with `Current()`.

#include <memory>

#include "platform/core/engine.h"

namespace bay {

struct PhysicsWorldImpl;

class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;

  /// The world created last that is still alive, or nullptr.
  static PhysicsWorld* Current();

  void OnPhysicsStep(float step) override;

  /// Runs one step of `dt` seconds outside the frame loop (tools and benches).
  void Step(float dt);
  int BodyCount() const;
  int ColliderCount() const;

  PhysicsWorldImpl& Impl() { return *impl; }

 private:
  std::unique_ptr<PhysicsWorldImpl> impl;
  PhysicsWorld* previous = nullptr;
};

}  // namespace bay
