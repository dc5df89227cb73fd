#include "player/interaction/player_interactions_manager.h"

#include "platform/core/scene_object.h"

namespace bay {

PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
  if (PlayerInteractionsManager* p = instance.Get()) return p;
  instance = SceneObject::FindOfType<PlayerInteractionsManager>();
  return instance.Get();
}

Vec3 PlayerInteractionsManager::GetPlayerPosition() const { return GetTransform().Position(); }

void PlayerInteractionsManager::OnCreate() {
  if (!instance) instance = this;
}

void PlayerInteractionsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
