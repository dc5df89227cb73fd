/*
 * Credits experience from kills and from direct calls to AddExperience, which compares the running
 * total with ExpForNextLevel and runs LevelUp until the total falls below it. Level and experience
 * are kept by PlayerInfoManager; the threshold is cached here and worked out again after each
 * level-up. If PlayerInfoManager is absent at creation, the first credit that finds it fills the
 * threshold in.
 */
#include "player/level/level_manager.h"

#include "combat/entities/entity_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"
#include "runtime/hub/game_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

LevelManager* LevelManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<LevelManager>();
  return instance.Get();
}

void LevelManager::OnCreate() {
  instance = this;
  if (PlayerInfoManager::Instance()) ExpForNextLevel = ThresholdOfLevel(PlayerInfoManager::Level());
}

void LevelManager::OnEnable() {
  // Removed before it is added, so that a repeated enable leaves one subscription and a kill is
  // credited once.
  EntityManager::Instance().PlayerKillEvent.Remove(this, &LevelManager::OnPlayerKill);
  EntityManager::Instance().PlayerKillEvent.Add(this, &LevelManager::OnPlayerKill);
}

void LevelManager::OnDisable() { EntityManager::Instance().PlayerKillEvent.Remove(this, &LevelManager::OnPlayerKill); }

void LevelManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

// With the defaults of 1000 and 0.1, level 0 needs 1000, level 2 needs 1210 and level 4 needs
// 1464, cut from 1464.1.
int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
  for (int i = 0; i < lvl; ++i) {
    float grown = PercenOfExpForNextLevel * static_cast<float>(exp);
    exp = static_cast<int>(static_cast<float>(exp) + grown);
  }
  return exp;
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  if (!info) return;
  if (ExpForNextLevel <= 0) ExpForNextLevel = ThresholdOfLevel(PlayerInfoManager::Level());
  // Each pass spends one threshold; the guard only stops a threshold of 0 from looping for ever.
  for (int pass = 0; pass < 10000; ++pass) {
    info->ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
    int experience = PlayerInfoManager::Experience();
    if (experience < ExpForNextLevel) return;
    LevelUp();
    // Taken against the old threshold, before the next line replaces it: 1050 against 1000 leaves
    // 50, which the next pass adds to a total set back to 0.
    int carry = experience - ExpForNextLevel;
    ExpForNextLevel = ThresholdOfLevel(PlayerInfoManager::Level());
    PlayerInfoManager::SetExperience(0);
    exp = carry;
    useVIPmult = false;
  }
}

void LevelManager::LevelUp() {
  PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() + 1);
  PlayerInfoManager::SetLevel(PlayerInfoManager::Level() + 1);
  int level = PlayerInfoManager::Level();
  if (GameEventManager* bus = GameEventManager::TryInstance()) bus->Event().GetLevelEvent(level);
  if (OnLevelUpAction) OnLevelUpAction();
  if (GameManager::ShowDebugs) Log::Info("new lvl: {}", level);
}

void LevelManager::OnPlayerKill(HitEntity* victim) {
  if (!KillsGiveExperience || !victim) return;
  int exp = static_cast<int>(victim->ExperienceForAKill);
  if (exp > 0) AddExperience(exp, true);
}

}  // namespace bay
