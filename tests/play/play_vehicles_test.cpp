// Getting into a parked car, driving it round and getting out again, in the real game scene and by input only.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/game_driver.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/ragdoll/game_stat.h"
#include "play/vehicle_probe.h"

namespace bay {
namespace {

bool Shows(std::string_view name) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  return w && w->reachable;
}

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

class PlayVehicles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    hero = interactions->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
    // The parked car nearest the spawn.
    car = NearestCar(hero->GetTransform().Position());
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }

  void Press(Key key) {
    driver.SetKey(key, true);
    driver.Step();
    driver.SetKey(key, false);
    driver.Step();
  }
  void Hold(Key key, float seconds) {
    driver.SetKey(key, true);
    driver.Wait(seconds);
    driver.SetKey(key, false);
  }
  float Speed() { return BodySpeed(*car); }
  Modes::Type CameraMode() { return CameraManager::Instance()->GetCurrentCameraMode()->Type(); }
  ControlsType Panel() { return ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(); }

  GameDriver driver{{.scene = "Game"}};
  PlayerInteractionsManager* interactions = nullptr;
  Player* hero = nullptr;
  SceneObject* car = nullptr;
};

TEST_F(PlayVehicles, WalksUpGetsInDrivesRoundAndGetsOutBesideTheCar) {
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Shot(driver, "drive_offer");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "walked to the door and got in";
  EXPECT_EQ(hero->GetTransform().Parent(), &c);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4));
  driver.Wait(1.5f);
  Shot(driver, "drive_seated");
  Transform& rig = *hero->rootModel->transform.Find("metarig");
  EXPECT_EQ(GameStat::FindHipsChild(rig), nullptr) << "the hips ride the seat skeleton now";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Car);
  EXPECT_TRUE(Shows("Steering"));
  EXPECT_FALSE(Shows("GetInVehicle"));

  // Round the block corner: throttle, a right turn, then the brake to a stop.
  Vec3 start = c.Position();
  Vec3 heading = c.Forward();
  Hold(Key::W, 3);
  EXPECT_GT(Speed(), 4) << "pulls away";
  EXPECT_GT(Dot(c.Position() - start, heading), 8) << "along its nose";
  driver.SetKey(Key::W, true);
  Hold(Key::D, 1.2f);
  driver.SetKey(Key::W, false);
  Shot(driver, "drive_turn");
  EXPECT_LT(Dot(c.Forward(), heading), 0.9f) << "turned right";
  EXPECT_GT(Dot(Cross(heading, c.Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  EXPECT_GT(c.Up().y, 0.95f) << "on its wheels";
  driver.Wait(3);  // coasting; the get-out below stops the car at once

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6)) << "get-out shows 5 s after entry";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  Shot(driver, "drive_out");
  EXPECT_LT(Distance(hero->GetTransform().Position(), c.Position()), 3.5f) << "beside the car";
  EXPECT_NE(GameStat::FindHipsChild(rig), nullptr) << "the skeleton is the hero's again";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPerson);
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_TRUE(hero->IsActiveAndEnabled());
  // On foot again: the stick walks him.
  Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1);
}

}  // namespace
}  // namespace bay
