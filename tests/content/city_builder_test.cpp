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

/// The city built from its plan, with the triangles of its painted mesh (houses, sheds, shop fronts) that look
/// along x or z.
class CityBuilder : public RuntimeFixture {
 protected:
  struct Flat {
    Vec3 at, normal;
    Vec4 colour;
  };

  void SetUp() override {
    RuntimeFixture::SetUp();
    plan = MakeCityPlan();
    SceneObject& city = BuildCity(plan);
    const MeshData* painted = nullptr;
    for (Transform* child : city.transform.Children())
      if (child->Owner().name == "Houses") painted = &child->Owner().Get<MeshRenderer>()->mesh->Data();
    ASSERT_NE(painted, nullptr);
    for (size_t i = 0; i + 2 < painted->indices.size(); i += 3) {
      const uint32_t v = painted->indices[i];
      const Vec3 n = painted->normals[v];
      if (std::fabs(n.x) < 0.99f && std::fabs(n.z) < 0.99f) continue;
      const Vec3 middle = (painted->positions[v] + painted->positions[painted->indices[i + 1]] +
                           painted->positions[painted->indices[i + 2]]) /
                          3.0f;
      flats.push_back({middle, n, painted->colors[v]});
    }
  }

  /// Whether something of that colour lies on the wall through `face` looking along `out` (a unit x or z), within
  /// `height` of the kerb and where `where` holds of the point.
  template <class Where>
  bool OnTheWall(palette::Srgb colour, Vec3 face, Vec3 out, float height, Where where) const {
    for (const Flat& f : flats) {
      const float off = glm::dot(f.at - face, out);
      if (glm::dot(f.normal, out) < 0.99f || off < 0 || off > 0.1f || f.at.y > height) continue;
      if (glm::length(f.colour - palette::Linear(colour)) < 1e-3f && where(f.at)) return true;
    }
    return false;
  }

  CityPlan plan;
  std::vector<Flat> flats;
};

// Every downtown shop has, on each of its long sides under the awning, a window across the frontage and a door in
// its middle, lying on the wall's face and looking out at the street.
TEST_F(CityBuilder, EachDowntownShopHasAWindowAndADoorOnBothLongSides) {
  int shops = 0;
  for (const Lot& lot : plan.lots) {
    if (!lot.shopFront) continue;
    ++shops;
    const Vec2 c = lot.area.Center(), s = lot.area.Size();
    for (float side : {-1.0f, 1.0f}) {
      const Vec3 face(c.x, 0, c.y + side * s.y * 0.5f), out(0, 0, side);
      const bool window =
          OnTheWall(palette::kGlass, face, out, 3.6f, [&](Vec3 p) { return std::fabs(p.x - c.x) > s.x * 0.25f; });
      const bool door =
          OnTheWall(palette::kGlassDark, face, out, 3.6f, [&](Vec3 p) { return std::fabs(p.x - c.x) < 1; });
      EXPECT_TRUE(window && door) << "the shop at " << c.x << " " << c.y << " on its " << (side < 0 ? "south" : "north")
                                  << " side: window " << window << " door " << door;
    }
  }
  EXPECT_GT(shops, 20);
}

// A house has a window on each of its four walls: none of them stands blank to the street or the next garden.
TEST_F(CityBuilder, EveryHouseHasAWindowOnEachWall) {
  int houses = 0;
  for (const Lot& lot : plan.lots) {
    if (lot.district != District::Houses && lot.district != District::Beach) continue;
    ++houses;
    const GroundRect f = lot.Footprint();
    const Vec2 c = f.Center(), half = f.Size() * 0.5f;
    const Vec3 ways[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (const Vec3& way : ways) {
      const Vec3 face = Vec3(c.x, 0, c.y) + Vec3(way.x * half.x, 0, way.z * half.y);
      // Along the wall, within its ends.
      const Vec3 along(std::fabs(way.z), 0, std::fabs(way.x));
      const float reach = way.x != 0 ? half.y : half.x;
      EXPECT_TRUE(OnTheWall(palette::kGlassDark, face, way, lot.height,
                            [&](Vec3 p) { return std::fabs(glm::dot(p - face, along)) < reach; }))
          << "the house at " << c.x << " " << c.y << " facing " << way.x << " " << way.z;
    }
  }
  EXPECT_GT(houses, 50);
}

// A warehouse shows its roller shutter in the middle of its south front, where the loading dock stands, and windows
// along both long walls.
TEST_F(CityBuilder, EveryWarehouseHasAShutterOnItsFrontAndWindowsAlongItsLongWalls) {
  int warehouses = 0;
  for (const Lot& lot : plan.lots) {
    if (lot.district != District::Docks && lot.district != District::GangYard) continue;
    ++warehouses;
    const GroundRect f = lot.Footprint();
    const Vec2 c = f.Center(), half = f.Size() * 0.5f;
    const Vec3 south(c.x, 0, f.min.y), north(c.x, 0, f.max.y);
    EXPECT_TRUE(OnTheWall(palette::kMetalGrey, south, {0, 0, -1}, 5, [&](Vec3 p) { return std::fabs(p.x - c.x) < 3; }))
        << "no shutter on the warehouse at " << c.x << " " << c.y;
    for (const Vec3& face : {south, north})
      EXPECT_TRUE(OnTheWall(palette::kGlassDark, face, {0, 0, face.z < c.y ? -1.0f : 1.0f}, lot.height,
                            [&](Vec3 p) { return std::fabs(p.x - c.x) < half.x; }))
          << "no windows on the warehouse at " << c.x << " " << c.y << (face.z < c.y ? " south" : " north");
  }
  EXPECT_GE(warehouses, 12);
}

}  // namespace
}  // namespace bay
