#include "player/managers/player_manager.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "hud/settings/ui_set_up_helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "economy/loadout/stuff_helper.h"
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
  if (!DefaultWeaponController) DefaultWeaponController = p->Owner().Get<WeaponController>();
  // The HUD root holds the upgrade screen's tab panels; the upgrade manager takes them with the player. Both are
  // looked up in the scene, as the set-up may run before they have woken.
  if (auto* helper = SceneObject::FindOfType<UISetUpHelper>(true))
    if (auto* upgrades = SceneObject::FindOfType<UpgradeManager>(true)) upgrades->Panels = helper->Panels;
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

HitEntity* PlayerManager::PlayerAsTarget() const {
  if (SceneObject* ragdoll = playerRagdollInstance.Get(); ragdoll && ragdoll->ActiveInHierarchy())
    if (HitEntity* lying = ragdoll->GetInChildren<HitEntity>()) return lying;
  return GetPlayer();
}

bay::Player* PlayerManager::GetPlayer() const {
  if (bay::Player* p = Player.Get()) return p;
  SceneObject* hero = Hero();
  return hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
}

StuffHelper* PlayerManager::CurrentStuffHelper() const {
  if (bay::Player* p = GetPlayer())
    if (StuffHelper* helper = p->Owner().GetInChildren<StuffHelper>(true)) return helper;
  return DefaultStuffHelper.Get();
}

WeaponController* PlayerManager::GetWeaponController() const {
  if (SceneObject* o = replacement.Get()) return o->GetInChildren<WeaponController>(true);
  return DefaultWeaponController.Get();
}

bay::AnimationController* PlayerManager::GetAnimationController() const {
  if (bay::AnimationController* c = AnimationController.Get()) return c;
  return DefaulAnimationController.Get();
}

void PlayerManager::SwitchPlayer(const SceneObject& prefab) {
  ResetPlayer();
  SceneObject* hero = Hero();
  if (!DefaulAnimationController) DefaulAnimationController = GetAnimationController();
  Vec3 at = hero ? hero->transform.Position() : Vec3(0);
  Quat facing = hero ? hero->transform.Rotation() : kQuatIdentity;
  replacement = &Instantiate(prefab, at, facing);
  Player = replacement->GetInChildren<bay::Player>(true);
  AnimationController = replacement->GetInChildren<bay::AnimationController>(true);
  PlayerIsDefault = false;
  if (hero) hero->SetActive(false);
  PlayerInitializer* init = replacement->GetInChildren<PlayerInitializer>(true);
  if (init) init->Initialaize();
  // The view follows whoever is in control, with the collision set of that character.
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(replacement.Get());
  if (CameraCollision* collision = CameraCollision::Instance())
    collision->SetCollisionConfig(init ? init->CollisionConfigName : "Default");
}

void PlayerManager::ResetPlayer() {
  SceneObject* other = replacement.Get();
  if (!other) return;
  SceneObject* hero = Hero();
  if (hero) {
    hero->transform.SetPosition(other->transform.Position());
    hero->SetActive(true);
  }
  replacement = nullptr;
  Player = hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
  AnimationController = DefaulAnimationController;
  PlayerIsDefault = true;
  if (CameraManager* camera = CameraManager::Instance(); camera && hero) camera->SetCameraTarget(hero);
  if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig("Default");
  SceneObject::Destroy(*other);
}

void PlayerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
