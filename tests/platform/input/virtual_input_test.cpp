#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bay
