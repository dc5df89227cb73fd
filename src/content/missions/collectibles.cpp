/*
 * Models three items out of simple shapes and lays nine respawners about the city, three for each
 * set. BuildCollectibles walks a table of spots, turns each landmark and offset into a place on
 * the pavement, and gives the respawner there the template of its set. The respawners share one
 * container, in the table's order, and the collection manager receives that container once it is
 * filled.
 */
#include "content/missions/collectibles.h"

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/pick_up_kinds.h"
#include "content/sound/sound_library.h"
#include "economy/pickups/quest_pick_up.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/respawn/object_respawner.h"

namespace bay::missions {

namespace {

using Set = CollectionPickUpsManager::CollectionTypes;

constexpr float kTriggerRadius = 0.8f;  ///< Walking this close takes an item (m).
constexpr float kFloat = 0.7f;          ///< The item spins this high above the pavement (m).

MeshData Dumbbell() {
  MeshBuilder b("Dumbbell");
  b.SetColor(palette::kPaintSilver);
  b.Cylinder({Vec3(-0.2f, 0, 0), QuatFromEuler(Vec3(0, 0, 90))}, 0.03f, 0.03f, 0.4f, 8);
  b.SetColor(palette::kPaintBlack);
  for (float x : {-0.2f, 0.15f}) {
    b.Cylinder({Vec3(x, 0, 0), QuatFromEuler(Vec3(0, 0, 90))}, 0.11f, 0.11f, 0.05f, 10);
  }
  return b.Build();
}

MeshData RopeCoil() {
  MeshBuilder b("RopeCoil");
  b.SetColor(palette::kGold);
  // The turns start at y = -0.08, -0.01 and 0.06. Each is 0.06 high on a step of 0.07, which
  // leaves a gap of 0.01 between them. Without the Pop the offsets would add up.
  for (int i = 0; i < 3; ++i) {
    b.Push(Vec3(0, -0.08f + i * 0.07f, 0));
    b.Cylinder(0.2f, 0.2f, 0.06f, 14, false);
    b.Cylinder(0.14f, 0.14f, 0.06f, 14, false);
    b.Pop();
  }
  return b.Build();
}

MeshData Hook() {
  MeshBuilder b("Hook");
  b.SetColor(palette::kPaintSkyBlue);
  b.Box({Vec3(0, 0.05f, 0)}, Vec3(0.06f, 0.3f, 0.06f));
  b.Box({Vec3(0.08f, -0.12f, 0)}, Vec3(0.2f, 0.06f, 0.06f));
  b.Box({Vec3(0.16f, -0.05f, 0)}, Vec3(0.06f, 0.16f, 0.06f));
  return b.Build();
}

// `name` also names the material. The trigger and the mesh both take kFloat, so an item is met at
// the height where it is seen.
SceneObject& ItemTemplate(const char* name, Set set, MeshData mesh) {
  CollectionPickup& pickup = content::SpinningPickUp<CollectionPickup>({.name = name,
                                                                        .mesh = std::move(mesh),
                                                                        .material = name,
                                                                        .radius = kTriggerRadius,
                                                                        .triggerHeight = kFloat,
                                                                        .lift = kFloat,
                                                                        .scale = 1.6f});
  pickup.CollectionType = set;
  pickup.collectionPickupSound = sounds::Clip("PickUpMoney");
  return pickup.Owner();
}

// An unknown landmark counts as (0, 0), so its items still appear, but around the plan's origin:
// {10, -8} would give x = 10, z = -8.
Vec3 OnPavement(std::string_view landmark, Vec2 offset) {
  const Landmark* l = SharedCityPlan().FindLandmark(landmark);
  Vec2 p = (l ? l->position : Vec2(0)) + offset;
  return Vec3(p.x, CityPlan::kKerbHeight, p.y);
}

}  // namespace

void BuildCollectibles(SceneObject& parent) {
  SceneObject& root = SceneObject::Create("Collections", &parent);
  SceneObject& container = SceneObject::Create("CollectionRespawners", &root);
  struct Spot {
    Set set;
    const char* landmark;
    Vec2 offset;
  };
  // In a fixed order: the stored flags follow it.
  const Spot spots[] = {
      {Set::Biceps, "MetroHouses", {12, 0}},  {Set::Biceps, "MetroHouses", {24, 0}},  {Set::Biceps, "MetroHouses", {-14, 0}},
      {Set::Rope, "Park", {10, -8}},          {Set::Rope, "Park", {-6, 8}},           {Set::Rope, "Park", {-24, -4}},
      {Set::Hook, "MetroDocks", {-12, 0}},    {Set::Hook, "MetroDocks", {12, 0}},     {Set::Hook, "MetroDocks", {24, 0}},
  };
  // Indexed below by the set's numeric value, so this order must match Biceps, Rope and Hook in
  // CollectionTypes, or a spot would put out another set's item.
  SceneObject* templates[3] = {&ItemTemplate("Dumbbell", Set::Biceps, Dumbbell()),
                               &ItemTemplate("RopeCoil", Set::Rope, RopeCoil()),
                               &ItemTemplate("Hook", Set::Hook, Hook())};
  // Runs on across the sets: rope spots are numbered 4 to 6, hooks 7 to 9. A spot inserted in the
  // table renumbers those after it.
  int n = 0;
  for (const Spot& s : spots) {
    SceneObject& spot = SceneObject::Create(fmt::format("{}Spot{}", CollectionPickUpsManager::Name(s.set), ++n), &container);
    spot.transform.SetPosition(OnPavement(s.landmark, s.offset));
    ObjectRespawner& respawner = spot.Add<ObjectRespawner>();
    respawner.ObjectPrefab = templates[static_cast<int>(s.set)];
    respawner.SetCollectionRespawner();
  }
  CollectionPickUpsManager& manager = root.Add<CollectionPickUpsManager>();
  manager.collectionsContainer = container;
  manager.restart = false;
}

}  // namespace bay::missions
