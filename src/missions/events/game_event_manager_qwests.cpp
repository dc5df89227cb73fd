/*
 * Moves missions through their life: offered, waiting for a start trigger, running, then failed,
 * cancelled or resolved. OnStart builds them and offers those that are due, OnPhysicsStep places
 * the triggers, and StartQwest moves a mission from `availableQwests` to `ActiveQwests`. EndQwest
 * or QwestResolved takes it off again, and failure or completion leads back to OfferQwest. A
 * mission must leave the running list before it is offered again, since OfferQwest refuses a
 * running one.
 */
#include <algorithm>

#include "hud/log/in_game_log_manager.h"
#include "hud/marks/mark_for_mini_map.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/physics/collider.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

namespace {
bool Contains(const std::vector<Qwest*>& list, const Qwest* qwest) {
  return std::find(list.begin(), list.end(), qwest) != list.end();
}
void Erase(std::vector<Qwest*>& list, const Qwest* qwest) { std::erase(list, qwest); }
constexpr int kPlayerDiedTag = 3;
}  // namespace

void GameEventManager::OnStart() {
  if (!registered || started) return;
  started = true;
  if (PlayerDieManager* deaths = PlayerDieManager::Instance())
    deaths->PlayerDiedEvent.Add(this, kPlayerDiedTag, [this](float time) { OnPlayerDied(time); });
  InitAchievements();
  if (QwestMaker* maker = GetInChildren<QwestMaker>(true)) AdoptQwests(maker->Rebuild());
}

Qwest* GameEventManager::FindQwest(std::string_view name) const {
  for (Qwest* q : allQwests)
    if (q->Name == name) return q;
  return nullptr;
}

// A mission counts as resolved when its name is present in the stored status, whatever the value
// there. If A is resolved, B's parent is A and C's parent is B, then B is offered and C has to
// wait for B.
void GameEventManager::AdoptQwests(std::vector<std::unique_ptr<Qwest>> qwests) {
  std::map<std::string, bool> status = QwestProfile::QwestStatus();
  std::vector<Qwest*> added;
  for (auto& q : qwests) {
    added.push_back(q.get());
    allQwests.push_back(q.get());
    ownedQwests.push_back(std::move(q));
  }
  // A second pass, so that all the missions are registered before the first offer can place a
  // trigger.
  for (Qwest* q : added) {
    bool resolved = status.contains(q->Name);
    bool parentResolved = !q->ParentQwest || status.contains(q->ParentQwest->Name);
    if (!resolved && parentResolved) OfferQwest(q);
  }
}

void GameEventManager::OfferQwest(Qwest* qwest) {
  if (!qwest || Contains(availableQwests, qwest) || Contains(ActiveQwests, qwest)) return;
  availableQwests.push_back(qwest);
  pendingStartPoints.push_back(qwest);
  // Places the trigger at once if the player is already clear of it.
  OnPhysicsStep();
}

// Uses the same scale as GenerateQwestStartPoint, so the two must change together. With an
// `AdditionalStartPointRadius` of 1 and no sphere on the template, the trigger reaches (1 + 1) *
// 1.5 = 3 m, and the player must be more than 4 m from the start position. Without an interactions
// manager there is no position to test, and the mission counts as clear.
bool GameEventManager::PlayerClearOf(const Qwest& qwest) const {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions) return true;
  SceneObject* prefab = QwestStartPrefab.Get();
  auto* sphere = prefab ? prefab->Get<SphereCollider>() : nullptr;
  float radius = (qwest.AdditionalStartPointRadius + 1) * (sphere ? sphere->Radius() : kStartPointClearance);
  // The player's position is the middle of a body that reaches further: clear means the body is out too.
  return Length(interactions->GetPlayerPosition() - qwest.StartPosition) > radius + kPlayerBodyReach;
}

void GameEventManager::OnPhysicsStep() {
  // A trigger placed around the player would start the mission it was just offered for (a retry, a follow-up that
  // starts where the last one ended), so it waits until the player has walked out of its reach.
  auto waiting = pendingStartPoints;
  for (Qwest* q : waiting) {
    if (!Contains(availableQwests, q)) {
      // No longer startable, so it leaves the queue without getting a trigger.
      Erase(pendingStartPoints, q);
    } else if (PlayerClearOf(*q)) {
      Erase(pendingStartPoints, q);
      GenerateQwestStartPoint(q);
    }
  }
}

void GameEventManager::StartQwest(Qwest* qwest) {
  if (CurrentTimeQwest || !Contains(availableQwests, qwest)) return;
  // Off the available list before its first task runs, so a mission that ends during `Init` is not left startable.
  Erase(availableQwests, qwest);
  ActiveQwests.push_back(qwest);
  qwest->Init();
  ToggleQwestMark(qwest, false);
  // Init may already have ended the mission; marking or timing it now would point at one that no
  // longer runs.
  if (!Contains(ActiveQwests, qwest)) return;
  MarkedQwest = qwest;
  if (qwest->IsTimeQwest()) {
    CurrentTimeQwest = qwest;
    if (auto* music = SceneObject::FindOfType<BackgroundMusic>()) music->PlayTimeQuestClip();
  }
}

