#pragma once
/// Seeded random numbers. The host seeds the shared generator; the same seed gives the same game.

#include <cstdint>

#include "platform/math/math.h"

namespace bay {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  /// A float in [0, 1].
  float Value();
  /// A float in [min, max].
  float Range(float min, float max);
  /// An integer in [min, max) (max excluded), as game code expects; min when the range is empty.
  int Range(int min, int max);
  Vec3 InsideUnitSphere();
  Vec2 InsideUnitCircle();

  /// The generator the game uses.
  static Random& Shared();

 private:
  uint64_t state = 0;
};

}  // namespace bay
