/*
 * Posts the taken quest item's name to the in-game log, reports its position, type and task to the
 * missions, then ends with BaseTake.
 */
#include "economy/pickups/quest_pick_up.h"

#include "hud/log/in_game_log_manager.h"
#include "missions/events/game_event_manager.h"

namespace bay {
namespace {

std::string_view QuestName(QwestPickupType type) {
  constexpr std::string_view names[] = {"Phone",      "Drug",      "Alcohol", "Ball",      "Book",
                                        "CameraItem", "Case",      "Cigars",  "CrossItem", "DocumentsFolder",
                                        "Dynamics",   "FlashCard", "Hamster", "KeyCard",   "Nipple",
                                        "Note_book",  "Paper"};
  auto i = static_cast<size_t>(type);
  // A value past the last entry gives an empty name; a negative one becomes a huge size_t and ends
  // up here too.
  return i < std::size(names) ? names[i] : std::string_view();
}

}  // namespace

void QuestPickUp::TakePickUp() {
  // With no log present the item is still taken.
  if (InGameLogManager* feed = InGameLogManager::TryInstance())
    feed->RegisterNewMessage(MessageType::QuestItem, std::string(QuestName(PickupType)));
  if (GameEventManager* events = GameEventManager::TryInstance())
    events->Event().PickedQwestItemEvent(GetTransform().Position(), PickupType, RelatedTask);
  BaseTake();
}

}  // namespace bay
