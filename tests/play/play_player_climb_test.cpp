// Climbing a facade in the city, by input only: the hero, with the wall climb equipped, is put before a building.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/animation/animator.h"
#include "platform/animation/skeleton.h"
#include "platform/render/camera.h"
#include "platform/physics/physics.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

class PlayPlayerClimb : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    auto* climb = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kWallClimb));
    ASSERT_TRUE(climb);
    StuffManager::Instance()->EquipAbility(climb, 0);  // the climb is a passive power
  }

  /// Sets him down before the nearest tall face, looking at it, and has him jump onto it and climb (W held) until
  /// he is `height` up; then W is let go and he clings there. Fails the test where any step does not come.
  void ClimbTheNearestFacade(float height, Vec3* wall, Vec3* normal) {
    float roof = 0;
    ASSERT_TRUE(play::NearestFacade(hero->GetTransform().Position(), wall, normal, &roof, 10)) << "a tall building";
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
        Vec3(wall->x, CityPlan::kKerbHeight, wall->z) + *normal * 1.2f, LookRotation(-*normal));
    driver.Wait(1);
    play::TurnViewTowards(driver, -*normal);
    AnimationController& motor = *hero->animController;
    driver.SetKey(Key::W, true);
    Press(driver, Key::Space);
    ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
        << "clings";
    ASSERT_TRUE(driver.WaitUntil([&] { return hero->GetTransform().Position().y > height; }, 8)) << "climbs";
    driver.SetKey(Key::W, false);
    driver.Wait(0.2f);
    ASSERT_EQ(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
  }

  /// The nearest tower with shops on its ground floor, and awnings over them.
  const Lot* NearestShopTower() const {
    const Vec3 from = hero->GetTransform().Position();
    const Lot* shop = nullptr;
    for (const Lot& lot : SharedCityPlan().lots)
      if (lot.shopFront && lot.height > 20 &&
          (!shop || glm::distance(lot.area.Center(), Vec2(from.x, from.z)) <
                        glm::distance(shop->area.Center(), Vec2(from.x, from.z))))
        shop = &lot;
    return shop;
  }

  /// Sets the hero before the middle of a shop tower's south front, under its awning, facing the wall with the view
  /// behind him, and sends him up it: W held and a jump. `wall` is the front at the pavement, `out` its outward
  /// normal and `awning` the awning's underside over the pavement.
  void ClimbAShopFront(Vec3& wall, Vec3& out, RaycastHit& awning) {
    const Lot* shop = NearestShopTower();
    ASSERT_TRUE(shop) << "a tower with shops";
    wall = Vec3(shop->area.Center().x, CityPlan::kKerbHeight, shop->area.min.y);
    out = Vec3(0, 0, -1);
    ASSERT_TRUE(Physics::Raycast(wall + out * 0.5f + Vec3(0, 1, 0), kVec3Up, &awning, 5,
                                 static_cast<int32_t>(layers::Mask({layers::kOverhead})), TriggerQuery::Ignore))
        << "an awning over the pavement";
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(wall + out * 1.2f, LookRotation(-out));
    driver.Wait(1);
    play::TurnViewTowards(driver, -out);
    driver.SetKey(Key::W, true);
    Press(driver, Key::Space);
  }
};

