#pragma once

namespace bay {

/// The game's volume channels. Only the game-sound mute, silenced while the player lies dead, exists so far.
class SoundManager {
 public:
  static SoundManager& Instance() {
    static SoundManager manager;
    return manager;
  }
  bool GameSoundMuted() const { return gameSoundMuted; }
  void SetGameSoundMute(bool muted) { gameSoundMuted = muted; }

 private:
  bool gameSoundMuted = false;
};

}  // namespace bay
