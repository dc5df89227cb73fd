#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "../platform/ui/ui_fixture.h"
#include "camera_input/config/config.h"
#include "camera_input/touch/mobile_controls.h"
#include "camera_input/utils/io.h"
#include "camera_input/utils/text_faults.h"
#include "platform/core/log.h"

namespace bay {
namespace {

/// The touch layer on its own object, over a 1920 x 1080 screen; fingers come from the host's input.
class TouchLayer : public testing::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    layer = &SceneObject::Create("MobileControls").Add<MobileControls>();
  }
  MobileControls* layer = nullptr;
};

TEST_F(TouchLayer, ButtonDragInvalidationNeedsMoreThanSqrtTenPixels) {
  auto& b = layer->CreateButton("Jump");
  b.Position = {0, 0};
  b.Size = {0.5f, 0.5f};  // the top-left quarter (layout rows count from the top)
  b.InvalidateOnDrag = true;
  struct Case {
    float slide;
    bool held;
  } cases[] = {{3, true}, {4, false}};
  for (const Case& c : cases) {
    Vec2 at{200, 900};
    Finger(1, InputEvent::Kind::FingerDown, at);
    Frame();
    EXPECT_TRUE(layer->GetButtonDown("Jump"));
    Finger(1, InputEvent::Kind::FingerMove, at + Vec2(c.slide, 0));
    Frame(2);
    EXPECT_EQ(layer->GetButton("Jump"), c.held) << c.slide;
    Finger(1, InputEvent::Kind::FingerUp, at + Vec2(c.slide, 0));
    Frame();
    EXPECT_EQ(layer->GetButtonUp("Jump"), c.held) << c.slide;
    EXPECT_FALSE(layer->GetButton("Jump"));
    Frame(2);
  }
}

TEST_F(TouchLayer, PinchTwistAndPanReadAsTheyShould) {
  auto& zoom = layer->CreateZoom("Zoom");
  auto& rot = layer->CreateRotation("Rotate");
  for (touch::BaseControl* c : std::initializer_list<touch::BaseControl*>{&zoom, &rot}) c->Size = {1, 1};
  Finger(1, InputEvent::Kind::FingerDown, {800, 500});
  Finger(2, InputEvent::Kind::FingerDown, {1000, 500});
  Frame(2);
  // Apart by 100 px within one frame: the smoothed distance moves a sixth of the way; spreading reads negative.
  Finger(2, InputEvent::Kind::FingerMove, {1100, 500});
  Frame();
  EXPECT_NEAR(zoom.ZoomDelta, -100.0f / 6 * 0.01f, 1e-3f);
  EXPECT_LT(layer->GetZoom("Zoom"), 0);
  // Twisting across the half turn reads as the small step it is, not a full turn.
  Finger(1, InputEvent::Kind::FingerMove, {1000, 499});
  Finger(2, InputEvent::Kind::FingerMove, {800, 501});
  Frame();
  Finger(1, InputEvent::Kind::FingerMove, {1000, 501});
  Finger(2, InputEvent::Kind::FingerMove, {800, 499});
  Frame();
  EXPECT_LT(std::fabs(layer->GetRotation("Rotate")), 1.0f);
  Finger(1, InputEvent::Kind::FingerUp, {1000, 501});
  Finger(2, InputEvent::Kind::FingerUp, {800, 499});
  Frame(3);
  EXPECT_FALSE(zoom.Active);

  auto& pan = layer->CreatePan("Pan");
  pan.Size = {1, 1};
  Finger(3, InputEvent::Kind::FingerDown, {500, 500});
  Frame();
  for (int i = 1; i <= 4; ++i) {
    Finger(3, InputEvent::Kind::FingerMove, {500 + 10.0f * i, 500});
    Frame();
    Vec2 p = layer->GetPan("Pan");
    if (i < 4)
      EXPECT_EQ(p, Vec2(0)) << "operating frame " << i;
    else
      EXPECT_EQ(p, Vec2(540, 500));
  }
  Finger(3, InputEvent::Kind::FingerUp, {540, 500});
  Frame(2);
}