// Shared ending of failed and cancelled missions; one that is not running is ignored, so a
// repeated call does nothing. With A, B and C started in that order and C marked, ending C moves
// the mark to A, the longest running.
void GameEventManager::EndQwest(Qwest* qwest, bool cancel) {
  if (!Contains(ActiveQwests, qwest)) return;
  if (BaseTask* task = qwest->GetCurrentTask()) cancel ? task->Cancel() : task->Finished();
  Erase(ActiveQwests, qwest);
  if (MarkedQwest == qwest) MarkFirstActive();
  if (cancel) {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestItem, qwest->QwestTitle + " canceled");
  } else {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestFailed, qwest->QwestTitle);
    if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(Vec3(0), "QwestFailed");
  }
  if (CurrentTimeQwest == qwest) {
    CurrentTimeQwest = nullptr;
    StopTimeQuestMusic();
  }
}

void GameEventManager::QwestFailed(Qwest* qwest) {
  bool wasActive = Contains(ActiveQwests, qwest);
  EndQwest(qwest, false);
  // A failed mission can be tried again at once; its trigger comes back once the player is clear of it.
  if (wasActive) OfferQwest(qwest);
  if (wasActive) OnQwestEnded.Raise(false);
}

// A cancelled mission is neither offered again here nor announced through `OnQwestEnded`;
// ResetQwestCancel is the way back.
void GameEventManager::QwestCancel(Qwest* qwest) { EndQwest(qwest, true); }

void GameEventManager::StopTimeQuestMusic() {
  if (auto* music = SceneObject::FindOfType<BackgroundMusic>()) music->StopTimeQuestClip();
}

void GameEventManager::QwestResolved(Qwest* qwest) {
  // A mission that completes during another's countdown is still recorded and removed; only the timed mission
  // itself clears the countdown state.
  if (CurrentTimeQwest == qwest) {
    CurrentTimeQwest = nullptr;
    StopTimeQuestMusic();
  }
  nextQuests.clear();
  Erase(ActiveQwests, qwest);
  // A repeatable mission is itself offered again: it is not recorded as resolved, and its
  // `QwestTree` is not opened.
  if (qwest->RepeatableQuest) {
    nextQuests.push_back(qwest);
  } else {
    std::map<std::string, bool> status = QwestProfile::QwestStatus();
    if (!status.contains(qwest->Name)) {
      status[qwest->Name] = true;
      QwestProfile::SetQwestStatus(status);
    }
    for (Qwest* next : qwest->QwestTree) nextQuests.push_back(next);
  }
  if (MarkedQwest == qwest) MarkFirstActive();
  OfferNextQuests();
  // Raised last, so listeners find the lists, the mark and the new offers already updated.
  OnQwestEnded.Raise(true);
}

// Reads the status afresh, after QwestResolved has stored the new entry; a follow-up already on
// record is skipped unless it is repeatable.
void GameEventManager::OfferNextQuests() {
  std::map<std::string, bool> status = QwestProfile::QwestStatus();
  auto next = nextQuests;
  for (Qwest* q : next)
    if (q->RepeatableQuest || !status.contains(q->Name)) OfferQwest(q);
}

void GameEventManager::GenerateQwestStartPoint(Qwest* qwest) {
  SceneObject* prefab = QwestStartPrefab.Get();
  if (!prefab) return;
  PoolManager& pools = PoolManager::Instance();
  SceneObject* object = pools.GetFromPool(*prefab);
  QwestStart* start = object ? object->Get<QwestStart>() : nullptr;
  if (!start) return;
  // Trigger objects are reused, so the link to the mission is cut before one goes back to the
  // pool.
  pools.AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(nullptr, 0, [](SceneObject& o) {
                               if (auto* s = o.Get<QwestStart>()) s->Qwest = nullptr;
                             }));
  start->Qwest = qwest;
  object->SetParent(&Owner(), true);
  object->transform.SetPosition(qwest->StartPosition);
  object->transform.SetLocalScale(Vec3(qwest->AdditionalStartPointRadius + 1));
  ToggleQwestMark(qwest, true);
}

// An `MMMarkId` of -1 means no minimap mark; otherwise it is the child index under
// `MapMarksListTransform`. A mark once found is kept on the mission, and a failed lookup is tried
// again on the next call.
void GameEventManager::ToggleQwestMark(Qwest* qwest, bool toggle) {
  if (qwest->MMMarkId == -1) return;
  if (!qwest->MarkForMiniMap) {
    SceneObject* list = MapMarksListTransform.Get();
    SceneObject* child = list ? list->Child(qwest->MMMarkId) : nullptr;
    qwest->MarkForMiniMap = child ? child->Get<MarkForMiniMap>() : nullptr;
  }
  MarkForMiniMap* mark = qwest->MarkForMiniMap.Get();
  if (!mark) return;
  if (toggle) {
    mark->GetTransform().SetPosition(qwest->StartPosition);
    mark->Owner().SetActive(true);
    mark->ShowIcon();
  } else {
    mark->HideIcon();
    mark->Owner().SetActive(false);
  }
}

}  // namespace bay
