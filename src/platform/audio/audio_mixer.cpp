/*
 * Keeps the mixer groups in one flat vector, where each entry names its parent by index, and turns
 * decibel settings into linear gain. Setters store a clamped volume or start a timed duck. Nothing
 * runs per frame: gains and duck levels are worked out from the real clock when asked for.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/math.h"

namespace bay {

namespace {
constexpr std::string_view kVolumeSuffix = "Volume";
}

AudioMixer& AudioMixer::Main() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::AudioMixer() {
  // Master goes in first: index 0 is the parent given to the next four and the fallback in
  // GroupGain. Sound and Music must exist before World and WorldMusic look them up.
  groups.push_back({"Master", -1, 0});
  for (const char* name : {"Music", "Sound", "Sfx", "Ui"}) groups.push_back({name, 0, 0});
  groups.push_back({"World", Find("Sound"), 0});
  groups.push_back({"WorldMusic", Find("Music"), 0});
}

int AudioMixer::Find(std::string_view parameter) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == parameter) return static_cast<int>(i);
  // A full name wins over the suffix form. "MusicVolume" matches no group, is cut to "Music" and
  // resolves to index 1.
  if (parameter.ends_with(kVolumeSuffix)) return Find(parameter.substr(0, parameter.size() - kVolumeSuffix.size()));
  return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  int g = Find(parameter);
  if (g < 0) {
    Log::Warning("audio: the mixer has no parameter \"{}\"", parameter);
    return false;
  }
  // NaN would silence nothing and poison every gain below the group: it is refused.
  if (std::isnan(decibels)) return false;
  groups[g].decibels = Clamp(decibels, kSilentDb, kMaxDb);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  int g = Find(parameter);
  if (g < 0) return false;
  decibels = groups[g].decibels;
  return true;
}

float AudioMixer::DbToGain(float decibels) { return decibels <= kSilentDb ? 0.0f : std::pow(10.0f, decibels / 20.0f); }

float AudioMixer::GroupGain(std::string_view group) const {
  int g = Find(group);
  if (g < 0) g = 0;
  float gain = 1;
  // Volume and duck add up in decibels, then the gains multiply up the tree: World at -20 dB under
  // Sound ducked by -20 dB gives 0.1 * 0.1 = 0.01.
  for (; g >= 0; g = groups[g].parent) gain *= DbToGain(groups[g].decibels + groups[g].DuckNow());
  return gain;
}

float AudioMixer::Group::DuckNow() const {
  if (!(duckLength > 0)) return duckTo;
  float t = static_cast<float>((Time::RealNow() - duckStart) / duckLength);
  return Lerp(duckFrom, duckTo, t);
}

bool AudioMixer::Duck(std::string_view group, float decibels, float seconds) {
  int g = Find(group);
  if (g < 0) {
    Log::Warning("audio: the mixer has no group \"{}\" to duck", group);
    return false;
  }
  if (std::isnan(decibels)) return false;
  Group& d = groups[g];
  // Taken before the target, start and length change, so a duck begun midway through another
  // starts from the level reached.
  d.duckFrom = d.DuckNow();
  d.duckTo = Clamp(decibels, kSilentDb, 0.0f);
  d.duckStart = Time::RealNow();
  d.duckLength = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return true;
}

float AudioMixer::DuckDb(std::string_view group) const {
  int g = Find(group);
  return g < 0 ? 0.0f : groups[g].DuckNow();
}

void AudioMixer::Reset() {
  for (auto& g : groups) {
    g.decibels = 0;
    g.duckFrom = g.duckTo = 0;
    g.duckLength = 0;
  }
}

}  // namespace bay
