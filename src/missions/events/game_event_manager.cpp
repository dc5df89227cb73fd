#include "missions/events/game_event_manager.h"

#include <stdexcept>

namespace bay {

GameEventManager& GameEventManager::Instance() {
  if (GameEventManager* g = instance.Get()) return *g;
  throw std::runtime_error("GameEventManager is not initialized");
}

void GameEventManager::OnCreate() {
  if (!instance) instance = this;
}

void GameEventManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
