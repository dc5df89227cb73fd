/*
 * Shows the active missions in a fixed set of records and passes the player's choices back to the
 * event manager. Opening the panel empties the records, refills them in the order of the active
 * list and then picks each one's image. Records hold plain mission pointers between reloads, so
 * both click handlers look the mission up in the active list before they act on it.
 */
#include "missions/panel/qwest_panel_manager.h"

#include <algorithm>

#include "missions/engine/qwest.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bay {

namespace {
// Compares addresses without reading through the pointer, so it can also be asked about a mission
// that has already ended.
bool StillActive(const Qwest* qwest) {
  GameEventManager* events = GameEventManager::TryInstance();
  if (!events || !qwest) return false;
  const auto& active = events->ActiveQwests;
  return std::find(active.begin(), active.end(), qwest) != active.end();
}
}  // namespace

void QwestUIRecord::RecordClick() {
  GameEventManager* events = GameEventManager::TryInstance();
  if (!events || !StillActive(Qwest) || events->MassacreTaskActive) return;
  events->MarkedQwest = Qwest;
}

void QwestUIRecord::CancelQwest() {
  GameEventManager* events = GameEventManager::TryInstance();
  // The record keeps its mission until the panel opens again; one that ended meanwhile is not failed twice.
  if (!events || !StillActive(Qwest)) return;
  bay::Qwest* qwest = Qwest;
  // The timer serves one mission at a time; a countdown that belongs to another mission goes on.
  if (QwestTimerManager* timer = QwestTimerManager::TryInstance(); timer && timer->CurrentQwest() == qwest)
    timer->EndCountdown();
  events->QwestFailed(qwest);
}

void QwestPanelManager::OnPanelOpen() {
  if (!GameEventManager::TryInstance()) return;
  ReloadRecords();
}

void QwestPanelManager::ReloadRecords() {
  GameEventManager& events = GameEventManager::Instance();
  for (auto& record : Records) {
    if (!record) continue;
    record->Owner().SetActive(false);
    record->Qwest = nullptr;
  }
  size_t next = 1;
  for (Qwest* qwest : events.ActiveQwests) {
    // Record 0 is reserved, so five records list at most four missions; further ones are left out.
    if (next >= Records.size()) break;
    QwestUIRecord* record = Records[next++].Get();
    if (!record) continue;
    record->Owner().SetActive(true);
    record->Qwest = qwest;
    if (Text* text = record->GetInChildren<Text>()) text->text = qwest->GetQwestStatus();
  }
  if (!Records.empty() && Records[0]) Records[0]->Owner().SetActive(events.ActiveQwests.empty());
  ReviewRecords();
}

void QwestPanelManager::ReviewRecords() {
  GameEventManager* events = GameEventManager::TryInstance();
  for (auto& record : Records) {
    // Record 0 never gets a mission here, so its image is left as it is.
    if (!record || !record->Qwest) continue;
    if (Image* image = record->Get<Image>())
      image->sprite = events && record->Qwest == events->MarkedQwest ? markSprite : defaultSprite;
  }
}

void QwestArrowToggle::Toggle(bool isChecked) { QwestProfile::SetQwestArrow(isChecked); }

}  // namespace bay
