#include "content/city/landmark_fronts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
constexpr float kStarShare = 0.42f;      ///< A star's outer radius over its sign's side.
constexpr float kStarWaist = 0.42f;      ///< Its inner corners' radius over its outer one.

enum class Emblem { Cross, Star };

/// A landmark's look: its sign's ground, the emblem on it and the emblem's shape.
struct Look {
  palette::Srgb ground, mark;
  Emblem emblem;
};

Vec3 At(Vec2 p, float y) { return {p.x, y, p.y}; }

/// The emblem's outline on a sign of that side, centred on the sign.
std::vector<Vec2> Outline(Emblem emblem, float side) {
  if (emblem == Emblem::Cross) {
    const float l = side * kCrossShare * 0.5f, b = side * kCrossBarShare * 0.5f;
    return {{-b, l}, {b, l}, {b, b}, {l, b}, {l, -b}, {b, -b}, {b, -l}, {-b, -l}, {-b, -b}, {-l, -b}, {-l, b}, {-b, b}};
  }
  std::vector<Vec2> star;
  const float outer = side * kStarShare, inner = outer * kStarWaist;
  for (int k = 0; k < 10; ++k) {
    const float a = (90.0f - static_cast<float>(k) * 36.0f) * kDeg2Rad, r = k % 2 ? inner : outer;
    star.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return star;
}

/// A square sign of the look's ground with its emblem on it, standing on the plane through `foot` square to `normal`
/// (a unit x or z) and looking along it: its back on that plane, `depth` deep, the emblem just proud of its face.
void Sign(MeshBuilder& painted, const Look& look, Vec3 foot, Vec3 normal, float side, float depth) {
  const Quat turn = QuatFromEuler(Vec3(0, std::atan2(normal.x, normal.z) * kRad2Deg, 0));
  painted.Push(foot, turn);
  painted.SetColor(look.ground);
  painted.Box({Vec3(0, 0, depth * 0.5f)}, Vec3(side, side, depth));
  painted.SetColor(look.mark);
  painted.Push(Vec3(0, 0, depth));
  painted.Extrude(Outline(look.emblem, side), kProud * 0.5f);
  painted.Pop();
  painted.Pop();
}

void Front(MeshBuilder& painted, const Lot& lot, const Look& look) {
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

  // Over them, a sign standing out square from the wall: an emblem on each side, read from along the street.
  const Vec3 blade = At({c.x, front - kBladeReach - kBladeSize * 0.5f}, base + kBladeHeight);
  for (float side : {-1.0f, 1.0f}) Sign(painted, look, blade, Vec3(side, 0, 0), kBladeSize, kBladeThickness * 0.5f);
  painted.SetColor(palette::kMetalGrey);
  painted.Box({At({c.x, front - kBladeReach * 0.5f}, base + kBladeHeight)}, Vec3(0.1f, 0.1f, kBladeReach));

  // High on each face of the tower (the slimmer one over a podium), a large sign.
  const float share = lot.HasPodium() ? Lot::kPodiumTowerShare : 1.0f;
  const Vec2 half = s * (share * 0.5f);
  const float size = std::min({kHighSignSize, half.x * 1.6f, half.y * 1.6f});
  const float y = base + lot.height - kHighSignDrop;
  const std::array<Vec3, 4> normals{Vec3(0, 0, -1), Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(1, 0, 0)};
  for (const Vec3& n : normals) Sign(painted, look, At(c, y) + Vec3(n.x * half.x, 0, n.z * half.y), n, size, kProud);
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
  Front(painted, lot, {palette::kFacadeWhite, palette::kCrossRed, Emblem::Cross});
}

void PoliceFront(MeshBuilder& painted, const Lot& lot) {
  Front(painted, lot, {palette::kPoliceBlue, palette::kPoliceWhite, Emblem::Star});
}

}  // namespace bay
