#include "content/city/bus_shelter.h"

#include <cmath>

#include "camera_input/collision/view_probes.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"

namespace bay {

namespace {

constexpr float kLength = 6;       ///< Along the pavement (m).
constexpr float kDepth = 3.1f;     ///< Across it: the roof covers nearly all of it.
constexpr float kRoofUnder = 2.6f;  ///< Underside of the roof over the pavement (m).
constexpr float kRoofThick = 0.14f;
constexpr float kPost = 0.1f;
constexpr float kPropClearance = 2.5f;  ///< No lamp, tree or bench this near its ends or sides (m).
/// The block east of the centre whose east pavement it stands on (column 3, row 2 of the plan's blocks).
constexpr size_t kBlock = 2 * 5 + 3;

/// Something solid of the shelter: its look and a box the same size.
SceneObject& Solid(SceneObject& parent, const char* name, Vec3 at, Vec3 size, palette::Srgb color) {
  SceneObject& o = Slab(parent, name, at, size, color, "BusShelter");
  o.layer = layers::kSimpleStaticObject;
  o.Add<BoxCollider>(size, at);
  return o;
}

}  // namespace

SceneObject* PlaceBusShelter() {
  const CityPlan& plan = SharedCityPlan();
  if (plan.blocks.size() <= kBlock) return nullptr;
  const GroundRect& block = plan.blocks[kBlock];
  const float x = block.max.x + CityPlan::kSidewalkWidth * 0.5f;  // the middle of the pavement
  // The first stretch, out from the middle of the block's side, with no street furniture in the way.
  auto clear = [&](float z) {
    for (const Prop& p : plan.props)
      if (std::abs(p.position.x - x) < kDepth * 0.5f + kPropClearance &&
          std::abs(p.position.y - z) < kLength * 0.5f + kPropClearance)
        return false;
    return true;
  };
  const float mid = block.Center().y, reach = block.Size().y * 0.5f - kLength;
  float z = NAN;
  for (float off = 0; off <= reach && std::isnan(z); off += 2)
    for (float candidate : {mid + off, mid - off})
      if (std::isnan(z) && clear(candidate)) z = candidate;
  if (std::isnan(z)) return nullptr;

  SceneObject& root = SceneObject::Create("BusShelter");
  root.transform.SetPosition(Vec3(x, CityPlan::kKerbHeight, z));
  // Local x runs across the pavement, towards the road; the houses are behind, at -x.
  const float back = -kDepth * 0.5f + 0.15f;
  for (float end : {-1.0f, 1.0f})
    Solid(root, "Post", Vec3(back, kRoofUnder * 0.5f, end * (kLength * 0.5f - 0.2f)), Vec3(kPost, kRoofUnder, kPost),
          palette::kCharcoal);
  // The back is glass: a view from under the roof out to the road stands beyond it and sees him through it, faded,
  // rather than pressing up to it or peering through the slot between its top and the roof.
  Solid(root, "BackPanel", Vec3(back - 0.02f, 1.25f, 0), Vec3(0.04f, 1.9f, kLength - 0.6f), palette::kGlass)
      .Add<TransparentCollision>();
  Solid(root, "Roof", Vec3(0.1f, kRoofUnder + kRoofThick * 0.5f, 0), Vec3(kDepth - 0.2f, kRoofThick, kLength),
        palette::kMetalGrey);
  // The stop's board along the roof's front edge, facing the road.
  Slab(root, "StopBoard", Vec3(kDepth * 0.5f - 0.08f, kRoofUnder + 0.3f, 0), Vec3(0.04f, 0.32f, 2.2f),
       palette::kPaintOrange, "BusShelter");
  // Walkers keep to the open front of the pavement, clear of the back posts and the panel.
  auto& obstacle = SceneObject::Create("BackWall", &root).Add<NavMeshObstacle>();
  obstacle.size = Vec3(0.5f, 2, kLength);
  obstacle.center = Vec3(back, 1, 0);
  obstacle.carving = true;
  return &root;
}

}  // namespace bay