// A thumb on each side at once: the left one holds the stick, the right one drags the camera panel. Both read
// together, and lifting either leaves the other's control following its own finger, also once a new finger lands
// in the place the lifted one had.
TEST_F(TouchLayer, AStickAndACameraPanelFollowATwoThumbGrip) {
  using K = InputEvent::Kind;
  layer->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  layer->CreateMasterControl("Mouse X", "Mouse Y", ControlType::CameraPanel, ControlSide::Right);
  // A finger put down and slid straight up by the stick's whole reach (its circle's radius less its hit's).
  auto pushUp = [&](int finger, Vec2 at) {
    Finger(finger, K::FingerDown, at);
    Frame();
    Finger(finger, K::FingerMove, at + Vec2(0, 64));
    Frame();
  };
  Vec2 look{1500, 500};
  auto drag = [&] {
    look.x += 20;
    Finger(2, K::FingerMove, look);
    Frame();
  };
  pushUp(1, {300, 300});
  ASSERT_FLOAT_EQ(layer->GetAxis("Vertical"), 1);
  Finger(2, K::FingerDown, look);
  Frame();
  for (int i = 0; i < 3; ++i) {
    drag();
    EXPECT_GT(layer->GetAxis("Mouse X"), 0) << "the panel follows the right thumb";
    EXPECT_FLOAT_EQ(layer->GetAxis("Vertical"), 1) << "while the stick stays held";
  }
  Finger(1, K::FingerUp, {300, 364});
  Frame(2);
  EXPECT_EQ(layer->GetAxis("Vertical"), 0) << "the lifted stick lets go";
  drag();
  EXPECT_GT(layer->GetAxis("Mouse X"), 0) << "the panel goes on following the right thumb";
  pushUp(3, {320, 300});
  drag();
  EXPECT_FLOAT_EQ(layer->GetAxis("Vertical"), 1) << "a new left thumb takes the stick";
  EXPECT_GT(layer->GetAxis("Mouse X"), 0) << "and the panel keeps the right one";
  Finger(2, K::FingerUp, look);
  Frame(2);
  EXPECT_EQ(layer->GetAxis("Mouse X"), 0) << "the lifted panel lets go";
  EXPECT_FLOAT_EQ(layer->GetAxis("Vertical"), 1) << "the stick stays held";
  Finger(3, K::FingerUp, {320, 364});
  Frame(2);
  EXPECT_EQ(layer->GetAxis("Vertical"), 0);
}

// The mouse held as a finger on the stick, and a real finger landing on a button: the stick the mouse held lets
// go as the finger takes over, and the button still presses under the finger.
TEST_F(TouchLayer, AFingerLandingWhileTheMouseHoldsTheStickPressesItsButton) {
  using K = InputEvent::Kind;
  layer->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  auto& b = layer->CreateButton("Jump");
  b.Position = {0.5f, 0};
  b.Size = {0.5f, 1};
  input.InjectMouse(K::MouseDown, {300, 300});
  Frame();
  input.InjectMouse(K::MouseMove, {300, 364});
  Frame();
  ASSERT_FLOAT_EQ(layer->GetAxis("Vertical"), 1) << "the mouse pushes the stick";
  Finger(5, K::FingerDown, {1500, 500});
  bool down = false;
  for (int i = 0; i < 3; ++i) {
    Frame();
    down = down || layer->GetButtonDown("Jump");
  }
  EXPECT_TRUE(down) << "the finger's press is seen";
  EXPECT_TRUE(layer->GetButton("Jump")) << "and held";
  EXPECT_EQ(layer->GetAxis("Vertical"), 0) << "the stick the mouse held lets go";
  Finger(5, K::FingerUp, {1500, 500});
  input.InjectMouse(K::MouseUp, {300, 364});
  Frame(2);
  EXPECT_FALSE(layer->GetButton("Jump"));
}

