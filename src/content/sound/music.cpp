/*
 * Composes and synthesises short tunes from a few settings: tempo, key, style and seed. Rendering
 * walks the song bar by bar, takes the bar's chord from the style's progression, and mixes chord,
 * bass, melody and drums into one buffer at offsets counted from the bar's start. Pitches travel
 * as scale degrees, become semitones from the key's tonic, and turn into hertz only when a note is
 * synthesised. The melody's chances come from one generator seeded by the song, so the order of
 * its draws decides the tune.
 */
#include "content/sound/music.h"

#include <cmath>

namespace bay::music {
namespace {

using namespace synth;

// Equal temperament around note 69 at 440 Hz: note 57 is twelve semitones lower, so it gives 220
// Hz.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

/// One note of an instrument, rendered into its own buffer.
struct Instrument {
  Wave wave = Wave::Saw;
  Adsr env;
  float cutoff = 2000;  ///< Low-pass (Hz).
  float detune = 0;     ///< A second voice this many semitones away, for width.
  float vibrato = 0;    ///< Depth in semitones at 5 Hz.
};

// `hold` is in seconds; the buffer is sized by the envelope's own length for that hold, so a note
// can last longer than the time it is held.
Buffer Note(const Instrument& ins, float midi, float hold, uint32_t seed) {
  Buffer b(Samples(ins.env.Length(hold)));
  Oscillator a(ins.wave, seed), c(ins.wave, seed + 1);
  OnePole lp(ins.cutoff);
  const float f0 = Midi(midi), f1 = f0 * std::pow(2.0f, ins.detune / 12.0f);
  constexpr float kSemitone = 0.0577623f;  // ln 2 / 12: a small pitch offset in semitones as a frequency factor.
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The vibrato's depth grows from nothing over the first third of a second, so short notes
    // hardly waver. At a depth of 0.15 the pitch swings by about 0.9% either way.
    float bend =
        ins.vibrato > 0 ? 1.0f + kSemitone * ins.vibrato * std::sin(6.2831853f * 5.0f * t) * Clamp01(t * 3) : 1.0f;
    float v = a.Next(f0 * bend);
    if (ins.detune != 0) v = 0.5f * (v + c.Next(f1 * bend));
    b[i] = lp.LowPass(v) * ins.env.Gain(t, hold);
  }
  return b;
}

Buffer Kick() {
  Buffer b(Samples(0.35f));
  Oscillator o(Wave::Sine);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // By the end of the 0.35 s buffer the decay has brought the level down to about 2% (e^-3.85),
    // so the cut is barely heard.
    b[i] = o.Next(Sweep(140, 45, 0.12f, t)) * std::exp(-t * 11.0f);
  }
  return b;
}

Buffer Snare(uint32_t seed) {
  Buffer b(Samples(0.25f));
  Oscillator tone(Wave::Triangle);
  Noise n(seed);
  Resonant bp(1800, 1.2f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    bp.Step(n.Next());
    b[i] = (0.8f * bp.band + 0.5f * tone.Next(Sweep(240, 170, 0.05f, t)) * std::exp(-t * 30)) * std::exp(-t * 16);
  }
  return b;
}

Buffer Hat(uint32_t seed, float decay) {
  Buffer b(Samples(0.08f));
  Noise n(seed);
  OnePole hp(7000);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    b[i] = hp.HighPass(n.Next()) * std::exp(-t * decay);
  }
  return b;
}

/// Scale degrees of the chords (0-based, in the key) for each style, one chord a bar.
std::vector<int> Progression(Style s, bool minor) {
  // A minor key overrides the style's own row, except that LoFi keeps a separate one; a minor Pop
  // and a minor Funk song share the same chords.
  if (minor) return s == Style::LoFi ? std::vector<int>{0, 5, 3, 4} : std::vector<int>{0, 5, 2, 6};
  switch (s) {
    case Style::Menu:
      return {0, 5, 3, 4};
    case Style::Pop:
      return {0, 4, 5, 3};
    case Style::Funk:
      return {0, 3, 0, 4};
    case Style::LoFi:
      return {1, 4, 0, 5};
  }
  return {0, 3, 4, 0};
}

// Semitones from the tonic to a scale degree, which may lie beyond one octave or below zero.
// Division rounds towards zero, so negative degrees are shifted by 6 first to keep the table index
// within 0 to 6. In major, degree 9 gives 12 + 4 = 16, and degree -1 gives -12 + 11 = -1.
int ScaleStep(int degree, bool minor) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int d = degree - octave * 7;
  return octave * 12 + (minor ? kMinor[d] : kMajor[d]);
}

}  // namespace

// Four beats to a bar; `bpm` must not be zero. Eight bars at 120 take 16 s.
float BarsLength(const Song& s) { return s.bars * 4 * 60.0f / s.bpm; }

