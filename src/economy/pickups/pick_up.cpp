/*
 * Turns a contact into a reward. A trigger contact passes the taker test in OnTouched, then the
 * virtual TakePickUp applies the kind's effect and ends in BaseTake, which informs the manager and
 * gives the object back to the pool. An override that returns before BaseTake leaves the pick-up
 * lying, as health does for an unhurt player and a weapon does for an unknown id. Apart from that,
 * a slow check on physics steps removes drops outside the active sectors.
 */
#include "economy/pickups/pick_up.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

constexpr int kCollectionReward = 300;

void Message(MessageType type, std::string text) {
  if (InGameLogManager* feed = InGameLogManager::TryInstance()) feed->RegisterNewMessage(type, std::move(text));
}

Player* CurrentPlayer() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->GetPlayer() : nullptr;
}

void PlayAt(const std::shared_ptr<AudioClip>& clip, const Vec3& at) {
  if (!clip) return;
  if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlayCustomClipAtPoint(at, clip, nullptr);
}

}  // namespace

void PickUp::OnCreate() {
  // OnPhysicsStep tests for this timer, so steps that come before creation do nothing.
  slowUpdateProc.emplace([this] { CheckStreaming(); }, kStreamCheckPeriod);
}

void PickUp::OnFrame() {
  if (SceneObject* center = RotateCenter.Get()) center->transform.Rotate(Vec3(0, kSpinPerFrame, 0));
}

void PickUp::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PickUp::CheckStreaming() {
  // Only a drop streams out: a pick-up laid by a respawner spot would never come back, as nothing wakes the spot.
  PickUpManager* manager = PickUpManager::TryInstance();
  // TryInstance may give null, and the check then ends; Instance would create a manager just to
  // answer it.
  if (!manager) return;
  const auto& drops = manager->DroppedPickups();
  if (std::none_of(drops.begin(), drops.end(), [this](const Ref<PickUp>& p) { return p.Get() == this; })) return;
  SectorManager* sectors = SectorManager::TryInstance();
  // Goes straight to ReturnSelf and not through BaseTake, so a drop that streams out plays no take
  // sound and is not recorded as taken.
  if (sectors && !sectors->IsInActiveSector(Owner().transform.Position())) ReturnSelf();
}

void PickUp::ReturnSelf() {
  ReturnToPoolOrDestroy(Owner());
}

bool PickUp::IsTaker(const SceneObject& other) {
  if (other.Get<CharacterSensor>()) return true;
  // A vehicle's collider may sit on a child object, so its status is sought up through the
  // parents. The character sensor has to be on the touched object itself.
  for (const SceneObject* o = &other; o; o = o->Parent())
    if (auto* status = o->Get<VehicleStatus>(); status && status->faction == Faction::Player) return true;
  return false;
}

void PickUp::OnTouched(SceneObject& other) {
  // A vehicle with several colliders touches in one step more than once; the first contact takes it.
  if (!Owner().ActiveInHierarchy() || !IsTaker(other)) return;
  TakePickUp();
}

void PickUp::OnTriggerEnter(Collider& other) { OnTouched(other.Owner()); }

void PickUp::TakePickUp() { BaseTake(); }

void PickUp::BaseTake() {
  // The manager comes first because it reads the pick-up's kind, position and id, which should
  // still be those of the taken object and not of one already back in the pool.
  PickUpManager::Instance().OnTakedPickup(*this);
  ReturnSelf();
}

void MoneyPickup::TakePickUp() {
  // Range leaves its upper bound out, so the + 1 makes MaxMoney itself possible: limits of 5 and
  // 10 draw 5 to 10.
  int amount = Random::Shared().Range(PickUpManager::MinMoney, PickUpManager::MaxMoney + 1);
  Message(MessageType::Money, std::to_string(amount));
  if (PlayerInfoManager* info = PlayerInfoManager::Instance())
    info->ChangeInfoValue(PlayerInfoType::Money, amount, true);
  BaseTake();
}

void BulletsPickup::TakePickUp() {
  if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(BulletType);
  BaseTake();
}

