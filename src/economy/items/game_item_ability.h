#pragma once

#include <vector>

#include "economy/items/game_item.h"

namespace bay {

class GameItemSkin;
class PlayerSetuperHelper;

/// A super power; it works only while it sits in one of the hero's ability slots.
class GameItemAbility : public GameItem {
 public:
  std::vector<Ref<GameItemSkin>> RelatedSkins;  ///< Put on and taken off with the power.
  bool IsActive = false;                        ///< Goes into the active slots, else the passive ones.

  GameItemAbility() { Type = ItemsTypes::Ability; }
  /// Only while the default hero is in control.
  bool CanBeEquiped() const override;
  bool SameParametrWithOther(std::span<const ItemParam>) const override { return true; }
  virtual void Enable() {}
  virtual void Disable() {}
  /// Whether a character switched in for the hero takes this power along: the rope, the flight and the kick go only
  /// to one whose set-up record has them; the others go to anyone.
  virtual bool SuitsCharacter(const PlayerSetuperHelper&) const { return true; }
};

/// Flight, or with a flag only a protection while flying.
class GameItemFly : public GameItemAbility {
 public:
  Ref<SceneObject> FlyButton;
  bool ExplosionInvulnerInFly = false;
  bool CollisionInvulnerInFly = false;
  void Enable() override;
  void Disable() override;
  bool SuitsCharacter(const PlayerSetuperHelper& record) const override;
};

/// The rope, or with `UseInFly` the rope while flying.
class GameItemRope : public GameItemAbility {
 public:
  Ref<SceneObject> ShotRopeButton;
  bool UseInFly = false;
  void Enable() override;
  void Disable() override;
  bool SuitsCharacter(const PlayerSetuperHelper& record) const override;
};

class GameItemSuperKick : public GameItemAbility {
 public:
  Ref<SceneObject> KickButton;
  void Enable() override;
  void Disable() override;
  bool SuitsCharacter(const PlayerSetuperHelper& record) const override;
};

/// The superhero landing, or with the flag its explosion.
class GameItemSuperLanding : public GameItemAbility {
 public:
  bool SuperLandingExplosion = false;
  void Enable() override;
  void Disable() override;
};

class GameItemWallClimb : public GameItemAbility {
 public:
  void Enable() override;
  void Disable() override;
};

}  // namespace bay
