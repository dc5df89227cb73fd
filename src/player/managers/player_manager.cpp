#include "player/managers/player_manager.h"

#include "combat/weapons/weapon_controller.h"
#include "platform/core/scene_object.h"
#include "player/character/animation_controller.h"
#include "player/character/player.h"

namespace bay {

void Player::UpdateOnFallImpact() {
  AnimationController* controller = Owner().GetInChildren<AnimationController>(true);
  superheroLandingHandler = controller && controller->useSuperheroLandings;
}

Player* PlayerManager::GetPlayer() const {
  SceneObject* o = replacement ? replacement.Get() : DefaultPlayerObject.Get();
  return o ? o->GetInChildren<Player>(true) : nullptr;
}

WeaponController* PlayerManager::GetWeaponController() const {
  if (SceneObject* o = replacement.Get()) return o->GetInChildren<WeaponController>(true);
  return DefaultWeaponController.Get();
}

AnimationController* PlayerManager::GetAnimationController() const {
  if (SceneObject* o = replacement.Get()) return o->GetInChildren<AnimationController>(true);
  return DefaulAnimationController.Get();
}

void PlayerManager::SwitchPlayer(const SceneObject& prefab) {
  ResetPlayer();
  SceneObject* hero = DefaultPlayerObject.Get();
  Vec3 at = hero ? hero->transform.Position() : Vec3(0);
  Quat facing = hero ? hero->transform.Rotation() : kQuatIdentity;
  replacement = &Instantiate(prefab, at, facing);
  PlayerIsDefault = false;
  if (hero) hero->SetActive(false);
}

void PlayerManager::ResetPlayer() {
  SceneObject* other = replacement.Get();
  if (!other) return;
  SceneObject* hero = DefaultPlayerObject.Get();
  if (hero) {
    hero->transform.SetPosition(other->transform.Position());
    hero->SetActive(true);
  }
  replacement = nullptr;
  PlayerIsDefault = true;
  SceneObject::Destroy(*other);
}

}  // namespace bay
