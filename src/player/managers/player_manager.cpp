#include "player/managers/player_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/managers/player_initializer.h"
#include "player/motor/animation_controller.h"

namespace bay {

PlayerManager* PlayerManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<PlayerManager>(true);
  return instance.Get();
}

void PlayerManager::OnCreate() {
  if (!instance) instance = this;
  SetUpPlayer(false);
}

void PlayerManager::OnStart() {
  if (!Player) SetUpPlayer(true);
}

void PlayerManager::SetUpPlayer(bool required) {
  bay::Player* p = SceneObject::FindOfType<bay::Player>(true);
  if (!p) {
    // A scene being built is not searchable yet; its objects are found once it runs.
    if (required) Log::Warning("PlayerManager: the scene has no player");
    return;
  }
  Player = p;
  defaultPlayerInstance = &p->Owner();
  AnimationController = p->Owner().Get<bay::AnimationController>();
  if (PlayerInitializer* init = p->Owner().Get<PlayerInitializer>())
    init->Initialaize();
  else
    Log::Error("PlayerManager: the player has no initializer");
}

SceneObject* PlayerManager::PlayerRagdoll() {
  if (!playerRagdollInstance && Player && Player->Ragdoll) {
    playerRagdollInstance = &Instantiate(*Player->Ragdoll);
    playerRagdollInstance->SetActive(false);
  }
  return playerRagdollInstance.Get();
}

void PlayerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
