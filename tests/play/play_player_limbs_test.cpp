// The limbs debug scene: one arm's hand stays on the circling ball and the other points at it, the moon crate drifts outwards, the loose tag stays
// with its swinging body.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "content/scenes/player_demo.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "play/play_support.h"

namespace bay {
namespace {

TEST(PlayPlayerLimbs, ArmsFollowTheBallAndThePropsKeepTheirRules) {
  RegisterScenes();
  GameDriver driver{{.scene = kLimbsDemoScene}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(0.5f);
  auto pos = [](const char* path) {
    SceneObject* o = SceneObject::Find(path);
    return o ? o->transform.Position() : Vec3(1e6f);
  };
  auto hand = [](const char* arm) {
    SceneObject* a = SceneObject::Find(arm);
    SceneObject* h = a ? a->FindDeep("Hand") : nullptr;
    return h ? h->transform.Position() : Vec3(1e6f);
  };
  Vec3 crateStart = pos("MoonCrate");
  for (int i = 0; i < 3; ++i) {
    driver.Wait(0.7f);
    SCOPED_TRACE(i);
    Vec3 ball = pos("ReachTarget");
    EXPECT_LT(Distance(hand("SolvedArm"), ball), 0.05f) << "the solved arm's hand is on the ball";
    Vec3 shoulder = pos("JointArm");
    EXPECT_GT(Dot(Normalize(hand("JointArm") - shoulder), Normalize(ball - shoulder)), 0.98f)
        << "the joint arm points at the ball";
  }
  driver.Shot(play::ShotPath("limbs"));
  Vec3 crate = pos("MoonCrate");
  EXPECT_GT(Length(crate), Length(crateStart) + 0.5f) << "pushed away from the origin";
  SceneObject* body = SceneObject::Find("SwingingBody");
  ASSERT_TRUE(body);
  EXPECT_NEAR(Distance(pos("LooseTag"), body->transform.Position()), 0.4f, 0.05f) << "the tag keeps up";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