TEST_F(TouchLayer, LayoutRoundTripsKeepsOrderAndFollowsNoUnknownFinger) {
  auto& b = layer->CreateButton("Fire");
  b.TextureDefault = "fire";
  layer->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  layer->CreatePan("Pan");
  JsonValue doc = layer->Serialize();
  ASSERT_EQ(doc.Members().size(), 3u);
  EXPECT_EQ(doc.Find("0")->Find("TexturePressed"), nullptr) << "an unset texture is not written";
  // A file naming fingers the layer does not track.
  JsonValue edited = JsonValue::Object();
  for (const auto& [k, v] : doc.Members()) {
    JsonValue e = JsonValue::Object();
    for (const auto& [mk, mv] : v.Members())
      e.Add(mk, mk == "TouchIndex" ? JsonValue::Integer(7) : mk == "TouchIndexAux" ? JsonValue::Integer(-9) : mv);
    edited.Add(k, std::move(e));
  }
  layer->Deserialize(edited);
  Frame();
  std::vector<touch::BaseControl*> controls = layer->GetControls();
  ASSERT_EQ(controls.size(), 3u);
  EXPECT_EQ(controls[0]->Type(), ControlType::Button);
  EXPECT_EQ(controls[1]->Type(), ControlType::Stick);
  EXPECT_EQ(controls[2]->Type(), ControlType::Pan);
  auto* loaded = static_cast<touch::Button*>(controls[0]);
  EXPECT_EQ(loaded->TextureDefault, "fire");
  EXPECT_TRUE(loaded->TexturePressed.empty());
  for (touch::BaseControl* c : controls) {
    EXPECT_EQ(c->TouchIndex, -1);
    EXPECT_EQ(c->TouchIndexAux, -1);
  }
  EXPECT_EQ(controls[1]->InputKey1, "Vertical");
}

TEST_F(TouchLayer, AMalformedLayoutFileIsLoggedByNameAndTheControlsStay) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("bay_layout_" + std::to_string(::getpid()));
  fs::create_directories(root / "Config/MobileLayouts");
  TextAssets::SetRoot(root.string());
  auto write = [&](const std::string& text) { std::ofstream(root / "Config/MobileLayouts/FPSLayout.json") << text; };
  std::vector<std::string> warnings;
  int h = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  layer->CreateButton("Fire");
  layer->CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  for (const char* bad : {"{not json", "[1, 2]", "7"}) {
    write(bad);
    warnings.clear();
    EXPECT_FALSE(layer->LoadLayout(MobileControls::Layout::FPS)) << bad;
    ASSERT_EQ(warnings.size(), 1u) << bad;
    EXPECT_NE(warnings[0].find("Config/MobileLayouts/FPSLayout"), std::string::npos) << warnings[0];
    EXPECT_EQ(layer->GetControls().size(), 2u) << bad << ": the controls in place stay";
  }
  // A readable map with one bad entry and one stick whose numbers are out of range keeps the stick's defaults, and
  // each refusal is told once.
  write(R"({"0": 5, "1": {"Type": 1, "CircleSize": 1e999, "Sensitivity": -1e300, "InputKey0": "MoveX"}})");
  warnings.clear();
  EXPECT_TRUE(layer->LoadLayout(MobileControls::Layout::FPS));
  Frame();
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("\"0\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("\"CircleSize\""), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[2].find("\"Sensitivity\""), std::string::npos) << warnings[2];
  std::vector<touch::BaseControl*> controls = layer->GetControls();
  ASSERT_EQ(controls.size(), 1u);
  auto* stick = static_cast<touch::Stick*>(controls[0]);
  EXPECT_EQ(stick->InputKey0, "MoveX");
  EXPECT_FLOAT_EQ(stick->CircleSize, 160);
  EXPECT_FLOAT_EQ(stick->Sensitivity, 1);
  // A swollen layout of thousands of controls, each with a refused field, makes no more than a layout holds and
  // tells a few of its faults and the count of the rest; one too large to be a layout is not read at all.
  std::string swollen = "{";
  for (int i = 0; i < 3000; ++i) swollen += fmt::format("{}\"{}\":{{\"Type\":3,\"SizeX\":\"wide\"}}", i ? "," : "", i);
  swollen += "}";
  write(swollen);
  warnings.clear();
  EXPECT_TRUE(layer->LoadLayout(MobileControls::Layout::FPS));
  Frame();
  EXPECT_EQ(layer->GetControls().size(), MobileControls::kMaxControls);
  ASSERT_EQ(warnings.size(), TextFaults::kToldInFull + 1u);
  EXPECT_NE(warnings.back().find("Config/MobileLayouts/FPSLayout"), std::string::npos) << warnings.back();
  EXPECT_NE(warnings.back().find("more"), std::string::npos) << warnings.back();
  write(fmt::format(R"({{"0": {{"Type": 3, "InputKey0": "{}"}}}})", std::string(IO::kMaxSettingText, 'x')));
  warnings.clear();
  EXPECT_FALSE(layer->LoadLayout(MobileControls::Layout::FPS));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("FPSLayout.json"), std::string::npos) << warnings[0];
  EXPECT_EQ(layer->GetControls().size(), MobileControls::kMaxControls) << "the controls in place stay";
  Log::RemoveListener(h);
  TextAssets::SetRoot("data");
  fs::remove_all(root);
}

