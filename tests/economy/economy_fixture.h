#pragma once

#include <gtest/gtest.h>

#include "combat/weapons/ranged_weapon.h"

#include <memory>
#include <string>

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_helper.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/sales_manager.h"
#include "economy/shop/shop_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/wall_clock.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/runtime_fixture.h"
#include "runtime/session/time_manager.h"
#include "runtime/test_preferences.h"
#include "support/log_guard.h"

namespace bay {

/// A gameplay scene's economy: wallet, a hero with a weapon set and a dressable model, an item tree, and the
/// shop started last, as the scene starts it. Tests add items with `Item` before calling `StartShop`.
class EconomyFixture : public RuntimeFixture {
 protected:
  static constexpr int64_t kNoonMs = 1798459200000;  ///< 2026-12-28 12:00 UTC.

  void SetUp() override {
    prefs = std::make_unique<TestPreferences>();
    RuntimeFixture::SetUp();
    WallClock::Set(kNoonMs);
    ResetStatics();
    info = &SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Events").Add<GameEventManager>();
    ammo = &SceneObject::Create("Ammo").Add<AmmoManager>();
    BuildHero();
    itemsRoot = &SceneObject::Create("Items");
    registry = &itemsRoot->Add<ItemsManager>();
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    ResetStatics();
    WallClock::Set(-1);
    prefs.reset();
  }
  static void ResetStatics() {
    ShopManager::LoadBI();
    PlayerStoreProfile::LoadLoadout();
    SalesManager::currentSales.clear();
    PlayerAbilityManager::ActiveAbilities = {};
    PlayerAbilityManager::PasiveAbilities = {};
    StuffManager::ActivePowerUps.clear();
    GameItemWeapon::maxDamage = GameItemWeapon::minAttackDelay = 0;
    GameItemAnimal::maxDamage = GameItemAnimal::minAttackDelay = 0;
    GameItemVehicle::maxSpeed = GameItemVehicle::maxAcceleration = GameItemVehicle::maxHealth = 0;
  }

  void BuildHero() {
    hero = &SceneObject::Create("Hero");
    player = &hero->Add<Player>();
    player->Health.Max = 800;
    player->Health.Current = 800;
    hero->Add<PlayerStoreProfile>();
    animation = &hero->Add<AnimationController>();
    animation->ObstaclesLayerMask = ~int32_t{0};  // authored on the hero
    weapons = &hero->Add<WeaponController>();
    for (WeaponSlotTypes t : {WeaponSlotTypes::Melee, WeaponSlotTypes::Additional, WeaponSlotTypes::Main})
      weapons->WeaponSet.Slots.push_back(Slot(t));
    helper = &DressableModel(*hero);
    stuffManager = &SceneObject::Create("Stuff").Add<StuffManager>();
    PlayerManager& pm = SceneObject::Create("PlayerManager").Add<PlayerManager>();
    pm.DefaultPlayerObject = hero;
    pm.DefaultStuffHelper = helper;
    pm.DefaultWeaponController = weapons;
    pm.DefaulAnimationController = animation;
    playerManager = &pm;
  }

  /// A model with the body renderers and accessory placeholders; its animator has no skeleton, so its bones stay unset.
  static StuffHelper& DressableModel(SceneObject& owner) {
    if (!owner.Get<Animator>()) owner.Add<Animator>();
    StuffHelper& h = owner.Add<StuffHelper>();
    auto part = [&owner](const char* name) { return &SceneObject::Create(name, &owner).Add<BodyPartSkin>(); };
    SlotRenderer& r = h.SlotRenderers;
    r.HeadRenderer = part("Head");
    r.BodyRenderer = part("Body");
    r.ArmsRenderer = part("Arms");
    r.ThighsRenderer = part("Thighs");
    r.ExternalBodyRenderer = part("ExternalBody");
    h.HatPlaceholder = &SceneObject::Create("HatPlaceholder", &owner);
    h.GlassPlaceholder = &SceneObject::Create("GlassPlaceholder", &owner);
    return h;
  }

  template <class T>
  T& Item(const std::string& name, int id, int price = 100, SceneObject* parent = nullptr) {
    T& item = SceneObject::Create(name, parent ? parent : itemsRoot).Add<T>();
    item.ID = id;
    item.ShopVariables.Name = name;
    item.ShopVariables.price = price;
    return item;
  }

  /// An empty, available slot of a kind, unlocked by `unlock` when given.
  static WeaponSlot Slot(WeaponSlotTypes type, GameItem* unlock = nullptr) {
    WeaponSlot slot;
    slot.WeaponSlotType = type;
    slot.BuyToUnlock = unlock;
    return slot;
  }

  /// A weapon template of a kind, kept out of play.
  Weapon& WeaponTemplate(WeaponTypes type, float damage = 10, float delay = 0.5f,
                         AmmoTypes ammoType = AmmoTypes::None) {
    Weapon& w = SceneObject::CreateTemplate("Weapon").Add<RangedWeapon>();
    w.Type = type;
    w.Damage = damage;
    w.AttackDelay = delay;
    w.AmmoType = ammoType;
    return w;
  }

  ShopManager& StartShop() {
    shop = &SceneObject::Create("Shop").Add<ShopManager>();
    return *shop;
  }

  std::unique_ptr<TestPreferences> prefs;
  PlayerInfoManager* info = nullptr;
  AmmoManager* ammo = nullptr;
  // The hero here is a partial one (no collider, no initializer, no accessory models), which the player and
  // equipment code report as errors; the tests check outcomes, not the log.
  AllowLoggedErrors partialHero;
  SceneObject* hero = nullptr;
  Player* player = nullptr;
  AnimationController* animation = nullptr;
  WeaponController* weapons = nullptr;
  StuffHelper* helper = nullptr;
  StuffManager* stuffManager = nullptr;
  PlayerManager* playerManager = nullptr;
  SceneObject* itemsRoot = nullptr;
  ItemsManager* registry = nullptr;
  ShopManager* shop = nullptr;
};

}  // namespace bay
