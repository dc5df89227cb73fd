#pragma once
/// One-time tutorial hints over the HUD. Each training points at one HUD element: a dark overlay comes up, a pointer
/// frame is fitted over the element, a description and a continue hint are written, and the training waits for a
/// tap (a static hint, which holds the game paused) or for the player to use the named controls (an input
/// training, while the game runs on). The manager queues them, keeps a pause between them and stores the names of
/// completed ones, so each is shown once; a stored flag turns them all off. A hint starts only once nothing else is
/// shown: while a panel lies over play, the next hint waits for it to close. A press of the control a static hint
/// points at, by finger or by its key, counts as the tap that ends it and goes on to the control; pressed while its
/// hint still waits to come, it shows the player has found the control, and that hint is done without showing.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/pointer.h"

namespace bay {

class Image;
class RectTransform;
class Text;
class Toggle;

/// A static hint: shown with the game paused, ended by a tap on the overlay. Its object is inactive while it is
/// not shown.
class TrainingBase : public Component {
 public:
  std::string TrainingName;          ///< Stored when completed; two trainings of one name count as one.
  Ref<RectTransform> ObjectForActive;  ///< The HUD element pointed at.
  std::string ObjectDescription;  ///< Names the on-screen control, for a player on a touch screen.
  /// Said instead while the player plays by keys, naming the key as well; empty says `ObjectDescription` then too.
  std::string KeysDescription;
  float AdditionalPointerScalling = 0;  ///< The pointer frame is the element's size times (1 + this).
  bool timeWasFreezed = false;          ///< This training holds the game paused.

  virtual ~TrainingBase() = default;
  /// How the player goes on, for the scheme he plays by.
  virtual std::string GetContinueMessage() const;
  /// The description for the control scheme the player plays by.
  const std::string& Description() const;
  virtual void StartTraining();
  virtual void EndTraining();
  virtual void ClickOnPanel() { EndTraining(); }
  /// A press of the control pointed at teaches what this hint says.
  virtual bool PassedByItsControl() const { return true; }
};

/// A hint that lives outside the manager's lists and is watched on request (`InitOffSceneTraining`).
class TrainingOffSceneObject : public TrainingBase {};

/// Passes once the player has used every listed axis or button for its hold time; the game keeps running.
class TrainingInput : public TrainingBase {
 public:
  struct TestAxis {
    std::string AxisName;
    float HoldTime = 2;
    bool CanBeNegative = false;  ///< Counts the axis's absolute value; else only positive values.
    bool IsButton = false;       ///< Tests a held button instead of an axis.
    std::string OrAxisName;      ///< A second axis whose use counts for this test too; empty for none.
    float CurrentHoldTime = 0;
    bool TestComplete = false;
  };
  std::vector<TestAxis> TestableAxis;

  std::string GetContinueMessage() const override { return "Try it yourself to continue"; }
  void StartTraining() override {}
  void EndTraining() override;
  void ClickOnPanel() override {}
  bool PassedByItsControl() const override { return false; }  ///< It asks for a use of some length.
  void OnFrame();
  static bool CheckUsedAxis(std::string_view axisName, bool canBeNegative, bool isButton);
};

/// Put by the manager on a watched element: reports each activation of its object, its destruction, and presses of
/// it when it is a control. It hears the press, not the click, so that a hint holding the game lets go before the
/// control acts: a control that pauses the game itself then keeps it paused.
class TrainingObjectTracker : public Component, public PointerHandler {
 public:
  void OnEnable() { TrackedObjectActivate(); }
  void OnDestroy();
  void TrackedObjectActivate();
  /// Presses only, and only on a control that takes them now, so that it never takes a press from what lies under it.
  uint32_t PointerEvents() const override;
  void OnPointerDown(PointerEvent& e) override;
};

/// The settings switch "trainings on": shows the negation of the stored skip flag. Turning it on brings every
/// training back; set from code it stays quiet, so opening the settings never clears the completed trainings.
class TrainingToggle : public Component {
 public:
  Ref<bay::Toggle> toggle;  ///< Taken from its own object when unset.

  void OnEnable();
  void ToggleAction(bool isChecked);
};

/// On a training's own object: while that training shows, its text box and the controls beneath it stand elsewhere,
/// for a hint about something in the street that stands where they usually do.
class TrainingBoxPlacement : public Component {
 public:
  /// Where one element stands meanwhile: anchored at a point of its parent, at an offset from it.
  struct Place {
    Ref<RectTransform> target;
    Vec2 anchor{0.5f};  ///< Both anchors, as fractions of the parent's rectangle.
    Vec2 position{0};   ///< Anchored position (layout units).
    Vec2 size{0};       ///< Zero keeps its size (layout units).
  };
  std::vector<Place> Places;

