#include "hud/log/in_game_log_manager.h"

#include <stdexcept>

namespace bay {

InGameLogManager& InGameLogManager::Instance() {
  if (InGameLogManager* m = instance.Get()) return *m;
  throw std::runtime_error("InGameLogManager is not initialized");
}

void InGameLogManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
