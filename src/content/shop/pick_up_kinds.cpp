#include "content/shop/pick_up_kinds.h"

#include <memory>
#include <string>
#include <vector>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "content/sound/sound_library.h"
#include "economy/pickups/pick_up.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/respawn/object_respawner.h"

namespace bay::content {
namespace {

constexpr float kTriggerRadius = 0.6f;  ///< Walking within this of a pick-up takes it (m).
constexpr float kHealthRespawnTime = 60;   ///< A taken health pack lies there again after this (s).
constexpr float kWeaponRespawnTime = 300;  ///< A taken weapon lies there again after this (s).

/// A spinning model over a trigger; `model` draws it around the spin centre.
template <class T>
T& Template(const std::string& name, MeshData model) {
  return SpinningPickUp<T>({.name = name, .mesh = std::move(model), .material = "PickUp", .radius = kTriggerRadius});
}

/// A white case with a red cross, bigger for the bigger packs.
MeshData FirstAid(float size) {
  MeshBuilder b("FirstAid");
  b.SetColor(palette::kPoliceWhite);
  b.Box(Vec3(0.34f, 0.22f, 0.14f) * size);
  b.SetColor(palette::kPaintRed);
  for (float side : {1.0f, -1.0f}) {
    b.Push({0, 0, side * 0.072f * size});
    b.Box(Vec3(0.16f, 0.05f, 0.005f) * size);
    b.Box(Vec3(0.05f, 0.16f, 0.005f) * size);
    b.Pop();
  }
  return b.Build();
}

MeshData EnergyCell() {
  MeshBuilder b("EnergyCell");
  b.SetColor(palette::kPaintSkyBlue);
  b.Box({0.14f, 0.3f, 0.14f});
  b.SetColor(palette::kGold);
  b.Box({{0, 0.17f, 0}}, {0.08f, 0.04f, 0.08f});
  return b.Build();
}

/// A bat lying on its side, its grip to the left.
MeshData LyingBat() {
  MeshBuilder b("LyingBat");
  b.SetColor(palette::kBark);
  b.Box({0.7f, 0.06f, 0.06f});
  b.SetColor(palette::kLeatherBlack);
  b.Box({{-0.42f, 0, 0}}, {0.16f, 0.045f, 0.045f});
  return b.Build();
}

/// The templates, made once: three health packs, energy, then the bat.
const std::vector<Ref<SceneObject>>& Templates() {
  using Type = PickUpManager::HealthPackType;
  static std::vector<Ref<SceneObject>> made;
  // Made again once the templates went with an earlier scene.
  if (made.empty() || !made.front()) {
    made.clear();
    const std::pair<Type, float> packs[] = {{Type::Small, 0.8f}, {Type::Medium, 1.0f}, {Type::Large, 1.25f}};
    for (auto [type, size] : packs) {
      auto& h = Template<HealthPickup>("HealthPack" + std::to_string(static_cast<int>(type)), FirstAid(size));
      h.HealthPackType = type;
      made.push_back(&h.Owner());
    }
    made.push_back(&Template<EnergyPickup>("EnergyPickup", EnergyCell()).Owner());
    auto& bat = Template<WeaponPickup>("BatPickup", LyingBat());
    bat.GameItemWeaponId = item_ids::kBat;
    made.push_back(&bat.Owner());
  }
  return made;
}

SceneObject* HealthPackTemplate(int size) {
  const auto& made = Templates();
  return size >= 0 && size < 3 ? made[static_cast<size_t>(size)].Get() : nullptr;
}

SceneObject* BatTemplate() { return Templates().back().Get(); }

/// A respawning spot for a pick-up template, on the kerb beside a landmark.
void PlaceSpot(const std::string& name, const char* landmark, Vec2 offset, SceneObject* pickup, float respawnTime) {
  const Landmark* l = SharedCityPlan().FindLandmark(landmark);
  if (!l || !pickup) return;
  // A respawner lays it again once it was taken, and the city's streaming wakes it with its sector.
  SceneObject& spot = SceneObject::Create(name);
  spot.transform.SetPosition(Vec3(l->position.x + offset.x, CityPlan::kKerbHeight, l->position.y + offset.y));
  auto& respawner = spot.Add<ObjectRespawner>();
  respawner.ObjectPrefab = pickup;
  respawner.ObjectType = RespawnedObjectType::Pickup;
  respawner.RespawnTime = respawnTime;
}

}  // namespace

SceneObject& BuildSpinningModel(SpinningPickUpShape shape) {
  SceneObject& o = SceneObject::CreateTemplate(shape.name);
  o.layer = layers::kTrigger;
  o.Add<SphereCollider>(shape.radius, Vec3(0, shape.triggerHeight, 0)).SetTrigger(true);
  SceneObject& spin = SceneObject::Create("Spin", &o);
  spin.transform.SetLocalPosition({0, shape.lift, 0});
  SceneObject& model = SceneObject::Create(shape.modelName, &spin);
  model.layer = layers::kEffects;
  if (shape.scale != 1) model.transform.SetLocalScale(Vec3(shape.scale));
  MeshRenderer& renderer = AddPlainModel(model, std::move(shape.mesh), shape.material);
  if (shape.glow != Vec3(0))
    if (Material* material = renderer.materials.empty() ? nullptr : renderer.materials.front().get())
      material->emission = shape.glow;
  return spin;
}

void AddPickUpKinds(PickUpManager* pickupsOrNone) {
  if (!pickupsOrNone) return;
  PickUpManager& pickups = *pickupsOrNone;
  for (const Ref<SceneObject>& t : Templates())
    if (PickUp* p = t ? t->Get<PickUp>() : nullptr) pickups.Pickups.emplace_back(p);
  pickups.HealthPackPickupSound = sounds::Clip("PickUpItem");
  pickups.QuestItemPickupSound = sounds::Clip("PickUpItem");
  pickups.WeaponItemPickupSound = sounds::Clip("PickUpItem");
}

void PlaceHealthPacks() {
  struct Spot {
    const char* landmark;
    Vec2 offset;
    int size;  ///< Small, medium, large.
  };
  const Spot spots[] = {{"PlayerSpawn", {6, 1.5f}, 0}, {"Hospital", {-4, 6}, 1}, {"Hospital", {4, 6}, 2}};
  for (const Spot& s : spots)
    PlaceSpot(std::string("HealthPackSpot") + std::to_string(s.size), s.landmark, s.offset, HealthPackTemplate(s.size),
              kHealthRespawnTime);
}

void PlaceWeaponPickUps() { PlaceSpot("BatSpot", "MetroHouses", {-7, 0}, BatTemplate(), kWeaponRespawnTime); }

}  // namespace bay::content
