// The vehicles' line-up is looked at on wide and upright screens alike: on either, the picture of the other kinds
// holds every one of them, the outer ones of each row included.

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/physics/physics_fixture.h"
#include "content/scenes/line_up_scenes.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

constexpr float kFieldOfView = 60;
constexpr float kKindsFromZ = 10;  ///< The kinds stand behind the cars, past this z (m).

/// The sideways place of a point in the picture, -1 at its left edge and 1 at its right.
float AcrossPicture(const Viewpoint& view, float aspect, Vec3 point) {
  const Vec3 forward = glm::normalize(view.target - view.position);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 d = point - view.position;
  const float depth = glm::dot(d, forward);
  return glm::dot(d, right) / (depth * std::tan(kFieldOfView * 0.5f * kDeg2Rad) * aspect);
}

class LineUpViews : public PhysicsFixture {};

TEST_F(LineUpViews, TheKindsPictureHoldsEveryKindOnWideAndUprightScreens) {
  SceneObject::Create("Pools").Add<PoolManager>();
  SceneManager::Register("LineUpTest", [](Scene& scene) { BuildVehicleLineUpScene(scene); });
  engine.LoadSceneNow("LineUpTest", false);
  for (float aspect : {16.0f / 9.0f, 9.0f / 16.0f}) {
    const std::vector<Viewpoint> views = VehicleLineUpViews(aspect, kFieldOfView);
    ASSERT_EQ(views.size(), 2u);
    const Viewpoint& kinds = views[1];
    int seen = 0;
    for (MeshRenderer* r : SceneObject::FindAllOfType<MeshRenderer>()) {
      const Aabb box = r->WorldBounds();
      if (box.min.z < kKindsFromZ) continue;
      ++seen;
      // Its sides at its middle depth: the corners of a box round a turned body lie outside the body.
      const Vec3 middle = (box.min + box.max) * 0.5f;
      for (float x : {box.min.x, box.max.x})
        EXPECT_LE(std::fabs(AcrossPicture(kinds, aspect, Vec3(x, middle.y, middle.z))), 1.0f)
            << r->Owner().name << " at aspect " << aspect;
    }
    EXPECT_GT(seen, 8) << "the kinds were not found behind the cars";
  }
}

}  // namespace
}  // namespace bay
