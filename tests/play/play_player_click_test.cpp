// The click-to-move debug scene: a tap on the street in view walks the hero there along the navigation mesh and
// marks the spot; a tap beside where he already goes changes nothing.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "content/scenes/player_demo.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/camera.h"
#include "platform/render/projector.h"
#include "player/click/click_to_move.h"
#include "play/play_support.h"

namespace bay {
namespace {

class PlayPlayerClick : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    hero = SceneObject::Find("Hero");
    ASSERT_TRUE(hero);
    controller = hero->Get<AIController>();
    ASSERT_TRUE(controller);
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }
  void TapAt(const Vec3& world) {
    Vec2 at = Camera::Main()->WorldToScreenPoint(world);
    driver.Touch(4, InputEvent::Kind::FingerDown, at);
    driver.Step(1);
    driver.Touch(4, InputEvent::Kind::FingerUp, at);
    driver.Step(1);
  }
  Vec3 Pos() const { return hero->transform.Position(); }

  GameDriver driver{{.scene = kClickToMoveScene}};
  SceneObject* hero = nullptr;
  AIController* controller = nullptr;
};

TEST_F(PlayPlayerClick, ATapOnTheStreetWalksTheHeroThereAndMarksTheSpot) {
  // Ahead of the hero, along the street he faces.
  Vec3 goal = Pos() + hero->transform.Forward() * 12.0f;
  TapAt(goal);
  driver.Step(2);
  EXPECT_LT(Distance(controller->targetPos, goal), 1.0f) << "the tapped point is the destination";
  RTSProjector* marker = RTSProjector::Instance.Get();
  ASSERT_TRUE(marker);
  EXPECT_TRUE(marker->projector->Enabled()) << "the spot is marked";
  EXPECT_EQ(marker->projector->color, Vec4(1, 1, 1, 1)) << "in white";
  EXPECT_LT(Distance(marker->GetTransform().Position() - kVec3Up * marker->Distance, goal), 1.0f);
  EXPECT_LT(marker->projector->fieldOfView, marker->FovMax) << "pulsing";
  driver.Shot(play::ShotPath("click_marker"));

  Vec3 start = Pos();
  ASSERT_TRUE(driver.WaitUntil([&] { return Distance(Pos(), goal) < 1.5f; }, 10)) << "walks there";
  EXPECT_GT(Distance(Pos(), start), 9);
  driver.Wait(1);
  Vec3 there = Pos();
  driver.Wait(1);
  EXPECT_LT(Distance(Pos(), there), 0.3f) << "within a metre of it he stands";
  EXPECT_FLOAT_EQ(marker->projector->fieldOfView, marker->FovMax) << "the pulse has settled";

  // A second tap within a metre of the destination is no new target.
  Vec3 before = controller->targetPos;
  TapAt(goal + hero->transform.Right() * 0.5f);
  driver.Step(2);
  EXPECT_EQ(controller->targetPos, before);
}

}  // namespace
}  // namespace bay
