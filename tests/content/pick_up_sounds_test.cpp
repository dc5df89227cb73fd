#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_driver.h"
#include "combat/ammo/ammo_manager.h"
#include "content/scenes/scenes.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "economy/pickups/pick_up.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {
namespace {

// What the hero picks up in the city sounds through the point-sound player, at the game-sound volume the player
// chose: a quiet setting makes the take quiet, and a collected item plays the scene's collection sound.
TEST(PickUpSounds, TakesSoundAtTheGameSoundVolume) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  SceneObject* hero = SceneObject::FindWithTag("Player");
  PointSoundManager* sounds = PointSoundManager::Instance();
  ASSERT_TRUE(hero && sounds);
  SoundManager::Instance().SetSoundValue(0.4f);
  ASSERT_GT(sounds->CurrentVolume(), 0);
  const Vec3 at = hero->transform.Position() + Vec3(40, 0, 40);

  PickUpManager& pickups = PickUpManager::Instance();
  struct Case {
    const char* name;
    std::function<PickUp*()> take;
    float clipVolume;  ///< The configured share of the current volume.
  };
  CollectionPickup* collectible = SceneObject::FindOfType<CollectionPickup>();
  ASSERT_TRUE(collectible) << "the city has collectibles";
  const PointSoundManager::AudioClipConfig* collected = nullptr;
  for (const PointSoundManager::AudioClipConfig& c : sounds->AudioClips)
    if (c.type == TypeOfSound::GetCollectionItem) collected = &c;
  ASSERT_TRUE(collected);
  const Case cases[] = {
      {"money",
       [&] {
         pickups.GenerateMoneyOnPoint(at);
         return pickups.DroppedPickups().back().Get();
       },
       1},
      {"rounds",
       [&] {
         pickups.GenerateBulletsOnPoint(at, AmmoTypes::mm9);
         return pickups.DroppedPickups().back().Get();
       },
       1},
      {"collectible", [&]() -> PickUp* { return collectible; }, collected->volume},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickUp* pickup = c.take();
    ASSERT_TRUE(pickup);
    const size_t before = sounds->PlayedSounds().size();
    pickup->OnTouched(*hero);
    ASSERT_EQ(sounds->PlayedSounds().size(), before + 1);
    EXPECT_FLOAT_EQ(sounds->PlayedSounds().back().volume, sounds->CurrentVolume() * c.clipVolume);
  }
  EXPECT_EQ(sounds->PlayedSounds().back().clip, collected->name);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The settings' sound switch silences the world: the hero, people, traffic, parked vehicles and their wrecks all
// sound through the group it turns down; only the music and the interface keep groups of their own.
TEST(PickUpSounds, EverySoundOfTheCityFollowsTheSoundSwitch) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(120);
  AudioMixer& mixer = AudioMixer::Main();
  mixer.SetFloat("Sound", AudioMixer::kSilentDb);
  int world = 0;
  for (AudioSource* source : SceneObject::FindAllOfType<AudioSource>(true)) {
    if (source->mixerGroup == "Music" || source->mixerGroup == "Ui") continue;
    ++world;
    EXPECT_EQ(mixer.GroupGain(source->mixerGroup), 0) << source->Owner().Name() << " in " << source->mixerGroup;
  }
  mixer.Reset();
  EXPECT_GT(world, 10);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
