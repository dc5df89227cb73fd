#pragma once

#include <string>

#include <fmt/format.h>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/math/math.h"

namespace bay {

/// Kinds of one-shot sounds.
enum class TypeOfSound : int { GetAchievment = 15, GetCollectionItem = 16 };

/// Plays pooled one-shot sounds at a point. Only the record of what was asked for exists so far; the clips come with
/// the sound content.
class PointSoundManager : public Component {
 public:
  struct Played {
    Vec3 position;
    std::string clip;  ///< A clip name, or "#" and the kind's number.
  };

  /// The registered manager, or nullptr (logged); callers skip the sound then.
  static PointSoundManager* Instance() {
    PointSoundManager* m = instance.Get();
    if (!m) Log::Info("PointSoundManager is no initialized");
    return m;
  }

  void PlaySoundAtPoint(const Vec3& position, const std::string& clipName) { played.push_back({position, clipName}); }
  void PlaySoundAtPoint(const Vec3& position, TypeOfSound type) {
    played.push_back({position, fmt::format("#{}", static_cast<int>(type))});
  }
  const std::vector<Played>& PlayedSounds() const { return played; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  std::vector<Played> played;
  static inline Ref<PointSoundManager> instance;
};

/// The scene's background music. Only the timed-mission clip switch exists so far.
class BackgroundMusic : public Component {
 public:
  void PlayTimeQuestClip() { timeQuestClipPlaying = true; }
  void StopTimeQuestClip() { timeQuestClipPlaying = false; }
  bool TimeQuestClipPlaying() const { return timeQuestClipPlaying; }

 private:
  bool timeQuestClipPlaying = false;
};

}  // namespace bay
