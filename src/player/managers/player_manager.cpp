#include "player/managers/player_manager.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/loadout/stuff_helper.h"
#include "hud/settings/ui_set_up_helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_initializer.h"
#include "player/motor/animation_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"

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
    if (!replacement) defaultRagdollInstance = playerRagdollInstance;
  }
  return playerRagdollInstance.Get();
}

void PlayerManager::TakeOverHud(bay::Player& from, bay::Player& to) {
  // The bars show whoever is in control.
  to.Health.StatDisplay = from.Health.StatDisplay;
  to.Stamina.StatDisplay = from.Stamina.StatDisplay;
  // So do the weapon's picture and rounds, and the sprint button. The hero's powers (rope, flight, kick) are his
  // own: their buttons stay with him.
  WeaponController* fromWeapons = from.Owner().Get<WeaponController>();
  WeaponController* toWeapons = to.Owner().Get<WeaponController>();
  if (fromWeapons && toWeapons) {
    toWeapons->AmmoText = fromWeapons->AmmoText;
    toWeapons->WeaponImage = fromWeapons->WeaponImage;
  }
  bay::AnimationController* fromMotor = from.Owner().Get<bay::AnimationController>();
  bay::AnimationController* toMotor = to.Owner().Get<bay::AnimationController>();
  if (fromMotor && toMotor) toMotor->SprintButton = fromMotor->SprintButton;
}

void PlayerManager::LeaveVehicleAndRagdoll() {
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
      interactions && interactions->inVehicle)
    interactions->InstantExitVehicle();
  if (bay::Player* p = GetPlayer()) p->ResetRagdoll();
}

HitEntity* PlayerManager::PlayerAsTarget() const {
  // Seated, he is fought through the damage proxy that stands for him at the wheel, which passes every hit on.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance(); interactions && interactions->inVehicle)
    if (DrivableVehicle* vehicle = interactions->LastDrivableVehicle.Get())
      if (HitEntity* proxy = vehicle->CurrentDriver.Get(); proxy && proxy->Owner().ActiveInHierarchy()) return proxy;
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

bool PlayerManager::WeaponIsRecharging() const {
  WeaponController* weapons = GetWeaponController();
  const auto* gun = weapons ? dynamic_cast<const RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
  return gun && gun->IsRecharging;
}

void PlayerManager::SwitchPlayer(const SceneObject& prefab) {
  ResetPlayer();
  LeaveVehicleAndRagdoll();
  SceneObject* hero = Hero();
  if (!DefaulAnimationController) DefaulAnimationController = GetAnimationController();
  Vec3 at = hero ? hero->transform.Position() : Vec3(0);
  Quat facing = hero ? hero->transform.Rotation() : kQuatIdentity;
  replacement = &Instantiate(prefab, at, facing);
  Player = replacement->GetInChildren<bay::Player>(true);
  AnimationController = replacement->GetInChildren<bay::AnimationController>(true);
  PlayerIsDefault = false;
  if (hero) hero->SetActive(false);
  if (bay::Player* old = hero ? hero->GetInChildren<bay::Player>(true) : nullptr; old && Player)
    TakeOverHud(*old, *Player);
  // The hero's ragdoll waits for him; the replacement falls as its own body.
  if (SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);
  playerRagdollInstance = nullptr;
  if (Player && Player->Ragdoll) PlayerRagdoll();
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
  LeaveVehicleAndRagdoll();
  SceneObject* hero = Hero();
  if (hero) {
    hero->transform.SetPosition(other->transform.Position());
    hero->SetActive(true);
  }
  replacement = nullptr;
  Player = hero ? hero->GetInChildren<bay::Player>(true) : nullptr;
  AnimationController = DefaulAnimationController;
  PlayerIsDefault = true;
  // The bars show the hero's own values again.
  if (bay::Player* p = Player.Get()) {
    p->Health.Setup(p->Health.Current, p->Health.Max);
    p->Stamina.Setup(p->Stamina.Current, p->Stamina.Max);
  }
  if (SceneObject* ragdoll = playerRagdollInstance.Get(); ragdoll && ragdoll != defaultRagdollInstance.Get())
    SceneObject::Destroy(*ragdoll);
  playerRagdollInstance = defaultRagdollInstance;
  if (SceneObject* ragdoll = playerRagdollInstance.Get()) ragdoll->SetActive(false);
  if (CameraManager* camera = CameraManager::Instance(); camera && hero) camera->SetCameraTarget(hero);
  if (CameraCollision* collision = CameraCollision::Instance()) collision->SetCollisionConfig("Default");
  SceneObject::Destroy(*other);
}

void PlayerManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

}  // namespace bay
