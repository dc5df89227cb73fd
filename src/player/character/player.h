#pragma once

#include "player/damage/hit_entity.h"
#include "player/stats/character_stat.h"

namespace bay {

/// The player's damage entity. Only what pick-ups and super powers touch exists so far.
class Player : public HitEntity {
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

/// The player's trigger sensor: a collider carrying it counts as the player touching a trigger.
class CharacterSensor : public Component {};

/// The super kick; it works only while enabled.
class SuperKick : public Component {};

}  // namespace bay
