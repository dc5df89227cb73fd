#include "runtime/sound/world_sound_duck.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/time.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

void WorldSoundDuck::OnFrame() {
  const bool standing = Time::Scale() == 0;
  if (standing != musicDucked && !MusicGroup.empty()) {
    musicDucked = standing;
    AudioMixer::Main().Duck(MusicGroup, standing ? DuckDb : 0.0f, FadeSeconds);
  }
  const Level now = SoundManager::Instance().GameSoundMuted() ? Level::Silent
                    : standing                                ? Level::Standing
                                                              : Level::Full;
  if (now == level) return;
  const float db = now == Level::Full ? 0.0f : now == Level::Standing ? DuckDb : AudioMixer::kSilentDb;
  // The world's sources fall silent at once while he lies dead; the duck is there to bring them back gently.
  const float seconds = level == Level::Silent ? RiseSeconds : FadeSeconds;
  level = now;
  AudioMixer::Main().Duck(Group, db, seconds);
}

void WorldSoundDuck::OnDisable() {
  // Leaving the scene, say for the menu, must not leave the next one lowered.
  if (level != Level::Full) AudioMixer::Main().Duck(Group, 0, 0);
  if (musicDucked && !MusicGroup.empty()) AudioMixer::Main().Duck(MusicGroup, 0, 0);
  level = Level::Full;
  musicDucked = false;
}

}  // namespace bay
