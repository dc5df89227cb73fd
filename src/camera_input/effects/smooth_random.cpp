/*
 * Gives smoothly changing pseudo-random values over time. SmoothRandom turns the clock into a
 * position along one axis of a noise field; FractalNoise sums octaves of that field, each sampled
 * lacunarity times finer; Perlin supplies the single layer from gradient tables filled once.
 * SmoothRandom calls share one field, so equal speeds read equal values at the same moment.
 */
#include "camera_input/effects/smooth_random.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace bay {

namespace {

/// Uniform in [-1, 1) in steps of 1/256.
float DrawComponent(Random& r) { return static_cast<float>(r.Range(0, 512) - 256) / 256.0f; }

}  // namespace

Perlin::Perlin(Random& random) {
  for (int i = 0; i < B; ++i) {
    p[i] = i;
    g1[i] = DrawComponent(random);
    Vec2 g;
    // A drawn zero gradient cannot be scaled to unit length: draw again.
    do {
      g = Vec2(DrawComponent(random), DrawComponent(random));
    } while (g.x == 0 && g.y == 0);
    g2[i] = g / std::sqrt(g.x * g.x + g.y * g.y);
  }
  for (int i = B - 1; i > 0; --i) std::swap(p[i], p[random.Range(0, B)]);
  // The copy past B lets the 2D lookup index p[i + by0] without wrapping the sum.
  for (int i = 0; i < B + 2; ++i) {
    p[B + i] = p[i];
    g1[B + i] = g1[i];
    g2[B + i] = g2[i];
  }
}

float Perlin::Noise(float x) const {
  // The cast cuts toward zero, so N lifts negative x above it first: -0.25 then has the fraction
  // 0.75 rather than -0.25.
  float t = x + N;
  int bx0 = static_cast<int>(t) & BM, bx1 = (bx0 + 1) & BM;
  float rx0 = t - static_cast<int>(t), rx1 = rx0 - 1;
  float sx = SmoothStep(rx0);
  return LerpUnclamped(rx0 * g1[p[bx0]], rx1 * g1[p[bx1]], sx);
}

float Perlin::Noise(float x, float y) const {
  float tx = x + N, ty = y + N;
  int bx0 = static_cast<int>(tx) & BM, bx1 = (bx0 + 1) & BM;
  int by0 = static_cast<int>(ty) & BM, by1 = (by0 + 1) & BM;
  float rx0 = tx - static_cast<int>(tx), rx1 = rx0 - 1;
  float ry0 = ty - static_cast<int>(ty), ry1 = ry0 - 1;
  int i = p[bx0], j = p[bx1];
  // Hashing x and then y through p picks one gradient per cell corner; the blends run along x,
  // then y.
  int b00 = p[i + by0], b10 = p[j + by0], b01 = p[i + by1], b11 = p[j + by1];
  float sx = SmoothStep(rx0), sy = SmoothStep(ry0);
  auto at2 = [](const Vec2& g, float rx, float ry) { return rx * g.x + ry * g.y; };
  float a = LerpUnclamped(at2(g2[b00], rx0, ry0), at2(g2[b10], rx1, ry0), sx);
  float b = LerpUnclamped(at2(g2[b01], rx0, ry1), at2(g2[b11], rx1, ry1), sx);
  return LerpUnclamped(a, b, sy);
}

FractalNoise::FractalNoise(float inH, float inLacunarity, float inOctaves, std::shared_ptr<Perlin> n)
    : intOctaves(static_cast<int>(inOctaves)), lacunarity(inLacunarity), octaves(inOctaves), noise(std::move(n)) {
  if (!noise) noise = std::make_shared<Perlin>(Random::Shared());
  // One entry beyond the whole octaves, for the fractional one: 8.36 gives nine.
  exponent.assign(static_cast<size_t>(std::max(0, intOctaves)) + 1, std::pow(lacunarity, -inH));
}

float FractalNoise::HybridMultifractal(float x, float y, float offset) const {
  float result = (noise->Noise(x, y) + offset) * exponent[0];
  float weight = result;
  x *= lacunarity;
  y *= lacunarity;
  int i = 1;
  for (; i < intOctaves; ++i) {
    // Each octave is scaled by the product of those before it, so detail fades where the coarse
    // ones are weak; the cap stops that product from growing.
    if (weight > 1) weight = 1;
    float signal = (noise->Noise(x, y) + offset) * exponent[i];
    result += weight * signal;
    weight *= signal;
    x *= lacunarity;
    y *= lacunarity;
  }
  float remainder = octaves - static_cast<float>(intOctaves);
  // Adds the fraction of an octave left over, 0.36 of a ninth for 8.36. With no whole octaves i is
  // already 1, and the min keeps the index inside exponent.
  result += remainder * noise->Noise(x, y) * exponent[std::min<size_t>(i, exponent.size() - 1)];
  return result;
}

float FractalNoise::RidgedMultifractal(float x, float y, float offset, float gain) const {
  // With an offset of 1 this is highest where the noise crosses zero, which makes ridges; squaring
  // sharpens them.
  float signal = offset - std::fabs(noise->Noise(x, y));
  signal *= signal;
  float result = signal;
  for (int i = 1; i < intOctaves; ++i) {
    x *= lacunarity;
    y *= lacunarity;
    float weight = Clamp(signal * gain, 0.0f, 1.0f);
    signal = offset - std::fabs(noise->Noise(x, y));
    signal = signal * signal * weight;
    result += signal * exponent[i];
  }
  return result;
}

float FractalNoise::BrownianMotion(float x, float y) const {
  float value = 0;
  for (int i = 0; i < intOctaves; ++i) {
    value += noise->Noise(x, y) * exponent[i];
    x *= lacunarity;
    y *= lacunarity;
  }
  value += (octaves - static_cast<float>(intOctaves)) * noise->Noise(x, y) * exponent[intOctaves];
  return value;
}

FractalNoise& SmoothRandom::Noise() {
  if (!s_Noise) s_Noise = std::make_unique<FractalNoise>(1.27f, 2.04f, 8.36f);
  return *s_Noise;
}

Vec3 SmoothRandom::GetVector3(float speed) {
  float t = static_cast<float>(Time::Now()) * 0.01f * speed;
  FractalNoise& n = Noise();
  // Three fixed rows of the one field give three differing components. At speed 10, 5 s gives t =
  // 0.5.
  return {n.HybridMultifractal(t, 15.73f, 0), n.HybridMultifractal(t, 63.94f, 0), n.HybridMultifractal(t, 0.2f, 0)};
}

float SmoothRandom::Get(float speed) {
  // Scaled by 0.01 twice, so it moves a hundred times slower than GetVector3 at the same speed.
  return Noise().HybridMultifractal(static_cast<float>(Time::Now()) * 0.01f * speed * 0.01f, 15.7f, 0.65f);
}

}  // namespace bay
