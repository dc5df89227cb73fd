#include <gtest/gtest.h>

#include <cmath>

#include "../runtime/runtime_fixture.h"
#include "content/art/palette.h"
#include "content/city/city_builder.h"
#include "content/city/city_plan.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay {
namespace {

using CityBuilder = RuntimeFixture;

// Every downtown shop has, on each of its long sides under the awning, a window across the frontage and a door in
// its middle, lying on the wall's face and looking out at the street.
TEST_F(CityBuilder, EachDowntownShopHasAWindowAndADoorOnBothLongSides) {
  const CityPlan plan = MakeCityPlan();
  SceneObject& city = BuildCity(plan);
  const MeshData* painted = nullptr;
  for (Transform* child : city.transform.Children())
    if (child->Owner().name == "Houses") painted = &child->Owner().Get<MeshRenderer>()->mesh->Data();
  ASSERT_NE(painted, nullptr);
  struct Flat {
    Vec3 at, normal;
    Vec4 colour;
  };
  std::vector<Flat> facing;  // the painted mesh's triangles that look north or south
  for (size_t i = 0; i + 2 < painted->indices.size(); i += 3) {
    const uint32_t v = painted->indices[i];
    if (std::fabs(painted->normals[v].z) > 0.99f)
      facing.push_back({(painted->positions[v] + painted->positions[painted->indices[i + 1]] +
                         painted->positions[painted->indices[i + 2]]) /
                            3.0f,
                        painted->normals[v], painted->colors[v]});
  }
  auto is = [](const Flat& f, palette::Srgb c) { return glm::length(f.colour - palette::Linear(c)) < 1e-3f; };
  int shops = 0;
  for (const Lot& lot : plan.lots) {
    if (!lot.shopFront) continue;
    ++shops;
    const Vec2 c = lot.area.Center(), s = lot.area.Size();
    for (float side : {-1.0f, 1.0f}) {
      const float face = c.y + side * s.y * 0.5f;
      bool window = false, door = false;
      for (const Flat& f : facing) {
        const float off = (f.at.z - face) * side;
        if (f.normal.z * side < 0.99f || off < 0 || off > 0.1f || f.at.y > 3.6f) continue;
        window |= is(f, palette::kGlass) && std::fabs(f.at.x - c.x) > s.x * 0.25f;
        door |= is(f, palette::kGlassDark) && std::fabs(f.at.x - c.x) < 1;
      }
      EXPECT_TRUE(window && door) << "the shop at " << c.x << " " << c.y << " on its " << (side < 0 ? "south" : "north")
                                  << " side: window " << window << " door " << door;
    }
  }
  EXPECT_GT(shops, 20);
}

}  // namespace
}  // namespace bay
