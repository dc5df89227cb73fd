/*
 * Switches powers on and off by setting flags on the current player's components and showing or
 * hiding the matching button. Where an item has variant flags, `Enable` and `Disable` both branch
 * on them, so they must not change while the power is on, or `Disable` would undo a different
 * setting. The target is looked up through `PlayerManager` on each call, so a power acts on
 * whoever is current at that moment; without a manager the character's part is skipped.
 */
#include "economy/items/game_item_ability.h"

#include "platform/core/scene_object.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/managers/player_setuper.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

AnimationController* Controller() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->GetAnimationController() : nullptr;
}

Player* CurrentPlayer() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->GetPlayer() : nullptr;
}

void Show(const Ref<SceneObject>& button, bool shown) {
  if (SceneObject* b = button.Get()) b->SetActive(shown);
}

}  // namespace

bool GameItemAbility::CanBeEquiped() const {
  PlayerManager* pm = PlayerManager::Instance();
  return pm && pm->PlayerIsDefault;
}

bool GameItemFly::SuitsCharacter(const PlayerSetuperHelper& record) const { return record.SuperFly; }
bool GameItemRope::SuitsCharacter(const PlayerSetuperHelper& record) const { return record.Rope; }
bool GameItemSuperKick::SuitsCharacter(const PlayerSetuperHelper& record) const { return record.SuperKick; }

void GameItemFly::Enable() {
  AnimationController* c = Controller();
  if (!c) return;
  // The variants exclude one another, with explosion tested first: if both flags are set, only
  // that protection applies. Neither protection turns on flight or shows the button.
  if (ExplosionInvulnerInFly) {
    c->SetExplosionInvulStatus(true);
  } else if (CollisionInvulnerInFly) {
    c->SetCollisionInvulStatus(true);
  } else {
    c->UseSuperFly = true;
    Show(FlyButton, true);
  }
}

void GameItemFly::Disable() {
  AnimationController* c = Controller();
  if (!c) return;
  if (ExplosionInvulnerInFly) {
    c->SetExplosionInvulStatus(false);
  } else if (CollisionInvulnerInFly) {
    c->SetCollisionInvulStatus(false);
  } else {
    c->UseSuperFly = false;
    Show(FlyButton, false);
  }
  // Reached by the protection variants too, so taking off any of the three also resets the
  // movement state.
  c->Reset();
  if (Player* p = CurrentPlayer()) p->ResetMoveState();
}

void GameItemRope::Enable() {
  AnimationController* c = Controller();
  if (!c) return;
  if (UseInFly) {
    c->UseRopeWhileFlying = true;
  } else {
    c->useRope = true;
    Show(ShotRopeButton, true);
  }
}

void GameItemRope::Disable() {
  AnimationController* c = Controller();
  if (!c) return;
  if (UseInFly) {
    c->UseRopeWhileFlying = false;
  } else {
    c->useRope = false;
    Show(ShotRopeButton, false);
  }
}

void GameItemSuperKick::Enable() {
  if (Player* p = CurrentPlayer())
    if (SuperKick* kick = p->Owner().GetInChildren<SuperKick>(true)) kick->SetEnabled(true);
  // Stands outside the player check, so the button follows the power even when no player or kick
  // component was found.
  Show(KickButton, true);
}

void GameItemSuperKick::Disable() {
  if (Player* p = CurrentPlayer())
    if (SuperKick* kick = p->Owner().GetInChildren<SuperKick>(true)) kick->SetEnabled(false);
  Show(KickButton, false);
}

void GameItemSuperLanding::Enable() {
  // The explosion variant returns early and leaves `useSuperheroLandings` alone, so the two kinds
  // of item can be switched separately.
  if (SuperLandingExplosion) {
    if (Player* p = CurrentPlayer()) p->UseSuperLandingExplosion = true;
    return;
  }
  if (AnimationController* c = Controller()) c->useSuperheroLandings = true;
  // Comes after the flag change, so whatever the update derives from the flag uses the new value.
  if (Player* p = CurrentPlayer()) p->UpdateOnFallImpact();
}

void GameItemSuperLanding::Disable() {
  if (SuperLandingExplosion) {
    if (Player* p = CurrentPlayer()) p->UseSuperLandingExplosion = false;
    return;
  }
  if (AnimationController* c = Controller()) c->useSuperheroLandings = false;
  if (Player* p = CurrentPlayer()) p->UpdateOnFallImpact();
}

void GameItemWallClimb::Enable() {
  if (AnimationController* c = Controller()) c->EnableClimbWalls = true;
}

void GameItemWallClimb::Disable() {
  if (AnimationController* c = Controller()) {
    c->EnableClimbWalls = false;
    c->Reset();
  }
}

}  // namespace bay
