/*
 * Runs the Game scene for a few frames, then checks that the small map's camera stands over the
 * hero and shares the game camera's heading, and that a waypoint set at the map's middle lands
 * beneath it.
 */
#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/minimap/mini_map.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

TEST(PlayHudMap, MinimapFollowsTheHeroAndTurnsWithTheView) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(5);
  MiniMap* map = MiniMap::Instance();
  ASSERT_NE(map, nullptr);
  ASSERT_NE(SceneObject::Find("MiniMapFrame"), nullptr);
  SceneObject* hero = map->Target.Get();
  ASSERT_NE(hero, nullptr);
  Vec3 at = hero->transform.Position();
  Vec3 mapAt = map->Owner().transform.Position();
  EXPECT_NEAR(mapAt.x, at.x, 0.01f);
  EXPECT_NEAR(mapAt.z, at.z, 0.01f);
  Camera* view = Camera::Main();
  ASSERT_NE(view, nullptr);
  // MMLayer is a layer's index, so the shift makes its mask bit; zero means this camera skips that
  // layer.
  EXPECT_EQ(view->cullingMask & (1u << MarkForMiniMap::MMLayer), 0u) << "the game camera leaves the map layer out";
  float viewYaw = view->Owner().transform.EulerAngles().y;
  float mapYaw = map->MiniMapCamera->Owner().transform.EulerAngles().y;
  // The remainder wraps the difference into -180 to 180, so yaws of 359.8 and 0.1 differ by -0.3,
  // not 359.7.
  EXPECT_NEAR(std::remainder(viewYaw - mapYaw, 360.0f), 0, 0.5f);

  // The map's downward ray finds the plane under the camera: a waypoint lands there.
  ASSERT_NE(SceneObject::Find("MapPlane"), nullptr);
  // The argument is an offset from the map's centre, not a world position.
  map->LocateUserMark(Vec3(0));
  SceneObject* waypoint = map->UserMark.Get();
  ASSERT_NE(waypoint, nullptr);
  EXPECT_TRUE(waypoint->ActiveSelf());
  EXPECT_NEAR(waypoint->transform.Position().x, at.x, 0.5f);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
