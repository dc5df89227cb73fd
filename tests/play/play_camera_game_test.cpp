// The camera in the real game scene, driven by keys only: a camera volume in the street and the dead camera.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/game_driver.h"
#include "camera_input/config/config.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {
namespace {

void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

class PlayCameraGame : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    rig = CameraManager::Instance();
    ASSERT_NE(rig, nullptr);
    auto* interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    hero = &interactions->CurrentPlayer()->Owner();
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }
  /// The on-foot view's working "Distance".
  float ViewDistance() {
    Config* c = rig->GetCameraModeByType(Modes::Type::ThirdPerson).Configuration();
    return c ? c->GetFloat("Distance") : -1;
  }

  GameDriver driver{{.scene = "Game"}};
  CameraManager* rig = nullptr;
  SceneObject* hero = nullptr;
};

TEST_F(PlayCameraGame, WalkingIntoTheSquareVolumeEasesTheViewOutAndBackOnLeaving) {
  SceneObject* volume = SceneObject::Find("WideViewSquare");
  ASSERT_NE(volume, nullptr);
  const float base = ViewDistance();
  ASSERT_GT(base, 2);
  Vec3 v = volume->transform.Position();
  // The hero starts facing east along the street, the square's volume ahead on the same sidewalk.
  ASSERT_GT(v.x, hero->transform.Position().x);
  driver.SetKey(Key::W, true);
  auto inside = [&] { return ViewDistance() > base + 0.1f; };
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->transform.Position().x > v.x - 8; }, 20));
  ASSERT_TRUE(driver.WaitUntil(inside, 10)) << "hero at " << hero->transform.Position().x << ", volume at " << v.x;
  driver.SetKey(Key::W, false);
  // The ease runs a second, along a smoothstep: half-way at its middle, landed at its end.
  driver.Wait(1.2f);
  EXPECT_NEAR(ViewDistance(), 6.5f, 0.05f);
  float camDist = Distance(rig->Camera().transform.Position(), hero->transform.Position() + Vec3(0, 1.5f, 0));
  EXPECT_GT(camDist, 5.0f) << "the view stands out at the volume's distance";
  Shot(driver, "camera_volume_square");
  // Back the way he came: out of the volume, the view eases back in.
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ViewDistance() < 6.4f; }, 10));
  driver.SetKey(Key::S, false);
  driver.Wait(1.2f);
  EXPECT_NEAR(ViewDistance(), base, 0.05f);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST(PlayCameraDemo, MenuButtonsSwitchModesAndTheDeadViewCirclesLookingDown) {
  RegisterScenes();
  GameDriver driver{{.scene = "CameraDemo"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1.2f);
  CameraManager* rig = CameraManager::Instance();
  ASSERT_NE(rig, nullptr);
  auto kind = [&] { return rig->GetCurrentCameraMode()->Type(); };
  EXPECT_EQ(kind(), Modes::Type::ThirdPerson);
  struct Case {
    const char* button;
    Modes::Type mode;
  } cases[] = {{"ModeRTS", Modes::Type::RTS},   {"ModeRPG", Modes::Type::RPG}, {"ModeOrbit", Modes::Type::Orbit},
               {"ModeFPS", Modes::Type::FPS},   {"ModeDebug", Modes::Type::Debug},
               {"ModeThirdPerson", Modes::Type::ThirdPerson}, {"ModeDead", Modes::Type::Dead}};
  for (const Case& c : cases) {
    std::string why;
    ASSERT_TRUE(driver.Tap(c.button, &why)) << why;
    driver.Wait(0.6f);
    EXPECT_EQ(kind(), c.mode) << c.button;
    Vec3 p = rig->Camera().transform.Position();
    EXPECT_TRUE(IsFinite(p)) << c.button;
  }
  driver.Wait(1.5f);  // past the switch's blend
  auto yaw = [&] {
    Vec3 f = rig->Camera().transform.Forward();
    return std::atan2(f.x, f.z);
  };
  Vec3 f = rig->Camera().transform.Forward();
  EXPECT_NEAR(-std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg, 50, 1.5f);
  float y0 = yaw();
  driver.Wait(1);
  EXPECT_NEAR(std::remainder(yaw() - y0, 2 * kPi), 0.5f, 0.05f) << "0.5 radians a second";
  Shot(driver, "camera_demo_dead");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
