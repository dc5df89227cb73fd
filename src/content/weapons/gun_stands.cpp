#include "content/weapons/gun_stands.h"

#include <string>

#include "combat/ammo/activate_gun.h"
#include "combat/weapons/weapon_controller.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "content/scenes/city_scene.h"
#include "content/weapons/weapon_templates.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay::content {

namespace {

constexpr float kTriggerRadius = 1.1f;  ///< Walking this near the stand's middle opens the offer (m).
constexpr float kPedestalHeight = 0.9f;
constexpr float kModelScale = 2.2f;      ///< The gun on show is larger than life, to be seen from the street.

/// A copy of every model part of a weapon template, drawn with the same meshes.
void CopyModels(const SceneObject& weapon, SceneObject& into) {
  std::vector<MeshRenderer*> renderers;
  weapon.GetAllInChildren(renderers, true);
  for (MeshRenderer* r : renderers) {
    SceneObject& part = SceneObject::Create(r->Owner().name, &into);
    part.transform.SetLocalPosition(r->Owner().transform.Position() - weapon.transform.Position());
    auto& copy = part.Add<MeshRenderer>();
    copy.mesh = r->mesh;
    copy.materials = r->materials;
  }
}

}  // namespace

SceneObject& BuildGunStand(const char* name, const Vec3& at, const std::vector<SceneObject*>& guns,
                           const std::vector<int>& slots) {
  SceneObject& stand = SceneObject::Create(name);
  stand.transform.SetPosition(at);
  stand.layer = layers::kGunStand;
  stand.Add<SphereCollider>(kTriggerRadius, Vec3(0, 0.9f, 0)).SetTrigger(true);

  SceneObject& pedestal = SceneObject::Create("Pedestal", &stand);
  pedestal.layer = layers::kDetail;
  MeshBuilder b("GunStand");
  b.SetColor(palette::kCharcoal);
  b.BevelBox({{0, 0.05f, 0}}, {0.9f, 0.1f, 0.9f}, 0.02f);
  b.SetColor(palette::kPaintOrange);
  b.BevelBox({{0, kPedestalHeight * 0.5f, 0}}, {0.55f, kPedestalHeight - 0.1f, 0.55f}, 0.03f);
  b.SetColor(palette::kGold);
  b.Cylinder({{0, kPedestalHeight, 0}}, 0.4f, 0.4f, 0.04f, 16);
  AddPlainModel(pedestal, b.Build(), "GunStand");

  auto& offer = stand.Add<ActivateGun>();
  offer.randomGunIds = slots;
  for (SceneObject* gun : guns) {
    if (!gun) continue;
    SceneObject& shown = SceneObject::Create(gun->name + "OnShow", &stand);
    shown.layer = layers::kEffects;
    // Side on to the street, barrel to the right, floating over the top.
    shown.transform.SetLocalPosition({0, kPedestalHeight + 0.35f, 0});
    shown.transform.SetLocalEulerAngles({0, 90, 0});
    shown.transform.SetLocalScale(Vec3(kModelScale));
    CopyModels(*gun, shown);
    offer.guns.emplace_back(&shown);
  }
  return stand;
}

std::vector<SceneObject*> PlaceGunStands(const WeaponTemplates& weapons, WeaponController& heroWeapons) {
  // The loaned guns live in their slots from the start; the wheel keeps them closed until a video or a stand
  // opens them.
  SceneObject* loans[] = {weapons.minigun, weapons.laser};
  std::vector<SceneObject*> guns;
  std::vector<int> slots;
  for (size_t i = 0; i < std::size(hero::kLoanSlots); ++i) {
    const int slot = hero::kLoanSlots[i];
    if (!loans[i] || slot >= static_cast<int>(heroWeapons.WeaponSet.Slots.size())) continue;
    // The holder makes the copy as it starts.
    heroWeapons.WeaponSet.Slots[static_cast<size_t>(slot)].WeaponPrefab = loans[i];
    guns.push_back(loans[i]);
    slots.push_back(slot);
  }
  std::vector<SceneObject*> stands;
  if (guns.empty()) return stands;
  for (const char* landmark : {"GunStandPark", "GunStandDocks"}) {
    const Landmark* l = SharedCityPlan().FindLandmark(landmark);
    if (!l) continue;
    Vec3 at(l->position.x, CityPlan::kKerbHeight, l->position.y);
    RaycastHit ground;
    if (Physics::Raycast(at + kVec3Up * 20.0f, kVec3Down, &ground, 40, static_cast<int32_t>(layers::kGroundMask),
                         TriggerQuery::Ignore))
      at.y = ground.point.y;
    stands.push_back(&BuildGunStand(landmark, at, guns, slots));
  }
  return stands;
}

}  // namespace bay::content
