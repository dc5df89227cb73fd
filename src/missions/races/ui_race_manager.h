#pragma once
/// The race part of the gameplay HUD: the start countdown, the player's place and lap while racing, and the result
/// table at the finish, completed with the racers that had not finished.

#include <map>
#include <memory>
#include <string>

#include "missions/races/race_utils.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace bay {

class Animator;
class AudioClip;
class AudioSource;
class ResultTableInfoPanel;
class Text;
struct AudioClipData;
struct ClipData;
struct Racer;

/// On the countdown graphic: the countdown clip's events set its text and play its sounds.
class Countdown : public Component {
 public:
  Ref<AudioSource> aSource;
  Ref<Text> textSource;

  void SetAudio(const std::shared_ptr<const AudioClipData>& clip);
  void SetText(const std::string& text);

 private:
  std::map<const AudioClipData*, std::shared_ptr<AudioClip>> clips;  ///< Made once per sound.
};

class UiRaceManager : public Component {
 public:
  static constexpr const char* kStartCountdownParameter = "StartCountdown";

  RaceState raceState = RaceState::BeforeStart;
  Ref<Text> racePositionView;
  Ref<Text> lapNumberView;
  Ref<ResultTableInfoPanel> resultTableInfoPanelView;
  Ref<Animator> countdown;
  std::shared_ptr<const ClipData> animationCountdown;

  /// Throws "UiRaceManager is not initialized" when none has registered.
  static UiRaceManager& Instance();
  static bool Exists() { return static_cast<bool>(instance); }

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnFrame();

  void OnRaceStateChanged(RaceState state);
  void AddItemToResultTable(Racer& racer, bool isPlayer);
  const std::shared_ptr<const ClipData>& GetAnimationCountdown() const { return animationCountdown; }
  /// The countdown's length: the clip's, or none without a clip.
  float CountdownLength() const;

 private:
  void ShowRaceTexts(bool show);
  void ShowResultTable(bool show);
  void CompleteResultTable();
  Routine CountdownRoutine();
  void StopCountdown();

  RoutineHandle countdownRoutine;
  bool listening = false;
  static inline Ref<UiRaceManager> instance;
};

}  // namespace bay
