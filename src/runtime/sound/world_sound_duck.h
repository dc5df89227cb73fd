#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

/// Lowers the world's sounds while the game stands still (the pause card, the shop, the revive offer, a dialog) and
/// lifts them again when it runs: sources play on real time, so without it the streets would roar on under a
/// screen. While the hero lies dead the world is silent, and on his return it rises again instead of cutting in.
/// The screens' own sounds go through a group outside the ducked one. The music heard in play (the radio, a mission's
/// music) goes down with the world under a standing game; the hero's death mutes the game's sounds, not its music,
/// so it is not silenced then.
class WorldSoundDuck : public Component {
 public:
  std::string Group = "World";  ///< Mixer group lowered.
  /// Mixer group of the music heard in play, lowered by `DuckDb` under a standing game; empty: none. The menu's
  /// music plays elsewhere and the settings' levels are left alone.
  std::string MusicGroup = "WorldMusic";
  float DuckDb = -20;           ///< Level under a standing game (dB).
  float FadeSeconds = 0.4f;     ///< Real seconds to ease down, or up from a standing game.
  float RiseSeconds = 1.5f;     ///< Real seconds to rise from silence after he lay dead.

  void OnFrame();
  void OnDisable();

 private:
  enum class Level { Full, Standing, Silent };
  Level level = Level::Full;
  bool musicDucked = false;
};

}  // namespace bay
