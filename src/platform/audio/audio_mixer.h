#pragma once
/// The mixer: named groups in a tree, each with a volume in decibels; a source's loudness is multiplied by the gain
/// of its group and of every ancestor. It lives apart from the sound device, so settings apply before and without one.
/// Apart from its volume, a group can be ducked: lowered for a while and eased there and back on the real clock.

#include <string>
#include <string_view>
#include <vector>

namespace bay {

class AudioMixer {
 public:
  static constexpr float kSilentDb = -80.0f;  ///< At or below this a group is silent.
  static constexpr float kMaxDb = 20.0f;

  /// The game's mixer: Master, with Music, Sound, Sfx and Ui under it, World under Sound and WorldMusic under
  /// Music, all at 0 dB.
  static AudioMixer& Main();

  AudioMixer();
  /// Sets a parameter by name: a group's name or the group's name followed by "Volume" ("MusicVolume"), in dB.
  /// Unknown names are refused with a warning and change nothing.
  bool SetFloat(std::string_view parameter, float decibels);
  /// Reads a parameter; false (and `decibels` untouched) when unknown.
  bool GetFloat(std::string_view parameter, float& decibels) const;
  /// Linear gain of a group times its ancestors'; an unknown group plays through Master.
  float GroupGain(std::string_view group) const;
  /// Eases a group's duck from where it stands to `decibels` (0 lifts it) over `seconds` of real time; the volume
  /// set with `SetFloat` stays as it is. Unknown groups are refused with a warning.
  bool Duck(std::string_view group, float decibels, float seconds);
  /// The group's own duck now (dB, 0 when not ducked).
  float DuckDb(std::string_view group) const;
  /// Restores every group to 0 dB, with no duck.
  void Reset();

  static float DbToGain(float decibels);

 private:
  struct Group {
    std::string name;
    int parent = -1;
    float decibels = 0;
    float duckFrom = 0, duckTo = 0;  ///< dB.
    double duckStart = 0;            ///< Real time the duck began to move.
    float duckLength = 0;            ///< s.
    float DuckNow() const;
  };
  int Find(std::string_view parameter) const;
  std::vector<Group> groups;
};

}  // namespace bay
