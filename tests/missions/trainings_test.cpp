// The tutorial hints' queue: the start hints come in order after the start delay, a static hint holds the game
// until a tap and an input hint until its controls are used, the next one waits the real pause between them, and
// what cannot start (an element gone or hidden, a name already done) leaves the queue without showing.

#include <gtest/gtest.h>

#include <memory>

#include "../runtime/runtime_fixture.h"
#include "../runtime/test_preferences.h"
#include "missions/training/training_manager.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {
namespace {

constexpr float kStartDelay = 1;  ///< Game seconds before the start hints queue.
constexpr float kBetween = 3;     ///< Real seconds between two hints.

class Trainings : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    TrainingManager::ClearCompletedTrainingsInfo();
    SceneObject& canvas = SceneObject::Create("TrainingCanvas");
    overlay = &SceneObject::Create("TrainingPanel", &canvas);
    overlay->SetActive(false);
    message = &SceneObject::Create("Message", &canvas).Add<Text>();
    hint = &SceneObject::Create("Continue", &canvas).Add<Text>();
    // Built inactive, as in the scene, so its lists are in place when it wakes.
    canvas.SetActive(false);
    manager = &canvas.Add<TrainingManager>();
    manager->TrainingPanel = *overlay;
    manager->MessageText = *message;
    manager->ToContinueMessageText = *hint;
    manager->TimeToStartTrainings = kStartDelay;
    manager->TimeBetweenTrainings = kBetween;
    managerObject = &canvas;
  }
  /// A HUD element to point at, shown.
  SceneObject& Element(const char* name) {
    SceneObject& o = SceneObject::Create(name);
    o.Add<RectTransform>();
    return o;
  }
  template <class T>
  T& Training(const char* name, SceneObject& element) {
    SceneObject& o = SceneObject::Create(std::string(name) + "Object");
    o.SetActive(false);
    T& t = o.Add<T>();
    t.TrainingName = name;
    t.ObjectForActive = element.Get<RectTransform>();
    t.ObjectDescription = std::string("About ") + name;
    return t;
  }
  void Start() { managerObject->SetActive(true); }
  std::string Current() const {
    TrainingBase* t = manager->CurrentTraining();
    return t ? t->TrainingName : "";
  }
  /// Frames of the fixed delta until `seconds` of real time have passed.
  void Run(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta() + 0.5f)); }

  TrainingManager* manager = nullptr;
  SceneObject* managerObject = nullptr;
  SceneObject* overlay = nullptr;
  Text* message = nullptr;
  Text* hint = nullptr;
};

TEST_F(Trainings, StartHintsComeInOrderAStaticOneHoldsTheGameAndTheNextWaitsTheRealPause) {
  SceneObject& map = Element("MiniMap");
  SceneObject& stick = Element("Stick");
  auto& jobs = Training<TrainingBase>("JobsHint", map);
  auto& walk = Training<TrainingInput>("WalkHint", stick);
  walk.TestableAxis = {{.AxisName = "Vertical", .HoldTime = 2}};
  manager->StartTrainings = {Ref<TrainingBase>(&jobs), Ref<TrainingBase>(&walk)};
  Start();

  Run(kStartDelay - 0.2f);
  EXPECT_EQ(Current(), "") << "nothing before the start delay";
  Run(0.4f);
  ASSERT_EQ(Current(), "JobsHint");
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_TRUE(jobs.Owner().ActiveSelf());
  EXPECT_EQ(message->text, "About JobsHint");
  EXPECT_EQ(hint->text, "Click or press Space to continue.") << "worded for the keys the test plays by";
  EXPECT_TRUE(GameplayUtils::OnPause()) << "a static hint holds the game";

  manager->ClickOnBlockerPanel();
  EXPECT_EQ(Current(), "");
  EXPECT_FALSE(GameplayUtils::OnPause());
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_FALSE(jobs.Owner().ActiveSelf());
  EXPECT_TRUE(TrainingManager::IsCompleted("JobsHint"));
  auto stored = BaseProfile::ResolveArray<std::string>(TrainingManager::CompletedTrainingsArrayName);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, std::vector<std::string>{"JobsHint"});

  Run(kBetween - 0.2f);
  EXPECT_EQ(Current(), "") << "the pause between hints is kept";
  Run(0.4f);
  ASSERT_EQ(Current(), "WalkHint");
  EXPECT_EQ(hint->text, "Try it yourself to continue");
  EXPECT_FALSE(GameplayUtils::OnPause()) << "an input hint lets the game run";
  manager->ClickOnBlockerPanel();
  EXPECT_EQ(Current(), "WalkHint") << "a tap does not pass an input hint";
  Run(3);
  EXPECT_EQ(Current(), "WalkHint") << "it waits for its control to be used";
}

TEST_F(Trainings, WhatCannotStartLeavesTheQueueAndAHintOverAPauseLeavesThePauseOn) {
  SceneObject& gone = Element("Gone");
  SceneObject& hidden = Element("Hidden");
  SceneObject& shown = Element("Shown");
  auto& first = Training<TrainingBase>("TwinHint", shown);
  auto& lost = Training<TrainingBase>("LostHint", gone);
  auto& unseen = Training<TrainingBase>("UnseenHint", hidden);
  auto& twin = Training<TrainingBase>("TwinHint", shown);
  auto& empty = Training<TrainingInput>("EmptyInputHint", shown);
  auto& later = Training<TrainingBase>("LaterHint", shown);
  manager->StartTrainings = {Ref<TrainingBase>(&first), Ref<TrainingBase>(&lost), Ref<TrainingBase>(&unseen),
                             Ref<TrainingBase>(&twin),  Ref<TrainingBase>(&empty), Ref<TrainingBase>(&later)};
  Start();
  Run(kStartDelay + 0.2f);
  ASSERT_EQ(Current(), "TwinHint");
  // Behind it in the queue, one element goes for good and another hides.
  SceneObject::Destroy(gone);
  hidden.SetActive(false);
  Steps(1);
  manager->ClickOnBlockerPanel();
  ASSERT_FALSE(GameplayUtils::OnPause());

  // Something else pauses the game; the real pause between hints runs on all the same.
  GameplayUtils::PauseGame();
  Run(kBetween + 0.2f);
  EXPECT_EQ(Current(), "") << "the gone, the hidden and the done twin are passed over; an input hint with nothing "
                              "to try ends at once";
  EXPECT_TRUE(TrainingManager::IsCompleted("EmptyInputHint"));
  Run(kBetween);
  ASSERT_EQ(Current(), "LaterHint");
  manager->ClickOnBlockerPanel();
  EXPECT_TRUE(GameplayUtils::OnPause()) << "a hint that found the game paused leaves it paused";
  GameplayUtils::ResumeGame();
  EXPECT_EQ(TrainingManager::CompleteTrainingsCount(), 3);

  // A start hint is watched too: the hidden element's return brings its hint, after the pause.
  hidden.SetActive(true);
  Run(kBetween - 0.2f);
  EXPECT_EQ(Current(), "");
  Run(0.4f);
  EXPECT_EQ(Current(), "UnseenHint");
  manager->ClickOnBlockerPanel();
}

}  // namespace
}  // namespace bay
