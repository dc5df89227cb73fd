/*
 * Holds three independent testing aids. The cheat panel's methods act on the player, the wallet
 * and the marked mission; the dummy sums damage over fixed windows; the readout averages frames
 * over a short interval.
 */
#include "combat/debug/debug_tools.h"

#include <fmt/format.h>

#include "hud/minimap/mini_map.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "missions/tasks/base_task.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

// ---- The cheat panel ----

void CheatManager::OnCreate() {
  // Outside debug builds the panel is hidden, but its methods remain callable.
  if (SceneObject* p = cheatPanel.Get()) p->SetActive(DebugBuild);
}

void CheatManager::OnStart() {
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance())
    player = interactions->CurrentPlayer();
  miniMap = SceneObject::FindOfType<MiniMap>();
}

void CheatManager::AddHealth() {
  if (Player* p = player.Get()) p->Health.Setup(static_cast<float>(healthForAdd), static_cast<float>(healthForAdd));
}

void CheatManager::ResetStamina() {
  if (Player* p = player.Get()) p->Stamina.Setup();
}

void CheatManager::AddMoney() { PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + moneyForAdd); }

void CheatManager::AddGems() { PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + GemsForAdd); }

void CheatManager::CompleteTask() {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* marked = events ? events->MarkedQwest : nullptr;
  if (!marked) {
    if (GameManager::ShowDebugs) Log::Info("no marked qwest");
    return;
  }
  // Skips to the task after the current one without checking the current one's goal.
  if (BaseTask* task = marked->GetCurrentTask()) marked->MoveToTask(task->NextTask);
}

void CheatManager::Teleport() {
  MiniMap* map = miniMap.Get();
  SceneObject* mark = map ? map->UserMark.Get() : nullptr;
  Player* p = player.Get();
  if (!mark || !p) return;
  RaycastHit hit;
  // The ray falls from high above the mark and stops at the first thing it hits, so under a roof
  // the player lands on the roof. If nothing is hit, he stays where he is.
  if (Physics::Raycast(mark->transform.Position() + kVec3Up * kTeleportHeight, kVec3Down, &hit,
                       std::numeric_limits<float>::infinity()))
    p->GetTransform().SetPosition(hit.point);
}

// ---- The damage dummy ----

void DPSMeter::OnHit(DamageType, HitEntity*, float damage, const Vec3&, const Vec3&, float) {
  TimerStarted = true;
  curDmg += damage;
}

void DPSMeter::OnPhysicsStep() {
  if (!TimerStarted) return;
  if (timer < time) timer += Time::FixedDelta();
  if (timer < time) return;
  lastDps = curDmg / time;
  Log::Info("{}: Total damage: {} DPS: {}", Owner().name, curDmg, lastDps);
  curDmg = 0;
  // TimerStarted stays set, so windows follow one another without a gap and a quiet one reports 0.
  // With the default 10 s, 500 damage reports 50 per second.
  timer = 0;
}

// ---- The frame-rate readout ----

void FPS_Scaler::OnStart() { _lastMeasureAt = static_cast<float>(Time::RealNow()); }

void FPS_Scaler::OnFrame() {
  ++_countFrames;
  // Real time keeps the reading independent of slowed or paused game time.
  const float now = static_cast<float>(Time::RealNow());
  const float passed = now - _lastMeasureAt;
  if (passed <= _samplingIntervalInSeconds) return;
  // Divides by the time that really passed, not by the nominal interval: 16 frames in 0.26 s show
  // 61.54.
  std::string shown = fmt::format("{:.2f}", static_cast<float>(_countFrames) / passed);
  // The text is written only when its two decimals change, which spares the label needless
  // updates.
  if (shown != _cachedCurrentDisplayStringFps) {
    if (Text* t = _FPSMeasureText.Get()) t->text = shown;
    _cachedCurrentDisplayStringFps = shown;
  }
  _lastMeasureAt = now;
  _countFrames = 0;
}

}  // namespace bay
