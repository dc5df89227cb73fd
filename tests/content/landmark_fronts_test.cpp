/*
 * Checks the fronts drawn for the hospital and the police station against the lots they stand on.
 * For each landmark the fixture makes the city plan, finds the lot behind the kerb position and
 * draws only the front into a mesh. The tests then find doors and emblems in that mesh by colour,
 * so a change of palette entry in the drawing code must be matched here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/city/landmark_fronts.h"

namespace bay {
namespace {

/// A landmark's tower as the city draws it, with what its front adds.
struct Front {
  const char* landmark;
  void (*draw)(MeshBuilder&, const Lot&);
  palette::Srgb mark;  ///< The emblem's colour.
};

const Front kFronts[] = {{"Hospital", &HospitalFront, palette::kCrossRed},
                         {"PoliceStation", &PoliceFront, palette::kPoliceWhite}};

class LandmarkFronts : public ::testing::TestWithParam<Front> {
 protected:
  void SetUp() override {
    plan = MakeCityPlan();
    lot = LotBehind(plan, GetParam().landmark);
    // A null lot ends SetUp here, before it is dereferenced, and gtest then skips the test body.
    ASSERT_NE(lot, nullptr);
    kerb = plan.FindLandmark(GetParam().landmark)->position;
    MeshBuilder painted("Painted");
    GetParam().draw(painted, *lot);
    mesh = painted.Build();
  }

  /// The triangles of one colour, as their first corner and their normal.
  std::vector<std::pair<Vec3, Vec3>> Faces(palette::Srgb colour) const {
    std::vector<std::pair<Vec3, Vec3>> faces;
    const Vec4 want = palette::Linear(colour);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const uint32_t v = mesh.indices[i];
      // Compares linear colours, alpha included, and lets the first corner speak for the whole
      // triangle.
      if (glm::length(mesh.colors[v] - want) < 1e-3f) faces.push_back({mesh.positions[v], mesh.normals[v]});
    }
    return faces;
  }

  /// Whether a point lies inside the tower's solid, which is the podium and the slimmer tower over it.
  bool InsideTheWalls(Vec3 p) const {
    constexpr float kSlack = 1e-3f;
    const GroundRect f = lot->Footprint();
    // Without a podium the first box takes the tower's full height, and the second then starts and
    // ends at the same level, so it contains nothing.
    const float base = CityPlan::kKerbHeight, podium = lot->HasPodium() ? lot->PodiumHeight() : lot->height;
    auto inside = [&](float share, float from, float to) {
      // The slack shrinks the solid so that points on a wall do not count as inside: a lot 20 wide
      // has a half-width of 9.999, and a vertex at 10 passes. The rectangle's y is the world's z.
      const Vec2 half = f.Size() * (share * 0.5f) - Vec2(kSlack), c = f.Center();
      return std::fabs(p.x - c.x) < half.x && std::fabs(p.z - c.y) < half.y && p.y > from + kSlack && p.y < to - kSlack;
    };
    return inside(1, base, base + podium) || inside(Lot::kPodiumTowerShare, base + podium, base + lot->height);
  }

  CityPlan plan;
  const Lot* lot = nullptr;
  Vec2 kerb{0};
  MeshData mesh;
};

TEST_P(LandmarkFronts, TheLotBehindTheKerbLandmarkFacesIt) {
  const GroundRect f = lot->Footprint();
  EXPECT_EQ(lot->district, District::Downtown);
  EXPECT_GT(kerb.x, f.min.x);
  EXPECT_LT(kerb.x, f.max.x);
  // The street lies on the low-z side of the lot, which is why the doors below must face -z.
  EXPECT_GT(f.min.y, kerb.y);
  EXPECT_LT(f.min.y - kerb.y, CityPlan::kSidewalkWidth + 4);
  EXPECT_EQ(LotBehind(plan, "NoSuchPlace"), nullptr);
}

TEST_P(LandmarkFronts, DoorsOnTheStreetAnEmblemOverThemSeenAlongItAndOneHighOnEveryFace) {
  ASSERT_FALSE(mesh.positions.empty());
  for (const Vec3& p : mesh.positions) EXPECT_FALSE(InsideTheWalls(p)) << p.x << " " << p.y << " " << p.z;

  bool doors = false;
  for (const auto& [at, normal] : Faces(palette::kGlassDark))
    doors |= normal.z < -0.99f && at.y < 3 && std::fabs(at.x - kerb.x) < 2;
  EXPECT_TRUE(doors) << "no glass doors facing the street before the kerb's landmark";

  const Vec3 ways[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  // Counts as high above 60 percent of the lot's height: on a lot 50 high, 30 above the kerb.
  const float high = CityPlan::kKerbHeight + lot->height * 0.6f;
  for (const Vec3& way : ways) {
    bool up = false, low = false;
    for (const auto& [at, normal] : Faces(GetParam().mark)) {
      // Keeps faces within about 8 degrees of the wanted direction.
      if (glm::dot(normal, way) < 0.99f) continue;
      up |= at.y > high;
      // Being below the lot's smallest z means standing out from the building line over the
      // pavement, so a sign flat inside the footprint does not count.
      low |= at.y < 10 && at.z < lot->Footprint().min.y;
    }
    EXPECT_TRUE(up) << "no emblem high up facing " << way.x << " " << way.z;
    // Over the doors, out over the pavement: read by someone coming along the street from either end.
    if (way.x != 0) {
      EXPECT_TRUE(low) << "no emblem over the doors facing " << way.x;
    }
  }
}

// The landmark string also ends the test's name, so it must be unique and hold only letters,
// digits or underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(HospitalAndPolice, LandmarkFronts, ::testing::ValuesIn(kFronts),
                         [](const auto& info) { return std::string(info.param.landmark); });

}  // namespace
}  // namespace bay
