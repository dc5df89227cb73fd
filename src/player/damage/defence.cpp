/*
 * Keeps a short list of absorbed fractions per damage type, searched linearly. Every write goes
 * through SetValue, so the limits in force at that moment bound each stored value.
 */
#include "player/damage/defence.h"

namespace bay {

void Defence::Init(int capacity) {
  if (capacity > 0) defencePrimitives.reserve(static_cast<size_t>(capacity));
}

float Defence::GetValue(DamageType type) const {
  float value = 0;
  for (auto& p : defencePrimitives)
    if (p.damageType == type) value = p.DefenceMultiplier;
  return value;
}

void Defence::SetValue(DamageType type, float value) {
  if (value < MinLimit) {
    value = MinLimit;
  } else if (value > MaxLimit) {
    value = MaxLimit;
  }
  for (auto& p : defencePrimitives) {
    if (p.damageType == type) {
      p.DefenceMultiplier = value;
      return;
    }
  }
  defencePrimitives.push_back({type, value});
}

void Defence::Set(const Defence& other) {
  MinLimit = other.MinLimit;
  MaxLimit = other.MaxLimit;
  // The limits are copied first because SetValue clamps against them.
  for (auto& p : other.defencePrimitives) SetValue(p.damageType, p.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
  // Limits add up too: two defences of 0.7 and 0.6, each limited to 1, give 1.3 under a limit of
  // 2.
  MinLimit += other.MinLimit;
  MaxLimit += other.MaxLimit;
  for (auto& p : other.defencePrimitives) SetValue(p.damageType, GetValue(p.damageType) + p.DefenceMultiplier);
}

Defence operator+(const Defence& a, const Defence& b) {
  Defence d;
  d.Set(a);
  d.Add(b);
  return d;
}

Defence operator*(const Defence& a, float k) {
  Defence d;
  d.Set(a);
  // Each type already has an entry, so SetValue never grows the list during this loop. Limits are
  // not scaled: 0.6 * 2 is cut to 1.
  for (auto& p : d.defencePrimitives) d.SetValue(p.damageType, d.GetValue(p.damageType) * k);
  return d;
}

}  // namespace bay