// With the wall climb equipped, a jump at the facade clings to it; the stick climbs it and pulls him over the
// top onto the roof, where he stands on its surface.
TEST_F(PlayPlayerClimb, AJumpAtAFacadeClingsAndTheStickClimbsItOntoTheRoof) {
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(hero->GetTransform().Position(), &wall, &normal, &roof)) << "a building on a street";
  ASSERT_GT(roof, 5);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.2f, LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  AnimationController& motor = *hero->animController;
  driver.SetKey(Key::W, true);
  Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
      << "clings to the face";
  const float start = hero->GetTransform().Position().y;
  driver.Wait(1);
  EXPECT_GT(hero->GetTransform().Position().y - start, 0.8f) << "the stick climbs";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0.6f) << "against the wall";
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround && hero->GetTransform().Position().y > roof - 0.3f; }, 15))
      << "over the top onto the roof";
  driver.SetKey(Key::W, false);
  driver.Wait(1);
  // On the roof where he stands, which may slope up from the eaves.
  const Vec3 at = hero->GetTransform().Position();
  RaycastHit under;
  ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 50, 0), kVec3Down, &under, 60, static_cast<int32_t>(layers::kGroundMask),
                               TriggerQuery::Ignore));
  EXPECT_GT(under.point.y, roof - 0.5f) << "the roof, not the street";
  EXPECT_NEAR(at.y, under.point.y, 0.02f) << "stands on the roof";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0) << "inside the face";
  EXPECT_NE(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
}

// Climbing a shop's front, the hero meets the awning over the pavement: he reaches out round its edge, comes back to
// the wall above it and climbs on, the stick held all the way.
TEST_F(PlayPlayerClimb, TheStickClimbsPastAShopsAwningOnUpTheTower) {
  Vec3 wall, out;
  RaycastHit awning;
  ClimbAShopFront(wall, out, awning);
  if (HasFatalFailure()) return;
  AnimationController& motor = *hero->animController;
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
      << "clings to the shop front";
  const std::string shots = std::getenv("BAYLINE_SHOTS") ? std::getenv("BAYLINE_SHOTS") : "";
  float farthest = 0;
  bool pictured = false, clinging = false, fell = false;
  const bool past = driver.WaitUntil(
      [&] {
        const Vec3 p = hero->GetTransform().Position();
        // Once the figure is on the wall, it never shows a fall on the way round.
        const AnimatorStateInfo shown = motor.MainAnimator->GetCurrentStateInfo(0);
        clinging = clinging || shown.IsName("WallClimb");
        fell = fell || (clinging && shown.IsName("Airborne"));
        farthest = std::max(farthest, Dot(p - wall, out));
        if (!shots.empty() && !pictured && farthest > 1.4f) {
          pictured = true;
          driver.Shot(shots + "/climb_round_awning.png");
        }
        return p.y > awning.point.y + 2;
      },
      6);
  ASSERT_TRUE(past) << "he climbs on past the awning; stuck at " << hero->GetTransform().Position().y;
  EXPECT_GT(farthest, 1.4f) << "round the awning's edge, not through it";
  EXPECT_FALSE(fell) << "the figure climbs on from the heave over the edge, and never shows a fall";
  EXPECT_EQ(motor.CurAnimState(), AnimationController::AnimState::WallClimb) << "still climbing";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, out), 0.6f) << "against the wall above it";
  const float above = hero->GetTransform().Position().y;
  driver.Wait(1);
  EXPECT_GT(hero->GetTransform().Position().y - above, 0.5f) << "and the stick climbs on";
  if (!shots.empty()) driver.Shot(shots + "/climb_past_awning.png");
}

// Climbing down the same front, the awning is under his feet: it holds him up, but it is no ground to stand on. He
// lowers himself round its edge, back to the wall under it, and climbs on down to the pavement.
TEST_F(PlayPlayerClimb, TheStickClimbsDownPastTheAwningToThePavement) {
  Vec3 wall, out;
  RaycastHit awning;
  ClimbAShopFront(wall, out, awning);
  if (HasFatalFailure()) return;
  AnimationController& motor = *hero->animController;
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->GetTransform().Position().y > awning.point.y + 3; }, 8))
      << "climbs past the awning";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  float farthest = 0;
  bool leftTheWall = false;
  const bool down = driver.WaitUntil(
      [&] {
        const Vec3 p = hero->GetTransform().Position();
        farthest = std::max(farthest, Dot(p - wall, out));
        leftTheWall = leftTheWall || (!motor.AnimOnGround && motor.CurAnimState() != AnimationController::AnimState::WallClimb);
        return motor.AnimOnGround;
      },
      12);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(down) << "down on the pavement; stuck at " << hero->GetTransform().Position().y;
  EXPECT_GT(farthest, 1.4f) << "round the awning's edge, not through it";
  EXPECT_FALSE(leftTheWall) << "he climbs all the way down and never falls";
  EXPECT_LT(hero->GetTransform().Position().y, awning.point.y) << "under the awning";
}

