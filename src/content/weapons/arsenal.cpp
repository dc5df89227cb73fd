#include "content/weapons/arsenal.h"

#include "combat/combo/combo_effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/ammo/ammo_manager.h"
#include "content/art/glow.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/shop/pick_up_kinds.h"
#include "content/sound/sound_library.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay::content {

namespace {

constexpr float kMoneyTriggerRadius = 0.6f;  ///< Walking within this of a dropped wad takes it (m).
/// The wad's middle above the ground: clear of a kerb, of a fallen body's arm and of the hero's feet (m).
constexpr float kMoneyLift = 0.45f;
constexpr Vec3 kMoneyWadSize{0.4f, 0.22f, 0.07f};  ///< Wide, tall and thick (m): big enough to find on the street.
/// Light the wad gives off, times its colour: it reads on dark asphalt and in a building's shade.
constexpr float kMoneyGlow = 0.45f;
constexpr float kMoneyHaloRadius = 0.4f;  ///< Of the soft ring of light on the ground under it (m).
constexpr float kMoneyHaloAlpha = 0.3f;

template <class T>
T& Ensure(const char* name) {
  if (T* found = SceneObject::FindOfType<T>(true)) return *found;
  return SceneObject::Create(name).Add<T>();
}

/// A banded wad of notes on its edge, in the green the money counter shows, with a soft ring of light under it.
/// Turning, it shows its broad face to a camera behind the hero twice a turn: a flat note showed only a sliver
/// from the height he looks from, dark green on the asphalt.
SceneObject& MoneyTemplate() {
  MeshBuilder b("MoneyWad");
  b.SetColor(palette::kUiMoney);
  b.BevelBox(kMoneyWadSize, 0.012f);
  b.SetColor(palette::kGold);
  b.Box({0.07f, kMoneyWadSize.y + 0.01f, kMoneyWadSize.z + 0.01f});
  const Vec4 green = palette::Display(palette::kUiMoney);
  SceneObject& root = SpinningPickUp<MoneyPickup>({.name = "MoneyPickup",
                                                   .mesh = b.Build(),
                                                   .material = "Money",
                                                   .modelName = "Note",
                                                   .radius = kMoneyTriggerRadius,
                                                   .lift = kMoneyLift,
                                                   .glow = Vec3(green.x, green.y, green.z) * kMoneyGlow})
                          .Owner();
  MeshBuilder halo("MoneyHalo");
  halo.Cylinder(kMoneyHaloRadius, kMoneyHaloRadius, 0.02f, 16, true);
  AddGlowModel(root, "Halo", halo, GlowMaterial(palette::kUiMoney, kMoneyHaloAlpha, "MoneyHalo"));
  return root;
}

/// A small olive box of rounds, dropped by an armed one; walking over it adds a stack of its kind.
SceneObject& BulletsTemplate(AmmoTypes type) {
  MeshBuilder b("AmmoBox");
  b.SetColor(palette::kOlive);
  b.Box({0.26f, 0.14f, 0.16f});
  b.SetColor(palette::kGold);
  for (int i = 0; i < 3; ++i) {
    b.Box({{-0.07f + 0.07f * static_cast<float>(i), 0.09f, 0}}, {0.035f, 0.05f, 0.035f});
  }
  auto& pickup = SpinningPickUp<BulletsPickup>({.name = fmt::format("BulletsPickup_{}", EnumName(type)),
                                                .mesh = b.Build(),
                                                .material = "AmmoBox",
                                                .modelName = "Box",
                                                .radius = kMoneyTriggerRadius,
                                                .lift = 0.3f});
  pickup.BulletType = type;
  return pickup.Owner();
}

}  // namespace

Arsenal PlaceArsenal() {
  Arsenal a;
  a.effects = BuildCombatEffects();
  a.weapons = BuildWeaponTemplates(a.effects.explosion);

  Ensure<AmmoManager>("AmmoManager");
  // The kill-chain counter, and a listener on the overall chain that shows every chain on the meter, heals a little
  // and reports the experience bonus a chain would pay.
  ComboManager& combos = Ensure<ComboManager>("ComboManager");
  a.combos = &combos;
  // The super kick marks a felled townsperson with the general power name and anyone else with its own.
  combos.PowerNames = {{WeaponNameList::SuperKick, "Super Kick"}, {WeaponNameList::Ability, "Super Kick"}};
  {
    SceneObject& overall = SceneObject::Create("OverallCombos", &combos.Owner());
    auto& listener = overall.Add<SpecialWeaponComboController>();
    listener.WeaponDependent = false;
    auto& heal = overall.Add<HPRegenCombo>();
    auto& experience = overall.Add<ExperienceBurstCombo>();
    listener.comboEffectTriggers = {{3, {&heal, &experience}}};
  }
  PickUpManager& pickups = Ensure<PickUpManager>("PickUpManager");
  static Ref<SceneObject> money;
  if (!money) money = &MoneyTemplate();
  pickups.Pickups.emplace_back(money.Get()->Get<PickUp>());
  pickups.MoneyPickupSound = sounds::Clip("PickUpMoney");
  // One box per kind of round: whoever falls with a gun drops the rounds it takes.
  static std::vector<Ref<SceneObject>> bullets;
  // Made again once the boxes went with an earlier build of the scene.
  if (bullets.empty() || !std::all_of(bullets.begin(), bullets.end(), [](const auto& b) { return bool(b); })) {
    bullets.clear();
    for (int t = static_cast<int>(AmmoTypes::mm9); t <= static_cast<int>(AmmoTypes::HVBattery); ++t)
      bullets.emplace_back(&BulletsTemplate(static_cast<AmmoTypes>(t)));
  }
  for (const Ref<SceneObject>& b : bullets)
    if (b) pickups.Pickups.emplace_back(b.Get()->Get<PickUp>());
  pickups.BulletsPickupSound = sounds::Clip("PickUpItem");
  AddPickUpKinds(&pickups);

  Ensure<PlayerStoreProfile>("PlayerStoreProfile");
  Ensure<StuffManager>("StuffManager");
  // Made last: waking, the shop sets up the registry and the equipment, which fills the hero's slots.
  Ensure<ShopManager>("ShopManager");
  return a;
}

}  // namespace bay::content