TEST_F(TouchLayer, AFieldOfTheWrongKindIsToldOnceAndItsDefaultServes) {
  std::vector<std::string> warnings;
  int h = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  struct Case {
    const char* entry;
    const char* field;
    std::function<bool(touch::BaseControl&)> kept;
  } cases[] = {
      {R"({"Type": 3, "SizeX": "wide"})", "SizeX", [](auto& c) { return c.Size.x == touch::Button().Size.x; }},
      {R"({"Type": 3, "Toggle": 1})", "Toggle", [](auto& c) { return !static_cast<touch::Button&>(c).Toggle; }},
      {R"({"Type": 3, "InputKey0": 5})", "InputKey0", [](auto& c) { return c.InputKey0.empty(); }},
      {R"({"Type": 3, "Priority": "high"})", "Priority", [](auto& c) { return c.Priority == 1; }},
      {R"({"Type": 1, "Side": "left"})", "Side", [](auto& c) { return c.Side == touch::Stick().Side; }},
      {R"({"Type": 1, "Side": 9})", "Side", [](auto& c) { return c.Side == ControlSide::Arbitrary; }},
      {R"({"Type": 3, "TextureDefault": null})", "TextureDefault",
       [](auto& c) { return static_cast<touch::Button&>(c).TextureDefault.empty(); }},
  };
  for (const Case& c : cases) {
    warnings.clear();
    JsonValue layout = JsonValue::Object();
    layout.Add("0", json::Parse(c.entry));
    layer->Deserialize(layout);
    Frame();
    std::vector<touch::BaseControl*> controls = layer->GetControls();
    ASSERT_EQ(controls.size(), 1u) << c.entry;
    EXPECT_TRUE(c.kept(*controls[0])) << c.entry;
    ASSERT_EQ(warnings.size(), 1u) << c.entry;
    EXPECT_NE(warnings[0].find(std::string("\"") + c.field + "\""), std::string::npos) << warnings[0];
  }
  // A layout the layer wrote itself loads without a word.
  layer->CreateButton("Fire").TextureDefault = "fire";
  layer->CreateMasterControl("MoveX", "MoveY", ControlType::Stick, ControlSide::Left);
  JsonValue written = layer->Serialize();
  warnings.clear();
  layer->Deserialize(written);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  Log::RemoveListener(h);
}

}  // namespace
}  // namespace bay