  void OnEnable();
  void OnDisable();

 private:
  struct Kept {
    Vec2 anchorMin, anchorMax, position, size;
  };
  std::vector<Kept> kept;  ///< What each stood at before, while placed.
};

class TrainingManager : public Component {
 public:
  static constexpr std::string_view CompletedTrainingsArrayName = "CompletedTrainingsArray";
  static TrainingManager* Instance() { return instance.Get(); }
  static int CompleteTrainingsCount() { return static_cast<int>(completedTrainings.size()); }
  static void ClearCompletedTrainingsInfo();
  static inline Event<int> SkipTrainingEvent;

  std::vector<Ref<TrainingBase>> StartTrainings;     ///< Queued after the start delay, in order, and watched.
  std::vector<Ref<TrainingBase>> OnActiveTrainings;  ///< Queued when their element becomes active.
  float TimeToStartTrainings = 2;                    ///< Game seconds before the start trainings queue.
  float TimeBetweenTrainings = 3;                    ///< Real seconds from one training's end to the next start.
  Ref<SceneObject> TrainingPanel;
  Ref<Text> MessageText;
  Ref<Text> ToContinueMessageText;
  std::vector<Ref<RectTransform>> Pointers;
  Ref<RectTransform> EmptyHelper;
  /// Screens over play that leave the game's keys to it (the pause card), behind which hints wait or step aside.
  std::vector<Ref<SceneObject>> WaitBehindScreens;

  void OnCreate();
  void OnStart();
  void OnFrame();
  void OnDestroy();

  void ClearLocalCompletedTrainingsInfo() { completedTrainings.clear(); }
  void InitOffSceneTraining(TrainingBase& training);
  void AddTrainingInQueue(TrainingBase& training);
  void WatchedAtObject(SceneObject& obj, TrainingBase& training);
  void TrackedObjectActivated(TrainingObjectTracker& tracker);
  void TrackedObjectDestroyed(TrainingObjectTracker& tracker);
  /// A watched control was pressed, by its key shortcut or by a pointer.
  void TrackedControlPressed(TrainingObjectTracker& tracker, bool byKey);
  void StartTraining(TrainingBase& training);
  void ConfigureHelper(RectTransform& element);
  void TrainingEnd();
  void ClickOnBlockerPanel();
  /// A tap or key on the overlay whose press began in the frame `pressFrame`: it ends the hint only when the hint
  /// was on screen before the press was made, so a tap meant for what was there before (a dialog's last line) does
  /// not end a hint unread.
  void ClickOnBlockerPanel(int64_t pressFrame);
  void SkipTraining();
  void CompleteThisTraining();
  void SetTrainingStatus(bool activate) { trainingSkipped = !activate; }

  TrainingBase* CurrentTraining() const { return currentTraining.Get(); }
  /// The current training is kept but out of view, under a panel that came up over play while it showed.
  bool SteppedAside() const { return steppedAside; }
  bool Skipped() const { return trainingSkipped; }
  static bool IsCompleted(std::string_view name);
  /// True while a panel that appears over play (one that holds the game's keys) shows and `training` points
  /// at something outside it, while the canvas of what it points at is switched off (under a dialog), or while
  /// one of `WaitBehindScreens` shows.
  static bool PanelShownOver(const TrainingBase& training);

 private:
  Routine QueueStartTrainings();
  /// Its element shows and its name is not completed yet.
  static bool CanStart(const TrainingBase& training);
  /// Hides the overlay of the current training while a panel lies over play, and shows it again once it is gone.
  void StepAsideUnderPanels(TrainingBase& training);
  void RemoveFromQueue(const TrainingBase* training);
  bool Queued(const TrainingBase& training) const;
  /// Stores the name among the completed ones, in the profile and in memory.
  static void MarkCompleted(const std::string& name);

  static inline Ref<TrainingManager> instance;
  static inline std::vector<std::string> completedTrainings;
  std::vector<Ref<TrainingBase>> trainingsQueue;
  std::map<const SceneObject*, Ref<TrainingBase>> trackedObjects;
  Ref<TrainingBase> currentTraining;
  Ref<Image> pointerImage;
  double lastTrainingEndTime = -1;  ///< Real seconds; below 0 while no stamp was taken.
  int64_t shownFrame = 0;           ///< The frame in which the current training came up.
  bool steppedAside = false;
  bool trainingSkipped = false;
};

}  // namespace bay