// The share of maximum health a pack restores. Random has no share of its own and gives 0, so a
// pack still carrying that type would be used up without healing.
float HealthPickup::Fraction(PickUpManager::HealthPackType type) {
  switch (type) {
    case PickUpManager::HealthPackType::Small:
      return 0.2f;
    case PickUpManager::HealthPackType::Medium:
      return 0.4f;
    case PickUpManager::HealthPackType::Large:
      return 0.8f;
    default:
      return 0;
  }
}

void HealthPickup::TakePickUp() {
  Player* player = CurrentPlayer();
  // Returning here keeps the pack on the ground for later instead of wasting it.
  if (!player || player->Health.Current >= player->Health.Max) return;
  float f = Fraction(HealthPackType);
  // The message shows the percentage while the player gets whole points: a Medium pack shows 40
  // and, with a maximum of 250, adds 100.
  Message(MessageType::HealthPack, std::to_string(FloatToInt(f * 100)));
  player->AddHealth(static_cast<float>(FloatToInt(f * player->Health.Max)));
  BaseTake();
}

// Someone who walked in unhurt and is then wounded on the spot makes no new enter contact; trying
// again while the contact lasts lets him take the pack.
void HealthPickup::OnTriggerStay(Collider& other) { OnTouched(other.Owner()); }

void EnergyPickup::TakePickUp() {
  // Prints up to seven significant digits without trailing zeros, so 35 reads "35" and 35.5 reads
  // "35.5". Unlike health, energy is taken even at full stamina.
  Message(MessageType::Enegry, fmt::format("{:.7g}", enegryCountInPickUp));
  if (Player* player = CurrentPlayer()) player->Stamina.Change(enegryCountInPickUp);
  BaseTake();
}

void WeaponPickup::TakePickUp() {
  ItemsManager* registry = ItemsManager::Instance();
  // The cast also gives null when the id belongs to an item that is no weapon, so both cases end
  // in the error below and the pick-up stays.
  WeaponItem = registry ? dynamic_cast<GameItemWeapon*>(registry->GetItem(GameItemWeaponId)) : nullptr;
  GameItemWeapon* item = WeaponItem.Get();
  if (!item) {
    Log::Error("Weapon pick-up {0} names no weapon item", GameItemWeaponId);
    return;
  }
  ShopManager* shop = ShopManager::Instance();
  // A weapon laid out by a collection is given with its taken flag in one save.
  BaseProfile::SaveTogether oneSave;
  // A weapon already owned turns into ammunition of its type, a new one is given by the shop; in
  // both cases it is then equipped.
  if (ShopManager::BoughtAlredy(*item)) {
    if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(item->WeaponAmmoType());
  } else if (shop) {
    shop->Give(item, false);
  }
  if (shop) shop->Equip(item, true);
  Message(MessageType::Item, item->ShopVariables.Name);
  PlayAt(PickUpManager::Instance().WeaponItemPickupSound, Owner().transform.Position());
  if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
    collections->ElementWasTaken(&Owner());
  BaseTake();
}

void CollectionPickup::TakePickUp() {
  {
    // The item's taken flag, its pay and the reward of a set it completes land in one save: a game killed in
    // between would otherwise find the item lying at its spot again with its pay kept, to be paid twice.
    BaseProfile::SaveTogether oneSave;
    if (CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance())
      collections->ElementWasTaken(&Owner());
    Message(MessageType::Money, std::to_string(kCollectionReward));
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
      info->ChangeInfoValue(PlayerInfoType::Money, kCollectionReward, true);
      // Must stay inside the block: after the closing brace the pay would be saved apart from the
      // taken flag.
      info->SaveAllInfoValues();
    }
  }
  // The clip only says that this pick-up sounds; what it plays is the scene's sound for a collected item.
  if (Player* player = CurrentPlayer(); player && collectionPickupSound)
    if (PointSoundManager* sounds = PointSoundManager::Instance())
      sounds->PlaySoundAtPoint(player->Owner().transform.Position(), TypeOfSound::GetCollectionItem);
  BaseTake();
}

}  // namespace bay
