// The view keeping up with the hero's fastest moves, frame by frame: pushing off a wall into a glide, and flying
// flat out. The eye never swings through him and never trails far behind him.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/animation/skeleton.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "play/play_support.h"
#include "play/view_check.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using AnimState = AnimationController::AnimState;

class PlayCameraFollow : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
  }
  void Equip(int id) {
    auto* power = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id));
    ASSERT_NE(power, nullptr);
    StuffManager::Instance()->EquipAbility(power, 0);  // powers work only from their slots
  }
  /// The eye where the frame draws it.
  Vec3 Eye() const { return rig->Camera().transform.Position() + ViewLens::Of(rig->Camera()).drawOffset; }
  Vec3 LookAt() const {
    return rig->GetCurrentCameraMode()->CameraTargetPoint() + ViewLens::Of(rig->Camera()).drawOffset;
  }
  /// The followed hero where the frame draws him.
  Vec3 Drawn() const {
    const SceneObject* t = rig->GetCurrentCameraMode()->Target.Get();
    return t->transform.Position() + CameraManager::DrawOffsetOf(t);
  }
  CameraManager* rig = nullptr;
};

// High up a shop tower's front the player has looked up at him from below; pushing off backwards he turns to face
// the view and glides, and the glide's view stands behind him. On the way round the eye keeps clear of his head and
// keeps him in the picture, and it stands nowhere it should not.
TEST_F(PlayCameraFollow, PushingOffAWallIntoAGlideSwingsTheViewRoundHisHeadNotThroughIt) {
  constexpr float kHeadClear = 1.2f;  // m from the middle of his head: his face never fills the view
  constexpr int kUnseen = 3;          // frames his head may graze the edge of the picture
  Equip(content::item_ids::kWallClimb);
  const Vec3 from = hero->GetTransform().Position();
  const Lot* shop = nullptr;
  for (const Lot& lot : SharedCityPlan().lots)
    if (lot.shopFront && lot.height > 20 &&
        (!shop || glm::distance(lot.area.Center(), Vec2(from.x, from.z)) <
                      glm::distance(shop->area.Center(), Vec2(from.x, from.z))))
      shop = &lot;
  ASSERT_TRUE(shop) << "a tower with shops";
  const Transform* head = FindBone(hero->GetTransform(), "head");
  ASSERT_NE(head, nullptr);
  AnimationController& motor = *hero->animController;
  const Vec3 wall(shop->area.Center().x, CityPlan::kKerbHeight, shop->area.min.y), out(0, 0, -1);
  interactions->TeleportPlayerToPosition(wall + out * 1.2f, LookRotation(-out));
  driver.Wait(1);
  play::TurnViewTowards(driver, -out);
  driver.SetKey(Key::W, true);
  play::Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::WallClimb; }, 1)) << "clings";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->GetTransform().Position().y > 13; }, 14)) << "climbs high";
  driver.SetKey(Key::W, false);
  const IVec2 screen = Camera::ScreenSize();
  play::DragOnTheLookPad(driver, Vec2(screen.x * 0.62f, screen.y * 0.5f), Vec2(0, 150), 20);
  driver.Wait(0.3f);
  ASSERT_LT(Eye().y, head->Position().y - 1) << "the view looks up at him from below";
  driver.SetKey(Key::S, true);
  play::Press(driver, Key::Space);
  bool glided = false;
  float nearest = 1e9f;
  int unseen = 0;  // frames his head is out of the picture
  std::string fault;
  for (int f = 0; f < 150; ++f) {
    driver.Step();
    glided = glided || rig->GetCurrentCameraMode()->Type() == Modes::Type::Fly;
    nearest = std::min(nearest, Distance(Eye(), head->Position() + head->Up() * 0.1f));
    if (fault.empty()) fault = play::ViewFault();
    const Vec3 q = Camera::Main()->WorldToViewportPoint(head->Position());
    if (!(q.z > 0 && q.x > 0 && q.x < 1 && q.y > 0 && q.y < 1)) ++unseen;
  }
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(glided) << "pushed off high up, he glides under the fly view";
  EXPECT_GT(nearest, kHeadClear);
  EXPECT_LE(unseen, kUnseen) << "the view looked away from him on the way round";
  EXPECT_EQ(fault, "");
}

// Flying flat out the view keeps the hero where it keeps him hovering: the point it looks at trails him by no more
// than it does at rest, and the eye draws no nearer or farther frame by frame than a steady flight gives.
TEST_F(PlayCameraFollow, FlyingFlatOutTheViewKeepsUpWithTheHero) {
  constexpr float kTrail = 0.3f;   // m the look-at point may trail him further than at rest
  constexpr float kSteady = 0.05f;  // m the hero's distance from the eye may change in a frame of steady flight
  Equip(content::item_ids::kFlight);
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);
  AnimationController& motor = *hero->animController;
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::Fly; }, 1)) << "V takes off";
  driver.Wait(1);
  const float atRest = Distance(LookAt(), Drawn());
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1.5f);
  ASSERT_NEAR(Length(motor.Body()->Velocity()), motor.SuperFlySprintSpeed, 1.5f) << "flat out";
  float trail = 0, change = 0, last = -1;
  for (int f = 0; f < 90; ++f) {
    driver.Step();
    const Vec3 at = Drawn();
    trail = std::max(trail, Distance(LookAt(), at));
    const float d = Distance(Eye(), at);
    if (last >= 0) change = std::max(change, std::fabs(d - last));
    last = d;
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_LT(trail, atRest + kTrail) << "at rest the look-at point is " << atRest << " m from him";
  EXPECT_LT(change, kSteady);
}

// Up the sidewalk past the first job's light, at a run and then at a sprint: the sprinting hero has the view as close
// behind him as the running one, no more than the follow's own short lag at his greater pace further off. It stood
// back half a metre further and trailed him by more again.
TEST_F(PlayCameraFollow, SprintingTheViewStaysAsCloseBehindHimAsAtARun) {
  constexpr float kFurther = 0.4f;  // m further behind him the eye may stand at a sprint than at a run
  const Vec3 spawn = hero->GetTransform().Position();
  auto behind = [&](bool sprint) {
    play::StepPastTheFirstJobsLight(driver, spawn);
    driver.Wait(1.2f);
    play::TapAwayWhatHoldsTheGame(driver);
    driver.SetKey(Key::W, true);
    driver.SetKey(Key::LeftShift, sprint);
    driver.Wait(1);  // up to pace, and the sprint's view set taken over
    float sum = 0;
    constexpr int kFrames = 60;
    for (int f = 0; f < kFrames; ++f) {
      driver.Step();
      const Vec3 gap = Eye() - Drawn();
      sum += std::sqrt(gap.x * gap.x + gap.z * gap.z);
    }
    driver.SetKey(Key::W, false);
    driver.SetKey(Key::LeftShift, false);
    EXPECT_EQ(play::ViewFault(), "");
    return sum / kFrames;
  };
  const float run = behind(false), sprint = behind(true);
  EXPECT_LT(sprint, run + kFurther) << "the eye stood " << run << " m behind him at a run and " << sprint
                                    << " m at a sprint";
}

}  // namespace
}  // namespace bay
