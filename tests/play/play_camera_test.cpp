/*
 * Drives the on-foot camera rig in the city through injected fingers and keys, and checks the view
 * and the input slots that result. The fixture builds the scene around a bare hero and lets the
 * view settle before each test. A test then injects an event, runs frames so that it takes effect,
 * and reads either the camera's transform or a slot in the rig's input. Time passes only through
 * those frames, so frame counts stand for durations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "content/city/city_plan.h"
#include "content/scenes/camera_rig.h"
#include "content/scenes/city_scene.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

/// The city with the camera rig and the on-foot controls; a stand-in hero is placed at the spawn, and from then
/// on only fingers, keys and the mouse act.
class PlayCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    VirtualInput::Clear();
    input.SetPumpEvents(false);
    engine.AddModule(&input);
    engine.AddModule(&physics);
    engine.AddModule(&ui);
    ui.SetDrawing(false);
    // The widgets and the fingers must share one screen size, since the tests touch fixed pixel
    // positions and the look pad's expected turn depends on the width.
    ui.SetScreenSize({1920, 1080});
    input.SetScreenSize({1920, 1080});
    // The builder fills in hero and parts, so neither may be used until LoadSceneNow has run it.
    SceneManager::Register("PlayCamera", [this](Scene& scene) {
      SceneObject& camera = BuildCityScene(scene);
      const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
      hero = &SceneObject::Create("Hero");
      hero->tag = "Player";
      // The plan is flat: its y becomes the world's z. Without a spawn landmark the hero stands at
      // the origin.
      hero->transform.SetPosition(spawn ? Vec3(spawn->position.x, 0.05f, spawn->position.y) : Vec3(0));
      hero->Add<CapsuleCollider>();
      parts = BuildCameraRig(camera, *hero);
    });
    engine.LoadSceneNow("PlayCamera", false);
    Frame(70);  // past the first second, when the view is held behind the hero
  }
  void TearDown() override {
    engine.Shutdown();
    VirtualInput::Clear();
  }
  void Frame(int n = 1) {
    // A fixed step of 1/60 s makes runs repeatable: 15 frames are a quarter of a second.
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  SceneObject& Cam() { return parts.rig->Camera(); }
  float Yaw() {
    Vec3 f = Cam().transform.Forward();
    // Zero along +z and growing towards +x. The angle jumps at half a turn, so differences must go
    // through WrapPi.
    return std::atan2(f.x, f.z);
  }
  void Finger(int64_t id, InputEvent::Kind k, Vec2 p) { input.InjectFinger(id, k, p); }

  // Declared first, so destroyed last, after the modules whose addresses it was given; TearDown
  // therefore shuts it down while they still exist.
  Engine engine;
  Input input;
  PhysicsWorld physics;
  Ui ui;
  SceneObject* hero = nullptr;
  CameraRigParts parts;
};

TEST_F(PlayCamera, StartsBehindAndAboveTheHeroAndTheMoveStickFeedsTheMoveSlot) {
  Vec3 rel = Cam().transform.Position() - hero->transform.Position();
  // The hero is never rotated, so he faces +z and behind him is negative z.
  EXPECT_LT(rel.z, -1.5f);
  EXPECT_GT(rel.y, 1.0f);
  EXPECT_FLOAT_EQ(ViewLens::Of(Cam()).fieldOfView, 60);
  input.InjectKey(Key::W, true);
  Frame(15);
  EXPECT_GT(parts.input->GetInput<Vec2>(InputType::Move, Vec2(0)).y, 0.8f);
  input.InjectKey(Key::W, false);
  Frame(15);
  // The fallback of 1 would fail this check, so a missing value cannot pass for a released stick.
  EXPECT_LT(parts.input->GetInput<Vec2>(InputType::Move, Vec2(1)).y, 0.2f);
  // A finger on the stick does the same.
  Vec2 stick{380, 320};
  Finger(1, InputEvent::Kind::FingerDown, stick);
  Frame();
  Finger(1, InputEvent::Kind::FingerMove, stick + Vec2(0, 150));
  Frame(15);
  EXPECT_GT(parts.input->GetInput<Vec2>(InputType::Move, Vec2(0)).y, 0.8f);
  Finger(1, InputEvent::Kind::FingerUp, stick + Vec2(0, 150));
  Frame();
}

TEST_F(PlayCamera, LookPadDragOf240PixelsYawsOneRadianThenTheViewSwingsBack) {
  float start = Yaw();
  Vec2 at{1300, 700};
  Finger(2, InputEvent::Kind::FingerDown, at);
  Frame();
  // 24 steps of 10 px make 240 px, an eighth of the 1920 px width, which is one radian.
  for (int i = 1; i <= 24; ++i) {
    Finger(2, InputEvent::Kind::FingerMove, at + Vec2(10.0f * i, 0));
    Frame();
  }
  Finger(2, InputEvent::Kind::FingerUp, at + Vec2(240, 0));
  Frame();
  EXPECT_NEAR(Math::WrapPi(Yaw() - start), 1, 0.03f);
  // Under a second after release the turn must still hold; the 100 frames after that give it time
  // to swing back.
  Frame(50);
  EXPECT_NEAR(Math::WrapPi(Yaw() - start), 1, 0.06f);
  Frame(100);
  EXPECT_NEAR(Math::WrapPi(Yaw() - start), 0, 0.12f);
  ASSERT_TRUE(IsFinite(Cam().transform.Position()));
}

TEST_F(PlayCamera, HoldingTheAimPadHoldsAimAndFireAndGivesTheLookPadBack) {
  auto aim = ui.FindWidget("AimPad");
  ASSERT_TRUE(aim.has_value());
  Finger(3, InputEvent::Kind::FingerDown, aim->center);
  Frame(3);
  EXPECT_TRUE(parts.input->GetInput<bool>(InputType::Aim, false));
  EXPECT_TRUE(parts.input->GetInput<bool>(InputType::Fire, false));
  float before = Yaw();
  for (int i = 1; i <= 10; ++i) {
    Finger(3, InputEvent::Kind::FingerMove, aim->center + Vec2(-12.0f * i, 0));
    Frame();
  }
  EXPECT_LT(Math::WrapPi(Yaw() - before), -0.3f);  // the aim pad turns the view while held
  Finger(3, InputEvent::Kind::FingerUp, aim->center);
  Frame(2);
  EXPECT_FALSE(parts.input->GetInput<bool>(InputType::Aim, true));
  // The look pad works again.
  before = Yaw();
  Finger(4, InputEvent::Kind::FingerDown, {1300, 700});
  Frame();
  // 12 steps make 120 px, or 0.5 rad. Losing one step costs about 0.04 rad, within the 0.05
  // allowed below.
  for (int i = 1; i <= 12; ++i) {
    Finger(4, InputEvent::Kind::FingerMove, Vec2(1300 + 10.0f * i, 700));
    Frame();
  }
  Finger(4, InputEvent::Kind::FingerUp, {1420, 700});
  Frame();
  // One 10 px step of the new finger may fall inside the drag threshold.
  EXPECT_NEAR(Math::WrapPi(Yaw() - before), 0.5f, 0.05f);
}

TEST_F(PlayCamera, KeysActOnTheirButtonsOnlyWhileTheButtonsShow) {
  input.InjectKey(Key::Space, true);
  Frame(2);
  EXPECT_TRUE(parts.input->GetInput<bool>(InputType::Jump, false));
  input.InjectKey(Key::Space, false);
  Frame(2);
  EXPECT_FALSE(parts.input->GetInput<bool>(InputType::Jump, true));
  // With this object inactive its buttons no longer show, so the Shift press below must leave
  // Sprint false.
  SceneObject::Find("Character", true)->SetActive(false);
  input.InjectKey(Key::LeftShift, true);
  Frame(2);
  EXPECT_FALSE(parts.input->GetInput<bool>(InputType::Sprint, true));
  input.InjectKey(Key::LeftShift, false);
  Frame();
}

}  // namespace
}  // namespace bay
