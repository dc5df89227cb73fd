#include "runtime/sound/world_sound_duck.h"

#include "platform/audio/audio_mixer.h"
#include "platform/core/time.h"

namespace bay {

void WorldSoundDuck::OnFrame() {
  const bool standing = Time::Scale() == 0;
  if (standing == ducked) return;
  ducked = standing;
  AudioMixer::Main().Duck(Group, standing ? DuckDb : 0.0f, FadeSeconds);
}

void WorldSoundDuck::OnDisable() {
  // Leaving the scene, say for the menu, must not leave the next one lowered.
  if (ducked) AudioMixer::Main().Duck(Group, 0, 0);
  ducked = false;
}

}  // namespace bay
