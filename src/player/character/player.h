#pragma once

#include "player/damage/hit_entity.h"
#include "player/stats/character_stat.h"

namespace bay {

/// The humanoid character. Only the transformer-form flag exists so far.
class Human : public HitEntity {
 public:
  bool IsTransformer = false;  ///< The player is in transformer form.
};

/// The player's character: a killer that is a `Player` counts as the player. Only what pick-ups and super powers
/// touch exists so far.
class Player : public Human {
 public:
  struct Stats {
    CharacterStat stamina{"Stamina", 100, 0};
  };
  Stats stats;
  bool UseSuperLandingExplosion = false;
  bool superheroLandingHandler = false;  ///< Which fall-impact handler is selected.

  /// Health rises by the amount, up to its maximum.
  void AddHealth(float amount) { Health.Change(amount); }
  void ResetMoveState() { moveStateResets++; }
  void UpdateOnFallImpact();
  int MoveStateResets() const { return moveStateResets; }

 private:
  int moveStateResets = 0;
};

/// The super kick; it works only while enabled.
class SuperKick : public Component {};

/// The player's trigger sensor: a collider carrying it counts as the player on foot touching a trigger.
class CharacterSensor : public Component {};

/// An empty marker on the player's colliders: a collider carrying it counts as the player touching a trigger.
class CharacterSource : public Component {};

}  // namespace bay
