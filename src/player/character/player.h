#pragma once

#include "player/damage/hit_entity.h"

namespace bay {

/// The humanoid character. Only the transformer-form flag exists so far.
class Human : public HitEntity {
 public:
  bool IsTransformer = false;  ///< The player is in transformer form.
};

/// The player's character. Only its type exists so far: a killer that is a `Player` counts as the player.
class Player : public Human {};

/// The player's trigger sensor: a collider carrying it counts as the player on foot touching a trigger.
class CharacterSensor : public Component {};

/// An empty marker on the player's colliders: a collider carrying it counts as the player touching a trigger.
class CharacterSource : public Component {};

}  // namespace bay
