#pragma once
/// Short tunes written by rule: a chord progression, a bass line, a seeded melody and a drum pattern.

#include <string>
#include <vector>

#include "content/sound/synth.h"

namespace bay::music {

enum class Style { Menu, Pop, Funk, LoFi };

struct Song {
  std::string name;
  Style style = Style::Pop;
  float bpm = 110;
  int root = 57;  ///< MIDI note of the key's tonic (57 is A3).
  bool minor = false;
  int bars = 8;
  uint32_t seed = 1;
};

/// Renders the song's bars plus one bar of ringing tail, unnormalised.
synth::Buffer Render(const Song& song);
/// Seconds the song's bars take.
float BarsLength(const Song& song);

/// The menu theme and two radio stations of three songs each.
const std::vector<Song>& Songs();

}  // namespace bay::music