Buffer Render(const Song& s) {
  const float beat = 60.0f / s.bpm;
  Buffer mix(Samples(BarsLength(s) + 4 * beat), 0.0f);
  Noise rng(s.seed);
  auto roll = [&]() { return 0.5f * (rng.Next() + 1.0f); };
  auto chords = Progression(s.style, s.minor);

  Instrument pad{Wave::Saw, {0.25f, 0.4f, 0.6f, 0.6f}, 900, 0.12f, 0};
  Instrument bass{s.style == Style::Funk ? Wave::Square : Wave::Saw, {0.005f, 0.12f, 0.5f, 0.08f}, 500, 0, 0};
  Instrument lead{s.style == Style::LoFi ? Wave::Triangle : (s.style == Style::Pop ? Wave::Square : Wave::Saw),
                  {0.01f, 0.15f, 0.55f, 0.15f},
                  s.style == Style::Menu ? 1800.0f : 2600.0f,
                  0.0f,
                  0.15f};
  if (s.style == Style::Menu) pad.cutoff = 1400;
  Instrument keys{Wave::Sine, {0.005f, 0.5f, 0.2f, 0.4f}, 3000, 0.05f, 0};

  Buffer kick = Kick(), snare = Snare(s.seed + 3), hat = Hat(s.seed + 5, 60), openHat = Hat(s.seed + 6, 18);
  for (int bar = 0; bar < s.bars; ++bar) {
    // The progression repeats when the song outlasts it: six bars over four chords play 0, 1, 2,
    // 3, 0, 1.
    int degree = chords[static_cast<size_t>(bar) % chords.size()];
    float barStart = bar * 4 * beat;
    float chordRoot = static_cast<float>(s.root + ScaleStep(degree, s.minor));
    // Pad or keys: the triad for the whole bar.
    for (int k = 0; k < 3; ++k) {
      // Stacking every other scale degree keeps the triad in the key. Degree 5 in major takes
      // degrees 5, 7 and 9, which are 9, 12 and 16 semitones up: a minor chord.
      float note = static_cast<float>(s.root + ScaleStep(degree + 2 * k, s.minor));
      if (s.style == Style::LoFi || s.style == Style::Funk) {
        for (int hit = 0; hit < 2; ++hit)
          MixInto(mix, Note(keys, note + 12, beat * 1.5f, s.seed + bar), 0.12f,
                  Samples(barStart + hit * 2 * beat + (s.style == Style::Funk ? beat * 0.5f : 0)));
      } else {
        MixInto(mix, Note(pad, note, 4 * beat - 0.1f, s.seed + bar * 3 + k), 0.09f, Samples(barStart));
      }
    }
    // Bass: roots on the beat, a passing fifth in the funk.
    for (int e = 0; e < 8; ++e) {
      bool play = s.style == Style::Menu ? (e % 4 == 0) : (s.style == Style::LoFi ? (e % 2 == 0) : true);
      if (!play) continue;
      // In funk the two additions stack: even eighths sound an octave below the chord's root, the
      // second and sixth at the root, and the fourth and eighth a fifth above it.
      float note = chordRoot - 12 + ((s.style == Style::Funk && e % 4 == 3) ? 7.0f : 0.0f) +
                   ((s.style == Style::Funk && e % 2 == 1) ? 12.0f : 0.0f);
      MixInto(mix, Note(bass, note, beat * 0.4f, s.seed + e), 0.32f, Samples(barStart + e * beat * 0.5f));
    }
    // Melody: chord tones on strong beats, pentatonic neighbours between, rests by chance.
    for (int step = 0; step < 8; ++step) {
      // Leaving here also skips these steps' draws, so changing the condition alters the melody of
      // the bars after it.
      if (bar % 4 == 3 && step >= 6) break;  // Breathing space at the end of each phrase.
      if (roll() < (step % 2 ? 0.45f : 0.15f)) continue;
      // Even steps choose the chord's root, third or fifth; odd ones a degree from one below the
      // root to three above, which can be -1 when the chord is degree 0.
      int tone = step % 2 == 0 ? degree + 2 * static_cast<int>(roll() * 3) : degree + static_cast<int>(roll() * 5) - 1;
      float note = static_cast<float>(s.root + 12 + ScaleStep(tone, s.minor));
      float len = beat * (roll() < 0.3f ? 0.9f : 0.4f);
      MixInto(mix, Note(lead, note, len, s.seed + bar * 16 + step), 0.16f, Samples(barStart + step * beat * 0.5f));
    }
    // Drums.
    if (s.style == Style::Menu && bar < 2) continue;
    for (int b = 0; b < 4; ++b) {
      float t = barStart + b * beat;
      if (b == 0 || (b == 2 && s.style != Style::LoFi)) MixInto(mix, kick, 0.55f, Samples(t));
      if (s.style == Style::LoFi && b == 2) MixInto(mix, kick, 0.45f, Samples(t + beat * 0.5f));
      if (b == 1 || b == 3) MixInto(mix, snare, s.style == Style::Menu ? 0.2f : 0.32f, Samples(t));
      for (int h = 0; h < 2; ++h) {
        bool open = s.style == Style::Funk && b == 3 && h == 1;
        MixInto(mix, open ? openHat : hat, 0.12f + 0.04f * h, Samples(t + h * beat * 0.5f));
      }
    }
  }
  return mix;
}

const std::vector<Song>& Songs() {
  // Built once and kept for the program's life; the sound library's jobs hold references to these
  // entries while they render, and it picks out the looping song by the name "MenuTheme".
  static const std::vector<Song> songs{
      {"MenuTheme", Style::Menu, 92, 55, false, 8, 7},
      {"BayFM_SunnySide", Style::Pop, 118, 60, false, 8, 21},
      {"BayFM_Boardwalk", Style::Pop, 124, 57, true, 8, 22},
      {"BayFM_Headlights", Style::Pop, 112, 62, false, 8, 23},
      {"HarbourGroove_Dockside", Style::Funk, 100, 52, true, 8, 31},
      {"HarbourGroove_LateShift", Style::LoFi, 84, 57, false, 6, 32},
      {"HarbourGroove_Saltwater", Style::Funk, 104, 55, false, 8, 33},
  };
  return songs;
}

}  // namespace bay::music
