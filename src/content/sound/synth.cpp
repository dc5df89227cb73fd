/*
 * Generates sounds sample by sample and finishes them as mono clips. Oscillators, noise and
 * filters carry their state from one call to the next, so each voice needs its own objects, fed in
 * time order. The buffer functions then mix, fade, loop and level whole sounds, and ToClip packs
 * the result at kSampleRate.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace bay::synth {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

// An xorshift step: a zero state would stay zero for good. Dividing by 2^31 maps the 32-bit range
// onto 0 to 2, and subtracting 1 centres it.
float Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float FastSine(float phase) {
  float t = 2.0f * phase - 1.0f;  // sin(2 pi p) = -sin(pi t)
  // A parabola through the sine's zeros and peaks, which the next line bends closer to the curve.
  // For phase 0.25, t is -0.5, y is -1 and stays so, and the result is 1.
  float y = 4.0f * t * (1.0f - std::fabs(t));
  y = 0.225f * (y * std::fabs(y) - y) + y;
  return -y;
}

float Oscillator::Next(float frequency, float pulseWidth) {
  float p = phase;
  phase += frequency * (1.0f / kSampleRate);
  if (phase >= 1.0f) phase -= std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return FastSine(p);
    case Wave::Square:
      return p < pulseWidth ? 1.0f : -1.0f;
    case Wave::Saw:
      return 2.0f * p - 1.0f;
    case Wave::Triangle:
      return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case Wave::Noise:
      return noise.Next();
  }
  return 0;
}

// The release fades from the level reached at `hold`, not from sustain: attack 0.005 and hold
// 0.0025 give a fade from 0.5, without a jump. A zero attack, decay or release skips its division.
float Adsr::Gain(float t, float hold) const {
  auto held = [&](float u) {
    if (u < 0) return 0.0f;
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0f - (1.0f - sustain) * (u / decay);
    return sustain;
  };
  if (t < hold) return held(t);
  float r = t - hold;
  if (r >= release) return 0.0f;
  return held(hold) * (1.0f - r / release);
}

void OnePole::SetCutoff(float hz) {
  a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * std::max(hz, 1.0f) / kSampleRate);
}

float OnePole::LowPass(float x) {
  y += a * (x - y);
  return y;
}

void Resonant::Set(float cutoff, float q) {
  f = 2.0f * std::sin(static_cast<float>(kTwoPi * 0.5) * std::min(cutoff, kSampleRate * 0.16f) / kSampleRate);
  damp = 1.0f / std::max(q, 0.5f);
}

void Resonant::Step(float x) {
  low += f * band;
  high = x - low - damp * band;
  band += f * high;
}

float Sweep(float from, float to, float length, float t) {
  float u = length > 0 ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
  return from * std::pow(to / from, u);
}

void MixInto(Buffer& dst, const Buffer& src, float gain, size_t offset) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
  size_t in = std::min(Samples(fadeIn), b.size()), out = std::min(Samples(fadeOut), b.size());
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

Buffer MakeLoop(const Buffer& longer, size_t length, LoopSeam seam) {
  if (longer.size() <= length) return longer;
  // The crossfade makes out[0] almost wholly longer[length], the sample that follows out's last
  // one, so the wrap runs on. Material past twice the length is dropped.
  size_t fade = std::min(longer.size() - length, length);
  Buffer out(longer.begin(), longer.begin() + static_cast<long>(length));
  for (size_t i = 0; i < fade; ++i) {
    // Unrelated head and tail add by power, so equal-power weights hold the level; a tone in step with itself adds
    // by amplitude, and those weights would swell it by up to 3 dB halfway through: it takes weights that sum to 1.
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
    float head = seam == LoopSeam::InStep ? t : std::sin(t * 1.5707963f);
    float tail = seam == LoopSeam::InStep ? 1 - t : std::cos(t * 1.5707963f);
    out[i] = longer[i] * head + longer[length + i] * tail;
  }
  return out;
}

float Rms(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float v : b) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b.size())));
}

float Peak(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

void Normalise(Buffer& b, float targetRms) {
  float rms = Rms(b);
  if (rms <= 1e-9f) return;
  float k = targetRms / rms;
  // Above the knee, peaks bend towards the limit instead of being cut, which keeps the waveform smooth.
  constexpr float kKnee = 0.7f;
  for (float& v : b) {
    float x = v * k, m = std::fabs(x);
    // The slope is 1 at the knee, so the bend starts without a corner; a scaled peak of 0.98 lands
    // near 0.91. Bent peaks leave the RMS somewhat under the target.
    if (m > kKnee) m = kKnee + (kPeakLimit - kKnee) * std::tanh((m - kKnee) / (kPeakLimit - kKnee));
    v = std::copysign(m, x);
  }
}

AudioClipData ToClip(const char* name, Buffer samples) {
  AudioClipData clip;
  clip.name = name;
  clip.sampleRate = kSampleRate;
  clip.channels = 1;
  clip.samples = std::move(samples);
  return clip;
}

}  // namespace bay::synth
