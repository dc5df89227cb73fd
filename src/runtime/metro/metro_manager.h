#pragma once
/// Metro fast travel: stations in the city, the scene's manager (current and destination station, the ride, the
/// get-in button) and the map panel with the destination's pulsing mark.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class Image;
class MetroPanel;
class Rigidbody;
class SlowUpdateProc;

/// One station. Its cutscenes are the scene's: without one, a cutscene completes at once.
class Metro : public Component {
 public:
  using Cutscene = std::function<void(std::function<void()> onComplete, std::function<void()> onCutShort)>;

  Ref<SceneObject> EnterPoint;  ///< Where the player comes out.
  Cutscene MainEnterCutsceneManager, MainExitCutsceneManager;
  Ref<SceneObject> MetroMark;  ///< The station's mark on the map.
  Vec3 DeathBoxCenter{0}, DeathBoxHalfSize{2};
  std::vector<Ref<Rigidbody>> m_ObstructiveRigids;

  void OnStart();
  void EnterInMetro(std::function<void()> onComplete);
  void ExitFromMetro();
  void ExitMetroCallback();
  /// Removes the drivable vehicles whose bodies overlap the station's box; other bodies stay.
  void RemoveObstructive();
};

class MetroManager : public Component {
 public:
  static constexpr int MaxCopStarsToLostAttention = 2;
  static constexpr float DistanceToDisableButton = 7;
  static constexpr float SlowUpdateProcTime = 2;
  static constexpr float kStationReach = 4;  ///< On foot this close, a station becomes current.

  bool InMetro = false;
  Ref<Metro> CurrentMetro;
  Ref<MetroPanel> Panel;
  std::vector<Ref<Metro>> Metros;
  Ref<Metro> TerminusMetro;
  Ref<SceneObject> player;
  Ref<SceneObject> getInButton;

  /// Throws "Metro Manager not find" without one.
  static MetroManager& Instance();
  static bool InstanceExists() { return bool(instance); }

  void OnCreate();
  void OnDestroy();
  void OnStart();
  void OnPhysicsStep();

  void RegisterMetro(Metro& metro);
  /// Takes the current station's way down; nothing during a ride or for a player in a vehicle.
  void GetInMetro();
  void SetTerminus(Metro* metro);
  void TakeTheSubway();
  void ExitMetro();
  /// A tap on a station's map mark: the first selects it, a second rides there.
  void StationTapped(Metro& metro);
  /// One or two stars: the police lose interest (two raises of 2).
  static void DropPoliceAttention();

 private:
  void CheckButtonDistance();
  static bool InAVehicle();
  std::shared_ptr<SlowUpdateProc> slowUpdate;
  static inline Ref<MetroManager> instance;
};

/// The metro map: opens with the game paused, tints the marks and pulses the destination's.
class MetroPanel : public Component {
 public:
  struct AnimationSetup {
    float Scale = 2;
    Vec4 StartColor{1, 1, 1, 1};
    Vec4 EndColor{0.35f, 0.8f, 0.45f, 1};  ///< The chosen station's green.
    float timePerFrame = 2;
  };
  // As the stations' marks on the map show them: the current one yellow, the chosen one green.
  static constexpr Vec4 kCurrentTint{1, 0.82f, 0.2f, 1};
  static constexpr Vec4 kSelectedTint{0.35f, 0.8f, 0.45f, 1};
  static constexpr Vec4 kIdleTint{1, 1, 1, 1};

  float NormalScale = 1;
  AnimationSetup AnimationSettings;
  Ref<SceneObject> MetroPaneleAnimator;  ///< The panel's content.

  static MetroPanel* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnEnable();
  void OnDisable();
  void OnFrame();

  void Open();
  void CheckSelected();
  void AnimateMetro();
  bool Shows() const;

 private:
  Ref<Metro> animatedMetro;
  float timer = 0;
  bool paused = false;
  static inline Ref<MetroPanel> instance;
};

}  // namespace bay
