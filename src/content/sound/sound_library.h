#pragma once
/// Every sound of the game, synthesised once at start-up: engines, steps, shots, hits, explosions, sirens,
/// horns, interface clicks, ambient loops and the music. Each clip is normalised to its category's loudness.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bay {

class AudioSource;

/// The mixer group of everything the world sounds (engines, voices, shots, bangs). It lies under the sound group,
/// which the settings' sound switch silences, and is lowered while the game stands still under a screen.
inline constexpr const char* kWorldSoundGroup = "World";
/// The music heard in play (the radio, a mission's music): under the music group, and lowered with the world.
inline constexpr const char* kWorldMusicGroup = "WorldMusic";
/// The screens' own sounds (clicks, banners, results): under the sound switch too, but heard over a standing game.
inline constexpr const char* kScreenSoundGroup = "Sound";

/// Makes a world source follow the game-sound channel: its own level times the settings' sound volume, silent while
/// the hero lies dead. Call it once the source's level is set; a source whose owner sets its volume itself (the
/// hero's steps, the tank's engine) must not follow, and only the first source of an object can.
void FollowGameSounds(AudioSource& source);
/// The same for a screen's sound: its level times the sound volume, heard also while the hero lies dead.
void FollowSoundVolume(AudioSource& source);

}  // namespace bay

namespace bay::sounds {

enum class Category {
  Effect,
  Light,  ///< The hero's own small sounds (steps, swings, a reload): under the shots and hits, as in a street.
  Interface,
  Ambient,
  Music
};

/// Target loudness (RMS of the samples) of a category; the mixer's groups set the balance on top.
float TargetRms(Category category);

struct Entry {
  AudioClipData clip;
  Category category = Category::Effect;
  bool loop = false;  ///< Made to repeat without a click at the seam.
};

/// The whole library, built on first use; names are unique.
const std::vector<Entry>& All();
/// Synthesises a fresh copy of the library (what `All` does once).
std::vector<Entry> Build();
/// The entry of that name, or none.
const Entry* Find(std::string_view name);
/// A clip of its own made from the entry of that name, or none when there is no such entry.
std::shared_ptr<AudioClip> Clip(std::string_view name);
/// The level of a geared engine's standing clip, as a share of the same engine pulling in gear.
inline constexpr float kStandingEngineLevel = 0.6f;
/// An engine's clips by gear, as the player's gearbox plays them: the standing engine's own clip for gear 0, then
/// the engine under load in each gear ("EngineCar", "EngineCarGear1" ... "EngineCarGear6").
std::vector<std::shared_ptr<AudioClip>> GearedEngine(std::string_view name);

}  // namespace bay::sounds
