#pragma once

#include "platform/core/component.h"

namespace bay {

/// Factions of the city; a damage entity carries one.
enum class Faction {
  NoneFaction = 0,
  Player = 1,
  Civilian = 2,
  Gang = 3,
  Police = 4,
  Military = 5,
  Rednecks = 6,
  Mafia = 7,
  Yakuza = 8,
  Transformer = 9,
  Boss = 10,
};

/// The base of everything that takes damage. Only its faction exists so far.
class HitEntity : public Component {
 public:
  Faction faction = Faction::NoneFaction;
};

}  // namespace bay
