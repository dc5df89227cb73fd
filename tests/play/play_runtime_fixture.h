#pragma once
// The fixture of the playthroughs that load the "Streets" scene with sound into memory or boot the whole game,
// and the helpers several of them share.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../runtime/test_preferences.h"
#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {

/// The real "Streets" scene with sound into memory (`LoadStreets`), or the whole game through `GameDriver`; the
/// test only places the hero.
class PlayRuntime : public ::testing::Test {
 protected:
  /// What a test of the "Streets" scene runs on; made only by the tests that load it.
  struct Streets {
    TestPreferences prefs;
    Engine engine;
    PhysicsWorld physics;
    Animation animation;
    Audio audio{AudioOutput::Loopback};
  };
  void LoadStreets() {
    streets = std::make_unique<Streets>();
    Time::Reset();
    AudioMixer::Main().Reset();
    // The volumes come from this test's own store, as a launch reads them, not from a game an earlier test played.
    SoundManager::Reset();
    if (!SceneManager::Exists("Streets")) RegisterScenes();
    engine().AddModule(&streets->physics);
    engine().AddModule(&streets->animation);
    engine().AddModule(&streets->audio);
    engine().LoadSceneNow("Streets", false);
  }
  void TearDown() override {
    if (!streets) return;
    engine().Shutdown();
    engine().RemoveModule(&streets->audio);
    engine().RemoveModule(&streets->animation);
    engine().RemoveModule(&streets->physics);
    streets.reset();
  }
  Engine& engine() { return streets->engine; }
  float Run(float seconds) {
    double sum = 0;
    size_t n = 0;
    for (int i = 0; i < FloatToInt(seconds * 60); ++i) {
      engine().Frame(1.0f / 60.0f);
      for (float s : streets->audio.LastMix()) {
        sum += double(s) * s;
        ++n;
      }
    }
    return n ? static_cast<float>(std::sqrt(sum / double(n))) : 0.0f;
  }
  std::unique_ptr<Streets> streets;

  /// Drawn on screen (whether or not it takes taps).
  static bool Visible(const char* name) {
    SceneObject* o = SceneObject::Find(name);
    return o && o->ActiveInHierarchy() && Ui::Current() && Ui::Current()->IsVisible(*o);
  }

  /// Walks the hero to the driver's door of the parked car nearest him and gets in by the button.
  static SceneObject* GetInNearestCar(GameDriver& driver, PlayerInteractionsManager& interactions) {
    Player* hero = interactions.CurrentPlayer();
    SceneObject* car = hero ? NearestCar(hero->GetTransform().Position()) : nullptr;
    if (!car) return nullptr;
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    if (!driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) return nullptr;
    Press(driver, Key::F);
    if (!driver.WaitUntil([&] { return interactions.sitInVehicle; }, 10)) return nullptr;
    return car;
  }
};

}  // namespace bay
