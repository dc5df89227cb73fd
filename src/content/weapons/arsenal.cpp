#include "content/weapons/arsenal.h"

#include "combat/combo/combo_effects.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/ammo/ammo_manager.h"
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

constexpr float kMoneyTriggerRadius = 0.6f;  ///< Walking within this of a dropped note takes it (m).

template <class T>
T& Ensure(const char* name) {
  if (T* found = SceneObject::FindOfType<T>(true)) return *found;
  return SceneObject::Create(name).Add<T>();
}

/// A folded green note.
SceneObject& MoneyTemplate() {
  MeshBuilder b("MoneyNote");
  b.SetColor(palette::kPaintGreen);
  b.Box({0.32f, 0.02f, 0.16f});
  b.SetColor(palette::kGold);
  b.Box({{0, 0.012f, 0}}, {0.1f, 0.005f, 0.1f});
  return SpinningPickUp<MoneyPickup>({.name = "MoneyPickup",
                                      .mesh = b.Build(),
                                      .material = "Money",
                                      .modelName = "Note",
                                      .radius = kMoneyTriggerRadius,
                                      .lift = 0.35f})
      .Owner();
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
