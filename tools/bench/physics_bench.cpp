#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bay {
namespace {

constexpr int kGrid = 55;         // 55 × 55 slots hold the 3,000 static boxes.
constexpr float kSpacing = 4.0f;  // m between box centres.
constexpr int kStaticBoxes = 3000;
constexpr int kCapsules = 40;
constexpr int kMovers = 20;
constexpr float kMoverSpeed = 3.0f;  // m/s

/// Sets its body's velocity every step, as a character or vehicle controller does.
struct Mover : Component {
  Vec3 direction{1, 0, 0};
  void OnPhysicsStep() {
    if (auto* rb = Get<Rigidbody>()) {
      Vec3 v = rb->Velocity();
      rb->SetVelocity(Vec3(direction.x * kMoverSpeed, v.y, direction.z * kMoverSpeed));
    }
  }
};

void BuildStreet() {
  float half = kGrid * kSpacing * 0.5f;
  auto& ground = SceneObject::Create("Ground");
  ground.transform.SetPosition(Vec3(0, -0.5f, 0));
  ground.Add<BoxCollider>(Vec3(kGrid * kSpacing + 20, 1, kGrid * kSpacing + 20));
  for (int i = 0; i < kStaticBoxes; ++i) {
    int gx = i % kGrid, gz = i / kGrid;
    float h = 1.0f + static_cast<float>((i * 7) % 5);
    auto& box = SceneObject::Create("Prop");
    box.transform.SetPosition(Vec3(gx * kSpacing - half, h * 0.5f, gz * kSpacing - half));
    box.Add<BoxCollider>(Vec3(1.5f, h, 1.5f));
  }
  for (int i = 0; i < kCapsules + kMovers; ++i) {
    bool capsule = i < kCapsules;
    auto& o = SceneObject::Create(capsule ? "Walker" : "Crate");
    // Between the rows of props, so they run along the lanes and meet the props now and then.
    float x = (i % 10) * kSpacing * 2 - 20 + kSpacing * 0.5f;
    float z = (i / 10) * kSpacing - 12 + kSpacing * 0.5f;
    o.transform.SetPosition(Vec3(x, capsule ? 1.0f : 0.5f, z));
    auto& rb = o.Add<Rigidbody>(capsule ? 70.0f : 30.0f);
    if (capsule) {
      o.Add<CapsuleCollider>(0.3f, 1.8f);
      rb.SetLocks(kLockRotation);
    } else {
      o.Add<BoxCollider>(Vec3(0.8f));
    }
    float angle = static_cast<float>(i) * 0.7f;
    o.Add<Mover>().direction = Vec3(std::cos(angle), 0, std::sin(angle));
  }
}

BenchWorkload physics("physics", {"physics_ms", "physics_ray_us", "physics_moved_ray_us"}, [](BenchReport& report) {
  Engine engine;
  PhysicsWorld world;
  engine.AddModule(&world);
  SceneManager::Register("BenchPhysics", [](Scene&) { BuildStreet(); });
  engine.LoadSceneNow("BenchPhysics", false);
  for (int i = 0; i < 50; ++i) engine.Frame(Time::FixedDelta());
  report.Figure("physics_ms", MedianMs(300, 20, [&] { engine.Frame(Time::FixedDelta()); }));
  // A 50 m ray along and across the lanes, as aiming and line-of-sight probes cast.
  constexpr int kRays = 100;
  double rayMs = MedianMs(50, 5, [&] {
    for (int i = 0; i < kRays; ++i) {
      float a = static_cast<float>(i) * 0.37f;
      Physics::Raycast(Vec3(std::cos(a) * 30, 1.0f, std::sin(a) * 30), Vec3(std::sin(a), -0.01f, -std::cos(a)), nullptr,
                       50.0f);
    }
  });
  report.Figure("physics_ray_us", rayMs * 1000.0 / kRays);
  // Each ray after a transform write first brings the world up to date, as scripts that move and then look do.
  SceneObject* walker = SceneObject::Find("Walker");
  double movedMs = MedianMs(50, 5, [&] {
    for (int i = 0; i < kRays; ++i) {
      walker->transform.SetPosition(walker->transform.Position() + Vec3(0, 0, 1e-4f));
      Physics::Raycast(walker->transform.Position(), kVec3Forward, nullptr, 5.0f);
    }
  });
  report.Figure("physics_moved_ray_us", movedMs * 1000.0 / kRays);
  engine.Shutdown();
});

}  // namespace
}  // namespace bay