// High up the face, Space leaves the wall: he pushes away from it and falls clear, facing out, and does not cling
// to the same face again once the sensors wake a second later.
TEST_F(PlayPlayerClimb, SpaceHighUpTheFacePushesHimClearAndHeDoesNotClingAgain) {
  Vec3 wall(0), normal(0);
  ClimbTheNearestFacade(7, &wall, &normal);
  if (HasFatalFailure()) return;
  AnimationController& motor = *hero->animController;

  Press(driver, Key::Space);
  EXPECT_GT(Dot(hero->GetTransform().Forward(), normal), 0.7f) << "he faces away from the wall";
  float farthest = 0;
  bool clungAgain = false;
  driver.WaitUntil(
      [&] {
        farthest = std::max(farthest, Dot(hero->GetTransform().Position() - wall, normal));
        clungAgain = clungAgain || motor.CurAnimState() == AnimationController::AnimState::WallClimb;
        return motor.AnimOnGround && !clungAgain;
      },
      4);
  EXPECT_FALSE(clungAgain) << "back on the face he jumped off";
  EXPECT_GT(farthest, 1.5f) << "clear of the wall";
  EXPECT_TRUE(motor.AnimOnGround) << "down on the pavement";
}

// With flight worn as well, the fly button goes while he clings to a face, where a press would not take off, and
// comes back once he is off it, where it does.
TEST_F(PlayPlayerClimb, TheFlyButtonGoesWhileHeClingsAndComesBackOffTheWall) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_TRUE(flight);
  StuffManager::Instance()->EquipAbility(flight, 1);
  driver.Wait(0.5f);
  ASSERT_TRUE(play::Shows("Fly")) << "on the pavement";
  Vec3 wall(0), normal(0);
  ClimbTheNearestFacade(5, &wall, &normal);
  if (HasFatalFailure()) return;
  AnimationController& motor = *hero->animController;
  EXPECT_FALSE(play::Shows("Fly")) << "away on the wall";

  Press(driver, Key::Space);  // pushes him off the face
  ASSERT_TRUE(driver.WaitUntil([&] { return play::Shows("Fly"); }, 1)) << "back once he is off the wall";
  EXPECT_NE(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
  ASSERT_TRUE(driver.Tap("Fly"));
  EXPECT_TRUE(driver.WaitUntil([&] { return motor.IsSuperFlying; }, 1)) << "and a tap on it takes off";
}

// With his back to a facade and the view behind him looking out from it, the stick turns him round to it and a
// jump clings: the view, which the player never turned, comes round behind him to show him on the wall rather than
// hold on the street.
TEST_F(PlayPlayerClimb, TurnedRoundToAFacadeHeClingsAndTheViewComesRoundBehindHim) {
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(hero->GetTransform().Position(), &wall, &normal, &roof, 10)) << "a tall building";
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 2.5f, LookRotation(normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, normal);
  driver.Wait(5);  // the turn's own swing back behind him is over
  ASSERT_GT(Dot(play::ViewForward(), normal), 0.9f) << "the view looks out from the wall";
  AnimationController& motor = *hero->animController;
  driver.SetKey(Key::S, true);
  driver.Wait(0.4f);
  Press(driver, Key::Space);
  const bool clung =
      driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 2);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(clung) << "clings";
  EXPECT_TRUE(driver.WaitUntil([&] { return Dot(play::ViewForward(), normal) < -0.9f; }, 3))
      << "the view still looks out from the wall, along " << Dot(play::ViewForward(), normal);
  EXPECT_EQ(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
}

