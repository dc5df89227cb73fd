#include "content/vehicles/harbour.h"

#include <algorithm>

#include "camera_input/collision/view_probes.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "vehicles/boat/boat.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {

namespace {

constexpr float kSheetThickness = 2;
constexpr float kSheetHalf = 1500;       ///< Reaches well past where anyone sails (m).
constexpr float kSlipLength = 17;        ///< Along the slope (m).
constexpr float kSlipWidth = 6;
constexpr float kSlipDrop = 2.8f;        ///< From the quay to its foot, below the surface (m).
constexpr float kSlipThickness = 0.6f;
// Under the water the slope runs on down to below where a swimmer floats, over a bed as thick as a quay, so one who
// swims back at it comes in over its foot and finds his feet on it: a foot just under the surface stood in his way
// like a wall, and a thin slab let him pass under it.
constexpr float kBedDrop = 4.3f;         ///< From the quay to the bed's foot (m).
constexpr float kBedThickness = 3;
constexpr float kScooterYaw = 105;       ///< The moored scooter's heading (degrees from north).

}  // namespace

void SectorBoundSpot::OnStart() {
  SectorManager* sectors = SectorManager::TryInstance();
  SceneObject* s = spot.Get();
  if (!s) return;
  if (!sectors) {
    s->SetActive(true);
    return;
  }
  // The lists name the sectors that change, before the active set is updated.
  auto follow = [this](const std::vector<int>& changed, bool active) {
    SceneObject* o = spot.Get();
    SectorManager* m = SectorManager::TryInstance();
    if (!o || !m) return;
    if (std::find(changed.begin(), changed.end(), m->GetSector(o->transform.Position())) == changed.end()) return;
    if (o->ActiveSelf() != active) o->SetActive(active);
  };
  sectors->AddOnActivateListener([follow](const std::vector<int>& c) { follow(c, true); }, this);
  sectors->AddOnDeactivateListener([follow](const std::vector<int>& c) { follow(c, false); }, this);
  s->SetActive(sectors->IsInActiveSector(s->transform.Position()));
}

ControlableObjectRespawner* PlaceHarbour(SceneObject& scooterTemplate) {
  const Landmark* port = SharedCityPlan().FindLandmark("Port2");
  if (!port) return nullptr;
  if (!PoolManager::TryInstance()) SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& harbour = SceneObject::Create("Harbour");

  // The boat sheet: solid for boat wheels only, its top at the surface.
  SceneObject& sheet = SceneObject::Create("BoatSheet", &harbour);
  sheet.layer = layers::kBoatSurface;
  sheet.transform.SetPosition(Vec3(0, CityPlan::kSeaLevel - kSheetThickness * 0.5f, 0));
  sheet.Add<BoxCollider>(Vec3(kSheetHalf * 2, kSheetThickness, kSheetHalf * 2));
  sheet.Add<BoatWater>();
  // No one sees it: the views look through it, as a swimmer's view goes down into the water.
  sheet.Add<IgnoreCollision>();

  // The slipway runs south from the quay's edge down under the water.
  float coast = -SharedCityPlan().islandHalfSize.y;
  float run = std::sqrt(kSlipLength * kSlipLength - kSlipDrop * kSlipDrop);
  float pitch = std::atan2(kSlipDrop, run) * kRad2Deg;
  Vec3 top(port->position.x, CityPlan::kGroundHeight, coast + 1);
  Vec3 foot = top + Vec3(0, -kSlipDrop, -run);
  SceneObject& slip = SceneObject::Create("Slipway", &harbour);
  slip.layer = layers::kTerrain;
  slip.tag = "Ground";
  // Its upper face joins the quay and its foot: the box's centre sits half its thickness below that face.
  Quat tilt = QuatFromEuler(Vec3(-pitch, 0, 0));
  slip.transform.SetPositionAndRotation((top + foot) * 0.5f + tilt * Vec3(0, -kSlipThickness * 0.5f, 0), tilt);
  slip.Add<BoxCollider>(Vec3(kSlipWidth, kSlipThickness, kSlipLength));
  MeshBuilder b("Slipway");
  b.SetColor(palette::kFacadeConcrete);
  b.Box(Vec3(kSlipWidth, kSlipThickness, kSlipLength));
  b.SetColor(palette::kKerb);
  for (float x : {-1.0f, 1.0f}) {
    b.Box({Vec3(x * (kSlipWidth * 0.5f - 0.15f), kSlipThickness * 0.5f + 0.06f, 0)}, Vec3(0.3f, 0.12f, kSlipLength));
  }
  auto& r = slip.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.materials = {Material::Create(Vec4(1), "Slipway")};

  // The bed: its upper face one with the slipway's, from the quay down past the slipway's foot. Only the stretch
  // beyond that foot is drawn; the rest lies under the slipway.
  const float bedLength = kSlipLength * kBedDrop / kSlipDrop;
  const Vec3 bedFoot = top + Vec3(0, -kBedDrop, -run * kBedDrop / kSlipDrop);
  SceneObject& bed = SceneObject::Create("SlipwayBed", &harbour);
  bed.layer = layers::kTerrain;
  bed.tag = "Ground";
  bed.transform.SetPositionAndRotation((top + bedFoot) * 0.5f + tilt * Vec3(0, -kBedThickness * 0.5f, 0), tilt);
  bed.Add<BoxCollider>(Vec3(kSlipWidth, kBedThickness, bedLength));
  const float beyond = bedLength - kSlipLength;
  MeshBuilder lower("SlipwayBed");
  lower.SetColor(palette::kFacadeConcrete);
  lower.Box({Vec3(0, (kBedThickness - kSlipThickness) * 0.5f, (beyond - bedLength) * 0.5f)},
            Vec3(kSlipWidth, kSlipThickness, beyond));
  auto& drawn = bed.Add<MeshRenderer>();
  drawn.mesh = Mesh::Create(lower.Build());
  drawn.materials = {Material::Create(Vec4(1), "Slipway")};

  // The scooter waits on the water beside the slipway's lower half, bow out to sea but turned along the coast: a
  // rider who sets off has the beach and the city beside him, where straight out he faced the empty water and the
  // world's edge, and open water ahead, where along the quay he would soon run ashore.
  SceneObject& berth = SceneObject::Create("ScooterBerth", &harbour);
  Vec3 at = glm::mix(top, foot, 0.75f);
  berth.transform.SetPositionAndRotation(Vec3(at.x + kSlipWidth * 0.5f + 1.6f, CityPlan::kSeaLevel + 0.4f, at.z),
                                         QuatFromEuler(Vec3(0, kScooterYaw, 0)));
  berth.SetActive(false);
  auto& respawner = berth.Add<ControlableObjectRespawner>();
  respawner.ObjectPrefab = scooterTemplate;
  respawner.RespawnTime = 20;
  harbour.Add<SectorBoundSpot>().spot = berth;
  return &respawner;
}

}  // namespace bay
