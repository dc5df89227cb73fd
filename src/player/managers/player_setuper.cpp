#include "player/managers/player_setuper.h"

#include <algorithm>

#include "combat/weapons/weapon_controller.h"
#include "hud/minimap/mini_map.h"
#include "hud/settings/ui_set_up_helper.h"
#include "platform/core/scene_object.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_initializer.h"
#include "player/motor/animation_controller.h"
#include "player/stats/upgrade_manager.h"

namespace bay {

namespace {
void ShowAll(std::vector<Ref<SceneObject>>& objects, bool on) {
  for (Ref<SceneObject>& o : objects)
    if (o) o->SetActive(on);
}
}  // namespace

void PlayerSetuperHelper::FindParts() {
  if (!PlayerScript) PlayerScript = Owner().GetInChildren<Player>(true);
  if (!WeaponController) WeaponController = Owner().GetInChildren<bay::WeaponController>(true);
  if (!AnimationController) AnimationController = Owner().GetInChildren<bay::AnimationController>(true);
  if (!Initializer) Initializer = Owner().GetInChildren<PlayerInitializer>(true);
}

void PlayerSetuper::SetUpManagers(PlayerSetuperHelper& playerSetupHelperInstance, SceneObject* UIGO) {
  playerSetupHelperInstance.FindParts();
  Player* player = playerSetupHelperInstance.PlayerScript.Get();
  SceneObject* body = player ? &player->Owner() : nullptr;
  if (CameraManager* camera = CameraManager::Instance(); camera && body) camera->SetCameraTarget(body);
  if (MiniMap* map = MiniMap::Instance(); map && body) map->SetTarget(body);
  // The scene may still be building, when its objects cannot be searched: then the HUD root given is used alone.
  UISetUpHelper* hud = UIGO ? UIGO->GetInChildren<UISetUpHelper>(true) : SceneObject::FindOfType<UISetUpHelper>(true);
  if (hud)
    if (auto* upgrades = SceneObject::FindOfType<UpgradeManager>(true)) upgrades->Panels = hud->Panels;
}

void PlayerSetuper::SetUpUI(PlayerSetuperHelper& playerSetupHelperInstance, PlayerSetuperHelper& defaultHelper,
                            SceneObject* UIGO) {
  (void)UIGO;
  PlayerSetuperHelper& to = playerSetupHelperInstance;
  PlayerSetuperHelper& from = defaultHelper;
  to.FindParts();
  from.FindParts();
  if (Player *a = from.PlayerScript.Get(), *b = to.PlayerScript.Get(); a && b) {
    b->Health.StatDisplay = a->Health.StatDisplay;
    b->Stamina.StatDisplay = a->Stamina.StatDisplay;
  }
  if (WeaponController *a = from.WeaponController.Get(), *b = to.WeaponController.Get(); a && b) {
    b->AmmoText = a->AmmoText;
    b->WeaponImage = a->WeaponImage;
  }
  if (AnimationController *a = from.AnimationController.Get(), *b = to.AnimationController.Get(); a && b) {
    b->SprintButton = a->SprintButton;
    // The power buttons go to a character that can have the power, where they show once it is equipped; for one
    // that cannot, they are hidden and stay the hero's.
    if (to.Rope)
      b->ShootRopeButtons = a->ShootRopeButtons;
    else
      ShowAll(a->ShootRopeButtons, false);
    if (to.SuperFly)
      b->FlyInputs = a->FlyInputs;
    else
      ShowAll(a->FlyInputs, false);
  }
  SuperKick* fromKick = from.PlayerScript ? from.PlayerScript->Owner().GetInChildren<SuperKick>(true) : nullptr;
  SuperKick* toKick = to.PlayerScript ? to.PlayerScript->Owner().GetInChildren<SuperKick>(true) : nullptr;
  if (fromKick && toKick && to.SuperKick) toKick->SuperKickButton = fromKick->SuperKickButton;
  if (!to.SuperKick && fromKick && fromKick->SuperKickButton) fromKick->SuperKickButton->SetActive(false);
  // A character that transforms has its own button where the get-in button was: that one goes.
  if (!to.TransformationControlsPanels.empty())
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance(); interactions && interactions->GetInButton)
      interactions->GetInButton->SetActive(false);
}

}  // namespace bay
