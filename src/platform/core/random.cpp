/*
 * Produces a repeatable number sequence from one 64-bit state; the float, integer and vector
 * helpers all draw through NextU32, so each call moves the sequence on for the others.
 */
#include "platform/core/random.h"

namespace bay {

void Random::Seed(uint64_t seed) {
  state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  NextU32();
}

uint32_t Random::NextU32() {
  // PCG-style: a 64-bit LCG with an xorshift and rotate output.
  uint64_t old = state;
  state = old * 6364136223846793005ull + 1442695040888963407ull;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // Masking keeps the left shift below 32; when rot is 0 both halves are the unrotated value.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Range(2, 5) has span 3, so the remainder 0 to 2 gives 2, 3 or 4.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  return min + static_cast<int>(NextU32() % span);
}

Vec3 Random::InsideUnitSphere() {
  // Points outside the sphere are rejected and redrawn, which keeps the density even but uses a
  // varying number of draws.
  for (;;) {
    Vec3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (SqrLength(v) <= 1.0f) return v;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.x * v.x + v.y * v.y <= 1.0f) return v;
  }
}

Random& Random::Shared() {
  static Random shared(1);
  return shared;
}

}  // namespace bay
