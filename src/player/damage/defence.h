#pragma once
/// Fractions of damage absorbed per damage type, within limits. Owned by its entity; copied, never shared.

#include <vector>

#include "player/damage/damage_types.h"

namespace bay {

class Defence {
 public:
  struct DefencePrimitive {
    DamageType damageType = DamageType::Instant;
    float DefenceMultiplier = 0;  ///< Fraction of that damage absorbed.
  };

  std::vector<DefencePrimitive> defencePrimitives;
  float MinLimit = 0;  ///< Lower bound applied by SetValue.
  float MaxLimit = 1;  ///< Upper bound applied by SetValue.

  void Init(int capacity);
  /// The multiplier of a type; the last entry of that type wins, 0 when none.
  float GetValue(DamageType type) const;
  /// Clamps to the limits, then overwrites the first entry of the type or appends one.
  void SetValue(DamageType type, float value);
  /// Takes the other's limits, then sets each of its entries (clamped to those limits).
  void Set(const Defence& other);
  /// Adds the other's limits, then each of its entries to this one's value of the type.
  void Add(const Defence& other);

  friend Defence operator+(const Defence& a, const Defence& b);
  friend Defence operator*(const Defence& a, float k);
};

}  // namespace bay
