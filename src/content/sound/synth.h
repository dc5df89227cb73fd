#pragma once
/// A small synthesiser for the game's sounds: oscillators, envelopes, filters, pitch sweeps and the mixing,
/// looping and loudness steps every clip goes through. Mono buffers of floats at one sample rate.

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/math.h"

namespace bay::synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// sin(2 pi p) for a phase p in [0, 1), to about 0.1 %: cheap enough for every sample of every voice.
float FastSine(float phase);

/// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : state(seed * 2654435761u + 1u) {}
  float Next();

 private:
  uint32_t state;
};

/// An oscillator with a running phase, so pitch can change per sample without clicks.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, uint32_t seed = 1) : wave(wave), noise(seed) {}
  /// One sample at `frequency` (Hz); `pulseWidth` shapes the square (0.5 is even).
  float Next(float frequency, float pulseWidth = 0.5f);

 private:
  Wave wave;
  Noise noise;
  float phase = 0;  ///< In [0, 1).
};

/// Attack, decay, sustain level and release (s); the note is held for `hold` seconds before the release.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float Gain(float t, float hold) const;
  float Length(float hold) const { return hold + release; }
};

/// One-pole smoothing filter; high-pass is the input minus the low-passed input.
class OnePole {
 public:
  explicit OnePole(float cutoff) { SetCutoff(cutoff); }
  void SetCutoff(float hz);
  float LowPass(float x);
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float a = 0, y = 0;
};

/// State-variable filter with resonance: low, band and high outputs from one update.
class Resonant {
 public:
  Resonant(float cutoff, float q) { Set(cutoff, q); }
  void Set(float cutoff, float q);
  void Step(float x);
  float low = 0, band = 0, high = 0;

 private:
  float f = 0, damp = 1;
};

/// Exponential sweep from `from` to `to` (Hz) over `length` seconds, evaluated at t.
float Sweep(float from, float to, float length, float t);
/// Seconds to samples.
inline size_t Samples(float seconds) { return static_cast<size_t>(seconds * kSampleRate + 0.5f); }

/// Adds `src` times `gain` into `dst` starting at `offset` samples, growing `dst` as needed.
void MixInto(Buffer& dst, const Buffer& src, float gain = 1, size_t offset = 0);
/// Short fades in and out (s), so one-shots start and stop at silence.
void FadeEdges(Buffer& b, float fadeIn, float fadeOut);
/// How the head and the tail of a loop relate over its seam.
enum class LoopSeam {
  Unrelated,  ///< Noise, or sounds that do not repeat: the crossfade keeps the power.
  InStep,     ///< A tone that repeats with the loop: head and tail are alike, and the crossfade keeps the level.
};
/// Makes a loop of `length` samples from a longer buffer by crossfading its tail over its head: value and slope
/// then run on across the seam.
Buffer MakeLoop(const Buffer& longer, size_t length, LoopSeam seam = LoopSeam::Unrelated);
float Rms(const Buffer& b);
float Peak(const Buffer& b);
/// Scales to `targetRms`, then bends peaks softly so nothing exceeds `kPeakLimit`.
void Normalise(Buffer& b, float targetRms);
inline constexpr float kPeakLimit = 0.98f;

AudioClipData ToClip(const char* name, Buffer samples);

}  // namespace bay::synth
