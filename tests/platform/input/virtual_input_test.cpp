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
  Time::BeginFrame(0.016f);
  EXPECT_TRUE(VirtualInput::GetButton("Jump"));
  EXPECT_FALSE(VirtualInput::GetButtonDown("Jump"));
  VirtualInput::ReleaseButton("Jump");
  EXPECT_TRUE(VirtualInput::GetButtonUp("Jump"));
  EXPECT_FALSE(VirtualInput::GetButton("Jump"));
}

}  // namespace
}  // namespace bay
