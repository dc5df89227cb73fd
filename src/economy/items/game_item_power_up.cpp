#include "economy/items/game_item_power_up.h"

#include <algorithm>
#include <string>

#include "camera_input/rig/camera_manager.h"
#include "economy/items/game_item_ability.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/managers/player_setuper.h"
#include "player/motor/animation_controller.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/time_manager.h"

namespace bay {

std::string GameItemPowerUp::DurationKey() const { return std::string(durationStorePrefix) + std::to_string(ID); }
std::string GameItemPowerUp::CdStartKey() const { return std::string(cdStartStorePrefix) + std::to_string(ID); }

void GameItemPowerUp::StoreTimes() const {
  BaseProfile::SaveTogether oneSave;
  BaseProfile::StoreValue(cdStartTime, CdStartKey());
  BaseProfile::StoreValue(int32_t{RemainingDuration}, DurationKey());
}

bool GameItemPowerUp::CanBeEquiped() const {
  return RemainingDuration > 0 || !TimeManager::OnCoolDown(cdStartTime, Cooldawn);
}

void GameItemPowerUp::OnBuy() {
  cdStartTime = TimeManager::Now() - Cooldawn * TimeManager::kTicksPerSecond;
  ResetDuration();
  StoreTimes();
}

void GameItemPowerUp::UpdateItem() {
  if (!ShopManager::BoughtAlredy(*this)) return;
  // Read with defaults: an item owned before these keys existed must not fail the selection.
  cdStartTime = BaseProfile::ResolveValue<int64_t>(CdStartKey(), cdStartTime);
  RemainingDuration = BaseProfile::ResolveValue<int32_t>(DurationKey(), RemainingDuration);
  RemainingCooldawn = TimeManager::RemainingCooldawn(cdStartTime, Cooldawn);
  if (!isActive && !TimeManager::OnCoolDown(cdStartTime, Cooldawn)) ResetDuration();
}

void GameItemPowerUp::Activate() {
  if (isActive) return;
  isActive = true;
  StuffManager::ActivePowerUps.push_back(Ref<GameItemPowerUp>(*this));
}

void GameItemPowerUp::Deactivate() {
  if (!isActive) return;
  cdStartTime = TimeManager::Now();
  StoreTimes();
  isActive = false;
  auto& list = StuffManager::ActivePowerUps;
  list.erase(
      std::remove_if(list.begin(), list.end(), [this](const Ref<GameItemPowerUp>& p) { return p.Get() == this; }),
      list.end());
}

void GameItemPowerUp::ResetDuration() {
  RemainingDuration = Duration * ShopManager::GetBIValue(ID, ShopVariables.gemPrice);
  BaseProfile::StoreValue(int32_t{RemainingDuration}, DurationKey());
}

void GameItemPowerUp::OnPhysicsStep() {
  if (!isActive || Paused) return;
  remainingUpdateCD -= Time::Delta();
  if (remainingUpdateCD <= 0) {
    remainingUpdateCD = updateCD;
    RemainingDuration -= updateCD;
    // Stored as a switch-off at this step would store them, so that a game killed or left mid-use comes back with
    // the time used gone and the cooldown running, not with a full refill.
    cdStartTime = TimeManager::Now();
    StoreTimes();
  }
  if (RemainingDuration <= 0) Deactivate();
}

bool GameItemPlayerChanger::CanBeEquiped() const {
  bool cooling = TimeManager::OnCoolDown(cdStartTime, Cooldawn);
  if (RemainingDuration <= 0 && cooling) return false;
  if (isActive) return true;
  PlayerManager* pm = PlayerManager::Instance();
  Player* player = pm ? pm->GetPlayer() : nullptr;
  if (!player) return false;
  const Transform& t = player->Owner().transform;
  Vec3 p0 = t.Position() + kVec3Up * kFreeSpaceLift;
  // Before the first switch the default controller is still the one in control.
  AnimationController* def =
      pm->DefaulAnimationController ? pm->DefaulAnimationController.Get() : pm->GetAnimationController();
  auto mask = def ? def->ObstaclesLayerMask : ~int32_t{0};
  auto blocked = [mask](const Vec3& from, const Vec3& along, float length) {
    return Physics::Raycast(from, along, nullptr, length, mask);
  };
  if (blocked(p0 - t.Right(), t.Right(), ModelSizeVector.x) || blocked(p0, t.Up(), ModelSizeVector.y) ||
      blocked(p0 - t.Forward(), t.Forward(), ModelSizeVector.z))
    return false;
  return !player->Dead;
}

void GameItemPlayerChanger::Activate() {
  if (isActive) return;
  GameItemPowerUp::Activate();
  std::vector<Ref<GameItemPowerUp>> others = StuffManager::ActivePowerUps;
  for (const Ref<GameItemPowerUp>& p : others)
    if (auto* changer = dynamic_cast<GameItemPlayerChanger*>(p.Get()); changer && changer != this)
      changer->Deactivate();
  PlayerManager* pm = PlayerManager::Instance();
  if (pm && NewPlayerPrefab) pm->SwitchPlayer(*NewPlayerPrefab);
  // The equipped powers go with the player to the character now in control, as far as its set-up record lets it
  // have them (the hero keeps his own settings for his return); the buttons of the rest go.
  const PlayerSetuperHelper* record =
      pm && pm->Replacement() ? pm->Replacement()->GetInChildren<PlayerSetuperHelper>(true) : nullptr;
  auto carry = [record](GameItemAbility& power) {
    if (record && power.SuitsCharacter(*record))
      power.Enable();
    else
      power.Disable();
  };
  for (auto& slot : PlayerAbilityManager::ActiveAbilities)
    if (GameItemAbility* a = slot.Get()) carry(*a);
  for (auto& slot : PlayerAbilityManager::PasiveAbilities)
    if (GameItemAbility* a = slot.Get()) carry(*a);
  // The view follows whoever is in control.
  if (CameraManager* view = CameraManager::Instance(); view && pm && pm->Replacement())
    view->SetCameraTarget(pm->Replacement());
}

void GameItemPlayerChanger::Deactivate() {
  if (!isActive) return;
  GameItemPowerUp::Deactivate();
  if (PlayerManager* pm = PlayerManager::Instance()) {
    pm->ResetPlayer();
    Player* hero = pm->GetPlayer();
    if (CameraManager* view = CameraManager::Instance(); view && hero) view->SetCameraTarget(&hero->Owner());
  }
  // The hero's own powers come back with him, buttons included.
  PlayerAbilityManager::EnableEbilities();
}

void GameItemPlayerChanger::ListPooledParts(std::vector<PooledPart>& parts) const {
  if (!NewPlayerPrefab) return;
  std::vector<IPooledParts*> users;
  NewPlayerPrefab->GetAllInChildren<IPooledParts>(users, true);
  for (const IPooledParts* user : users) user->ListPooledParts(parts);
}

bool GameItemPlayerChanger::SameParametrWithOther(std::span<const ItemParam> parametrs) const {
  return !parametrs.empty() && std::get<const SceneObject*>(parametrs[0]) == NewPlayerPrefab.Get();
}

}  // namespace bay