// Clinging high on a facade, the player turns the view round, either way, until it looks out from the wall: the eye
// has no room behind him and stands over his head, and at every frame his head stays in the picture, until the view
// swings back behind him.
TEST_F(PlayPlayerClimb, TurningTheViewOutFromTheWallHeClingsToKeepsHimInThePicture) {
  constexpr float kTurn = 3.2f;  // rad of the look pad's drag: round past looking out from the wall
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    Vec3 wall(0), normal(0);
    ASSERT_NO_FATAL_FAILURE(ClimbTheNearestFacade(5, &wall, &normal));
    driver.Wait(2);
    Transform* head = FindBone(hero->GetTransform(), "head");
    ASSERT_NE(head, nullptr);
    const IVec2 screen = Camera::ScreenSize();
    Vec2 at{screen.x * 0.62f, screen.y * 0.55f};
    const Vec2 by{side * kTurn * static_cast<float>(std::max(screen.x, screen.y)) / 8, 0};
    int out = 0, frames = 0;
    float mostOut = 0;
    auto watch = [&] {
      const Vec3 p = Camera::Main()->WorldToScreenPoint(head->Position() + head->Up() * 0.1f);
      ++frames;
      if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y) return;
      ++out;
      mostOut = std::max(mostOut, Dot(play::ViewForward(), normal));
    };
    driver.Touch(7, InputEvent::Kind::FingerDown, at);
    driver.Step(1);
    for (int i = 0; i < 20; ++i) {
      at += by / 20.0f;
      driver.Touch(7, InputEvent::Kind::FingerMove, at);
      driver.Step(1);
      watch();
    }
    driver.Touch(7, InputEvent::Kind::FingerUp, at);
    EXPECT_GT(Dot(play::ViewForward(), normal), 0.3f) << "the view looks out from the wall";
    for (int i = 0; i < 60; ++i) {
      driver.Step(1);
      watch();
    }
    EXPECT_EQ(out, 0) << "his head left the picture in " << out << " of " << frames
                      << " frames, the view looking out along " << mostOut;
    EXPECT_EQ(hero->animController->CurAnimState(), AnimationController::AnimState::WallClimb) << "he still clings";
    driver.SetKey(Key::Space, true);  // off the wall, for the second go
    driver.Wait(3);
    driver.SetKey(Key::Space, false);
  }
}

// Clinging to a facade with the view turned out from it, the picture looks down over his head. The player raises
// his line to aim a rope shot up the face across the street: the view comes up onto that line, where the shot goes,
// instead of staying on the pavement below.
TEST_F(PlayPlayerClimb, RaisingTheViewTurnedOutFromTheWallBringsItUpOntoThePlayersLine) {
  Vec3 wall(0), normal(0);
  ASSERT_NO_FATAL_FAILURE(ClimbTheNearestFacade(2.5f, &wall, &normal));
  play::TurnViewTowards(driver, normal);
  driver.Wait(0.5f);
  auto* view = dynamic_cast<ThirdPersonCameraMode*>(CameraManager::Instance()->GetCurrentCameraMode());
  ASSERT_NE(view, nullptr);
  auto shownPitch = [] {
    return std::asin(std::clamp(CameraManager::Instance()->Camera().transform.Forward().y, -1.0f, 1.0f));
  };
  ASSERT_LT(shownPitch(), view->Pitch() - 0.3f) << "turned out from the wall, the view looks down over his head";
  const IVec2 screen = Camera::ScreenSize();
  play::DragOnTheLookPad(driver, Vec2(screen.x * 0.62f, screen.y * 0.3f), Vec2(0, screen.y * 0.5f), 30);
  driver.Wait(0.3f);
  ASSERT_GT(view->Pitch(), 0.35f) << "the player raised his line";
  EXPECT_NEAR(shownPitch(), view->Pitch(), 0.02f) << "the view looks along the raised line";
  EXPECT_EQ(hero->animController->CurAnimState(), AnimationController::AnimState::WallClimb) << "he still clings";
}

}  // namespace
}  // namespace bay
