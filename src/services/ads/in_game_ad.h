#pragma once
/// The timed ad break of the gameplay scene: after `Inter_timer_ad` seconds of play the game freezes, a loading
/// panel shows for 1.2 s of real time, then the break panel with an MREC; its button resumes play through the
/// placement interstitial and starts the next interval. A run without interstitials has no breaks. Also switches
/// the scene's in-world ad boards on.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bay {

class SceneObject;
class Text;

class InGameAd : public Component {
 public:
  static constexpr float kLoadingSeconds = 1.2f;  ///< Real time (s).
  static constexpr float kCountStepSeconds = 0.5f;
  static constexpr float kCountEndSeconds = 0.1f;
  static constexpr const char* kMrecPlacement = "mrec_adBreak";
  static constexpr const char* kPlacement = "Inter_timer_ad";

  Ref<SceneObject> adCounter;
  Ref<Text> numbering;  ///< The countdown digit.
  std::vector<Ref<SceneObject>> Im_all;
  Ref<SceneObject> adLoadingPanel;
  Ref<SceneObject> adBreakPanel;
  /// A break that is due waits while this says so (another card over play, which it would come up on).
  std::function<bool()> holdBack;

  static InGameAd* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();
  void OnStart();
  void CheckScenerio();
  void ActiveAdBreakPanel();
  void ShowTimerInterstitial();
  void StartAdCounter();
  void SetAllImmersive(bool value);
  void CheckImmersiveRemoteConfig() {}
  bool BreakShowing() const;
  /// Whether the registered break has its loading cover or its card up.
  static bool AnyBreakUp();
  bool Waiting() const { return scenario.IsRunning(); }
  /// Seconds of play until the break comes due (0 once due, while its loading panel shows); negative when none is
  /// counting down.
  float SecondsToBreak() const;

 private:
  static Routine Scenerio(InGameAd* self, int time);
  static Routine AdCounterCoro(InGameAd* self);
  void SetCount(const char* digit);
  RoutineHandle scenario;
  double dueAt = 0;  ///< Game time (s) the running interval ends.
  bool registered = false;
  static inline Ref<InGameAd> instance;
};

}  // namespace bay
