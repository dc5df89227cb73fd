// The settings switch of the tutorial hints: it shows the stored flag without acting on it, and turning the hints
// on clears both the stored and the in-memory completed lists.

#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "missions/training/training_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/toggle.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

// Each test builds its own switch through Switch(), after it has set up the stored state the
// switch is to meet.
class TrainingSwitch : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    // Clears the preferences so that no skip flag or completed name stored earlier reaches the
    // test.
    Preferences::DeleteAll();
  }
  Toggle& Switch() {
    SceneObject& o = SceneObject::Create("TrainingsToggle");
    // Inactive while it is put together, so the first showing happens only when the test activates
    // the object, with the listener already connected.
    o.SetActive(false);
    Toggle& t = o.Add<Toggle>();
    TrainingToggle& trainings = o.Add<TrainingToggle>();
    action = &trainings;
    t.onValueChanged.Add(nullptr, 0, [&trainings](bool on) { trainings.ToggleAction(on); });
    return t;
  }
  TrainingToggle* action = nullptr;
};

TEST_F(TrainingSwitch, ShowingTheSettingChangesNothingAndTurningItOnBringsEveryHintBack) {
  // The flag and the name are stored before the manager is created, because it is expected to be
  // skipped from the start.
  BaseProfile::SetSkipTraining(true);
  BaseProfile::StoreLastElementOfArray<std::string>("MoveTraining", TrainingManager::CompletedTrainingsArrayName);
  TrainingManager& manager = SceneObject::Create("Trainings").Add<TrainingManager>();
  ASSERT_TRUE(manager.Skipped());
  ASSERT_TRUE(TrainingManager::IsCompleted("MoveTraining"));

  Toggle& toggle = Switch();
  // The switch reads as "hints on", the inverse of the stored flag: skip true shows as off.
  toggle.Owner().SetActive(true);
  EXPECT_FALSE(toggle.IsOn()) << "off while the hints are skipped";
  EXPECT_TRUE(BaseProfile::SkipTraining()) << "showing the switch stores nothing";
  EXPECT_TRUE(TrainingManager::IsCompleted("MoveTraining")) << "nor clears the completed hints";

  // Changing the value runs the listener added in Switch(), which hands true to ToggleAction.
  toggle.SetIsOn(true);
  EXPECT_FALSE(BaseProfile::SkipTraining());
  EXPECT_FALSE(manager.Skipped());
  EXPECT_EQ(TrainingManager::CompleteTrainingsCount(), 0);
  auto stored = BaseProfile::ResolveArray<std::string>(TrainingManager::CompletedTrainingsArrayName);
  EXPECT_TRUE(!stored || stored->empty()) << "the stored names are gone too";

  toggle.SetIsOn(false);
  EXPECT_TRUE(BaseProfile::SkipTraining());
  EXPECT_TRUE(manager.Skipped());
  toggle.Owner().SetActive(false);
  toggle.Owner().SetActive(true);
  EXPECT_FALSE(toggle.IsOn()) << "shown again from the stored flag";
}

}  // namespace
}  // namespace bay
