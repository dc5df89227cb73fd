#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"

namespace bay {
namespace {

TEST(VirtualInputTest, AxesKeepTheFirstRegistrationAndUnknownNamesReadZero) {
  VirtualInput::Clear();
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Radio"), 0);
  ASSERT_TRUE(VirtualInput::RegisterAxis("Horizontal"));
  VirtualInput::SetAxis("Horizontal", 0.5f);
  std::string seen;
  int h = Log::AddListener([&](LogLevel, std::string_view m) { seen = std::string(m); });
  Log::SetEcho(false);
  EXPECT_FALSE(VirtualInput::RegisterAxis("Horizontal"));
  Log::SetEcho(true);
  Log::RemoveListener(h);
  EXPECT_EQ(seen, "There is already a virtual axis named Horizontal registered.");
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
  VirtualInput::SetAxis("horizontal", 1);  // names are case-sensitive
  EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
}

TEST(VirtualInputTest, ButtonEdgesHoldForTheFrameTheyHappenIn) {
  VirtualInput::Clear();
  Time::Reset();
  Time::BeginFrame(0.016f);
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));  // an unknown button registers on first use
  EXPECT_TRUE(VirtualInput::ButtonExists("Jump"));
  VirtualInput::PressButton("Jump");
  EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
  Time::BeginFixedStep();
  Time::EndFixedStep();
  Time::BeginFrame(0.016f);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  VirtualInput::ReleaseButton("Jump");
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

// Two sources hold one button (the mouse's aim and the fire key that also aims): it is up only once both let go,
// and a source that presses twice, or lets go of what it never held, counts once or not at all.
TEST(VirtualInputTest, AButtonHeldByTwoSourcesStaysDownUntilBothLetGo) {
  VirtualInput::Clear();
  Time::Reset();
  Time::BeginFrame(0.016f);
  int mouse = 0, key = 0;
  VirtualInput::PressButton("Aim", &mouse);
  VirtualInput::PressButton("Aim", &mouse);
  Time::BeginFixedStep();
  Time::EndFixedStep();
  Time::BeginFrame(0.016f);
  VirtualInput::PressButton("Aim", &key);
  EXPECT_FALSE(VirtualInput::GetButtonDown("Aim")) << "already down: no second edge";
  Time::BeginFixedStep();
  Time::EndFixedStep();
  Time::BeginFrame(0.016f);
  VirtualInput::ReleaseButton("Aim", &key);
  VirtualInput::ReleaseButton("Aim");  // a source that never held it
  EXPECT_TRUE(VirtualInput::GetButton("Aim")) << "the mouse still holds it";
  EXPECT_FALSE(VirtualInput::GetButtonUp("Aim"));
  VirtualInput::ReleaseButton("Aim", &mouse);
  EXPECT_FALSE(VirtualInput::GetButton("Aim")) << "one release undoes a source's two presses";
  EXPECT_TRUE(VirtualInput::GetButtonUp("Aim"));
}

TEST(VirtualInputTest, ATapLetGoBeforeAnyPhysicsStepStaysHeldUntilOneHasSeenIt) {
  VirtualInput::Clear();
  Time::Reset();
  Time::BeginFrame(0.016f);  // a frame without a physics step
  VirtualInput::PressButton("Fly");
  Time::BeginFrame(0.016f);
  VirtualInput::ReleaseButton("Fly");
  EXPECT_TRUE(VirtualInput::GetButton("Fly")) << "no step has read it yet";
  EXPECT_FALSE(VirtualInput::GetButtonUp("Fly"));
  Time::BeginFixedStep();
  EXPECT_TRUE(VirtualInput::GetButton("Fly")) << "the step sees the tap";
  Time::EndFixedStep();
  EXPECT_FALSE(VirtualInput::GetButton("Fly")) << "and after it the button is up";
  EXPECT_TRUE(VirtualInput::GetButtonUp("Fly"));
  // Pressed again before the release lands, it simply stays down.
  VirtualInput::PressButton("Fly");
  VirtualInput::ReleaseButton("Fly");
  VirtualInput::PressButton("Fly");
  Time::BeginFixedStep();
  Time::EndFixedStep();
  EXPECT_TRUE(VirtualInput::GetButton("Fly"));

  // With time stopped no step will come, so the release is at once.
  Time::SetScale(0);
  VirtualInput::PressButton("Pause");
  VirtualInput::ReleaseButton("Pause");
  EXPECT_FALSE(VirtualInput::GetButton("Pause"));
  Time::SetScale(1);
}

// Gameplay reads edges in physics steps, and at 60 frames a second over 30 steps every other frame runs none: a
// press in such a frame must still be seen going down, by one step only.
TEST(VirtualInputTest, APhysicsStepSeesAnEdgeThatCameInAFrameWithoutOne) {
  VirtualInput::Clear();
  Time::Reset();
  auto step = [](const std::function<void()>& read) {
    Time::BeginFixedStep();
    read();
    Time::EndFixedStep();
  };
  Time::BeginFrame(0.016f);
  VirtualInput::PressButton("ShootRope");  // this frame runs no step
  EXPECT_TRUE(VirtualInput::GetButtonDown("ShootRope")) << "read in the frame, it is this frame's";
  Time::BeginFrame(0.016f);
  EXPECT_FALSE(VirtualInput::GetButtonDown("ShootRope"));
  int downs = 0;
  for (int i = 0; i < 2; ++i) step([&] { downs += VirtualInput::GetButtonDown("ShootRope"); });
  EXPECT_EQ(downs, 1) << "the first step after the press sees it go down, the next does not";

  // Released in a frame without a step, the next step sees it go up, once.
  Time::BeginFrame(0.016f);
  VirtualInput::ReleaseButton("ShootRope");
  Time::BeginFrame(0.016f);
  int ups = 0;
  for (int i = 0; i < 2; ++i) step([&] { ups += VirtualInput::GetButtonUp("ShootRope"); });
  EXPECT_EQ(ups, 1);

  // A press made inside a step is that step's, as a tap landing early in the step would be.
  step([] {
    VirtualInput::PressButton("Reset");
    EXPECT_TRUE(VirtualInput::GetButtonDown("Reset"));
  });
  step([] { EXPECT_FALSE(VirtualInput::GetButtonDown("Reset")); });

  // A tap made and let go while time stands still is gone: no step after the pause fires it.
  Time::SetScale(0);
  VirtualInput::PressButton("Jump");
  VirtualInput::ReleaseButton("Jump");
  Time::SetScale(1);
  step([] { EXPECT_FALSE(VirtualInput::GetButtonDown("Jump")); });
}

}  // namespace
}  // namespace bay
