#include "content/city/hospital_front.h"

#include <algorithm>
#include <array>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"

namespace bay {

namespace {

constexpr float kProud = 0.05f;       ///< How far the flush pieces stand off the wall (m).
constexpr float kDoorWidth = 3.2f;    ///< Both leaves and their frame (m).
constexpr float kDoorHeight = 2.8f;   ///< Under the awning (m).
constexpr float kFrame = 0.15f;       ///< The white frame round the doors (m).
constexpr float kBladeHeight = 6.5f;  ///< Middle of the sign standing out from the wall, over the awning (m).
constexpr float kBladeSize = 2.2f;    ///< Its side (m).
constexpr float kBladeReach = 0.3f;   ///< The gap between the wall and the sign's near edge (m).
constexpr float kBladeThickness = 0.2f;
constexpr float kHighSignSize = 6;       ///< A face's sign near the top (m).
constexpr float kHighSignDrop = 5;       ///< Its middle below the roof (m).
constexpr float kCrossShare = 0.75f;     ///< A cross's length over its sign's side.
constexpr float kCrossBarShare = 0.25f;  ///< A cross's bar over its sign's side.

Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }

/// A white square with a red cross on it, in the plane through `centre` square to `normal` (a unit x or z), with its
/// back `depth` behind its face; the cross stands proud of the face.
void CrossSign(MeshBuilder& painted, Vec3 centre, Vec3 normal, float side, float depth) {
  const bool facesX = normal.x != 0;
  auto across = [&](float width, float height, float thickness) {
    return facesX ? Vec3(thickness, height, width) : Vec3(width, height, thickness);
  };
  painted.SetColor(palette::kFacadeWhite);
  painted.Box({centre - normal * (depth * 0.5f)}, across(side, side, depth));
  painted.SetColor(palette::kCrossRed);
  const float length = side * kCrossShare, bar = side * kCrossBarShare;
  const Vec3 face = centre + normal * (kProud * 0.5f);
  painted.Box({face}, across(length, bar, kProud));
  painted.Box({face}, across(bar, length, kProud));
}

}  // namespace

const Lot* LotBehind(const CityPlan& plan, std::string_view landmark) {
  constexpr float kReach = CityPlan::kSidewalkWidth + 4;  ///< From the landmark to the front it looks onto (m).
  const Landmark* place = plan.FindLandmark(landmark);
  if (!place) return nullptr;
  const Vec2 p = place->position;
  for (const Lot& lot : plan.lots) {
    const GroundRect f = lot.Footprint();
    if (p.x > f.min.x && p.x < f.max.x && f.min.y > p.y && f.min.y - p.y < kReach) return &lot;
  }
  return nullptr;
}

void HospitalFront(MeshBuilder& painted, const Lot& lot) {
  const GroundRect f = lot.Footprint();
  const Vec2 c = f.Center(), s = f.Size();
  const float base = CityPlan::kKerbHeight, front = f.min.y;

  // The doors: two dark glass leaves in a white frame, in the middle of the street front.
  painted.SetColor(palette::kTrim);
  painted.Box({At({c.x, front - kProud * 0.5f}, base + kDoorHeight * 0.5f)}, Vec3(kDoorWidth, kDoorHeight, kProud));
  painted.SetColor(palette::kGlassDark);
  const float leaf = (kDoorWidth - 3 * kFrame) * 0.5f;
  for (float side : {-1.0f, 1.0f})
    painted.Box(
        {At({c.x + side * (leaf + kFrame) * 0.5f, front - kProud * 1.5f}, base + (kDoorHeight - kFrame) * 0.5f)},
        Vec3(leaf, kDoorHeight - kFrame, kProud));

  // Over them, a sign standing out square from the wall: a cross on each side, read from along the street.
  const Vec3 blade = At({c.x, front - kBladeReach - kBladeSize * 0.5f}, base + kBladeHeight);
  for (float side : {-1.0f, 1.0f})
    CrossSign(painted, blade + Vec3(side * kBladeThickness * 0.5f, 0, 0), Vec3(side, 0, 0), kBladeSize,
              kBladeThickness * 0.5f);
  painted.SetColor(palette::kMetalGrey);
  painted.Box({At({c.x, front - kBladeReach * 0.5f}, base + kBladeHeight)}, Vec3(0.1f, 0.1f, kBladeReach));

  // High on each face of the tower (the slimmer one over a podium), a large cross.
  const float share = lot.HasPodium() ? Lot::kPodiumTowerShare : 1.0f;
  const Vec2 half = s * (share * 0.5f);
  const float size = std::min({kHighSignSize, half.x * 1.6f, half.y * 1.6f});
  const float y = base + lot.height - kHighSignDrop;
  const std::array<Vec3, 4> normals{Vec3(0, 0, -1), Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(1, 0, 0)};
  for (const Vec3& n : normals) {
    const Vec3 face = At(c, y) + Vec3(n.x * half.x, 0, n.z * half.y) + n * kProud;
    CrossSign(painted, face, n, size, kProud);
  }
}

}  // namespace bay
