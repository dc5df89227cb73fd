#pragma once

#include <functional>
#include <memory>

#include "../runtime/runtime_fixture.h"
#include "../runtime/test_preferences.h"
#include "hud/log/in_game_log_manager.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/authoring/task_node.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/tasks/qwest_point.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/flow/m_application.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

/// A gameplay scene with the managers that missions call, a player on foot at the origin and the point templates.
class MissionFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    prefs = std::make_unique<TestPreferences>();
    // The chosen level lives for the whole process: a level picked in an earlier test would take the stars.
    MApplication::SetCurrentLevel(1);
    RuntimeFixture::SetUp();
    BuildScene();
  }
  /// A new launch: everything goes, the stored profile stays, and the scene is built again.
  void Relaunch() {
    engine.Shutdown();
    prefs->Reopen();
    engine.LoadSceneNow("RuntimeTest", false);
    BuildScene();
  }
  /// Plays `act` as a game killed after 0, 1, 2 … of its saves have reached the disk, until one run ends before the
  /// cut. Each run starts from the profile that `lay` stores (into an empty store, before the scene is built) and the
  /// scene that `ready` then prepares with saving as usual. After each kill the game is launched again and `check`
  /// looks at what it finds, told whether the kill fell inside `act` (false: `act` had ended, and was killed then).
  /// Gives the number of saves `act` made.
  int KillAtEverySave(const std::function<void()>& lay, const std::function<void()>& ready,
                      const std::function<void()>& act, const std::function<void(bool cutShort)>& check) {
    for (int cut = 0; cut < kMostSavesOfOneAct; ++cut) {
      SCOPED_TRACE("killed after " + std::to_string(cut) + " saves");
      engine.Shutdown();
      Preferences::DeleteAll();
      lay();
      prefs->Reopen();
      engine.LoadSceneNow("RuntimeTest", false);
      BuildScene();
      ready();
      Preferences::CutOffDiskAfter(cut);
      act();
      const bool cutShort = Preferences::DiskWasCutOff();
      Preferences::CutOffDiskAfter(0);  // killed here: what is left in memory never lands
      Relaunch();
      check(cutShort);
      if (!cutShort || ::testing::Test::HasFailure()) return cut;
    }
    ADD_FAILURE() << "the act never ended within " << kMostSavesOfOneAct << " saves";
    return kMostSavesOfOneAct;
  }
  static constexpr int kMostSavesOfOneAct = 40;

  virtual void BuildScene() {
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create("Info").Add<PlayerInfoManager>();
    SceneObject::Create("Factions").Add<FactionsManager>();
    log = &SceneObject::Create("Log").Add<InGameLogManager>();
    dialogs = &SceneObject::Create("Dialogs").Add<DialogManager>();
    timer = &SceneObject::Create("Timer").Add<QwestTimerManager>();
    panel = &SceneObject::Create("Panel").Add<QwestCompletePanel>();
    SceneObject& soundTemplate = SceneObject::CreateTemplate("PointSound");
    soundTemplate.Add<AudioSource>();
    AudioClipData beep{.name = "Beep", .sampleRate = 8000, .channels = 1, .samples = std::vector<float>(800, 0.1f)};
    auto clip = AudioClip::Create(beep);
    SceneObject& soundsObject = SceneObject::CreateTemplate("Sounds");
    PointSoundManager& soundsTemplate = soundsObject.Add<PointSoundManager>();
    soundsTemplate.pointSound = soundTemplate;
    soundsTemplate.Volume = 1;
    soundsTemplate.AudioClips = {{.name = "GetAchievment", .clip = clip, .volume = 1, .type = TypeOfSound::GetAchievment},
                                 {.name = "QwestFailed", .clip = clip, .volume = 1, .type = TypeOfSound::Fail}};
    sounds = Instantiate(soundsObject).Get<PointSoundManager>();
    SceneObject& musicObject = SceneObject::Create("Music");
    musicObject.Add<AudioSource>();
    music = &musicObject.Add<BackgroundMusic>();
    music->TimeQuestClip = clip;
    SceneObject& hero = SceneObject::Create("Hero");
    player = &hero.Add<Player>();
    sensor = &SceneObject::Create("Sensor", &hero);
    sensor->Add<CharacterSensor>();
    interactions = &hero.Add<PlayerInteractionsManager>();
    interactions->Player = player;
    SceneObject& start = SceneObject::CreateTemplate("QwestStart");
    start.Add<QwestStart>();
    SceneObject& point = SceneObject::CreateTemplate("QwestPoint");
    point.Add<QwestPoint>();
    SceneObject& vehiclePoint = SceneObject::CreateTemplate("QwestVehiclePoint");
    vehiclePoint.Add<QwestVehiclePoint>();
    vehiclePoint.Add<SphereCollider>(2.0f).SetTrigger(true);
    eventsObject = &SceneObject::Create("Events");
    events = &eventsObject->Add<GameEventManager>();
    events->QwestStartPrefab = start;
    events->QwestPointPrefab = point;
    events->QwestVehiclePointPrefab = vehiclePoint;
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    prefs.reset();
  }

  /// Hands one mission to the event manager, as a scene's maker does, and returns it.
  Qwest& AdoptOne(std::unique_ptr<Qwest> qwest) {
    Qwest& adopted = *qwest;
    std::vector<std::unique_ptr<Qwest>> list;
    list.push_back(std::move(qwest));
    events->AdoptQwests(std::move(list));
    return adopted;
  }
  /// The started trigger of a mission, or nullptr.
  QwestStart* StartPointOf(const Qwest* qwest) const {
    for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
      if (s->Qwest == qwest) return s;
    return nullptr;
  }
  template <class P>
  P* PointOf(const BaseTask* task) const {
    for (P* p : SceneObject::FindAllOfType<P>())
      if (p->Task == task) return p;
    return nullptr;
  }
  bool Logged(MessageType type, const std::string& text) const {
    for (auto& m : log->Messages())
      if (m.type == type && m.text == text) return true;
    return false;
  }
  /// Seats the player in a vehicle of that model, or takes the player out.
  DrivableVehicle& Vehicle(VehicleList model, VehicleType kind = VehicleType::Car) {
    SceneObject& o = SceneObject::Create("Car");
    auto& v = o.Add<DrivableVehicle>();
    auto& specific = SceneObject::CreateTemplate("CarSpecific").Add<VehicleSpecific>();
    specific.Name = model;
    v.VehicleSpecificPrefab = specific;
    v.Kind = kind;
    return v;
  }
  void GetIn(DrivableVehicle& v) {
    v.controller = &v.Owner().GetOrAdd<VehicleController>();
    interactions->LastDrivableVehicle = &v;
    events->Event().GetIntoVehicleEvent(&v);
  }
  void GetOut(DrivableVehicle& v) {
    v.controller = nullptr;
    events->Event().GetOutVehicleEvent(&v);
  }

  std::unique_ptr<TestPreferences> prefs;
  InGameLogManager* log = nullptr;
  DialogManager* dialogs = nullptr;
  QwestTimerManager* timer = nullptr;
  QwestCompletePanel* panel = nullptr;
  PointSoundManager* sounds = nullptr;
  BackgroundMusic* music = nullptr;
  Player* player = nullptr;
  SceneObject* sensor = nullptr;
  PlayerInteractionsManager* interactions = nullptr;
  SceneObject* eventsObject = nullptr;
  GameEventManager* events = nullptr;
};

}  // namespace bay
