#pragma once
/// Smooth random values for camera shakes: a fractal sum of classic gradient noise.

#include <array>
#include <memory>
#include <vector>

#include "platform/math/math.h"

namespace bay {

class Random;

/// Classic gradient noise over a table drawn from the host's random numbers at construction.
class Perlin {
 public:
  static constexpr int B = 256, BM = 255, N = 4096;
  explicit Perlin(Random& random);
  float Noise(float x) const;
  float Noise(float x, float y) const;

 private:
  std::array<int, 2 * B + 2> p{};
  std::array<float, 2 * B + 2> g1{};
  std::array<Vec2, 2 * B + 2> g2{};
};

class FractalNoise {
 public:
  FractalNoise(float inH, float inLacunarity, float inOctaves, std::shared_ptr<Perlin> noise = nullptr);
  float HybridMultifractal(float x, float y, float offset) const;
  float RidgedMultifractal(float x, float y, float offset, float gain) const;
  float BrownianMotion(float x, float y) const;

 private:
  std::vector<float> exponent;
  int intOctaves;
  float lacunarity;
  float octaves;
  std::shared_ptr<Perlin> noise;
};

class SmoothRandom {
 public:
  /// A smooth random vector that changes with game time at `speed`.
  static Vec3 GetVector3(float speed);
  static float Get(float speed);
  static void Reset() { s_Noise.reset(); }

 private:
  static FractalNoise& Noise();
  static inline std::unique_ptr<FractalNoise> s_Noise;
};

}  // namespace bay
