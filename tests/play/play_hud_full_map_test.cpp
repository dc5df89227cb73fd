#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/scenes/scenes.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/marks/ui_mark_manager.h"
#include "hud/minimap/mini_map.h"
#include "hud/minimap/touch_pad_for_user_mark.h"
#include "missions/authoring/qwest_maker.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

bool Shows(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

TEST(PlayHudMap, FullMapFromTheMinimapSetsAWaypointThatTheScreenMarksWithItsDistance) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 1920, .height = 1080});
  ASSERT_TRUE(driver.Boot());
  driver.Step(5);
  MiniMap* map = MiniMap::Instance();
  ASSERT_NE(map, nullptr);
  // The small map's camera draws at the size its picture shows, not at the full map's.
  const Texture& picture = *map->MiniMapCamera->targetTexture;
  float smallSide = SceneObject::Find("MiniMapImage")->Get<RectTransform>()->ScreenRect().width;
  EXPECT_GE(picture.Width(), smallSide);
  EXPECT_LT(picture.Width(), smallSide + 16);
  EXPECT_EQ(picture.Height(), picture.Width());
  ASSERT_TRUE(driver.Tap("MiniMapFrame"));
  driver.Step(2);
  ASSERT_TRUE(Shows("FullMapPanel"));
  EXPECT_TRUE(map->IsFullScreen);
  EXPECT_EQ(picture.Width(), map->FullMapPixels);
  EXPECT_EQ(Time::Scale(), 0) << "the world waits while the map is open";

  // 100 px right of the image's centre on a 400 px image at size 120 is 60 m along the map.
  SceneObject* image = SceneObject::Find("FullMapImage");
  ASSERT_NE(image, nullptr);
  auto* pad = image->Get<TouchPadForUserMark>();
  ASSERT_NE(pad, nullptr);
  Camera& mapCamera = *map->MiniMapCamera;
  float size = mapCamera.orthographicSize;
  RectTransform* frameRect = image->Parent()->Get<RectTransform>();
  Vec2 oldSize = frameRect->SizeDelta();
  frameRect->SetSizeDelta({400, 400});
  mapCamera.orthographicSize = 120;
  Vec2 centre = image->Get<RectTransform>()->ScreenRect().Center();
  Vec3 offset = pad->PositionAddiction(centre + Vec2(100, 0));
  EXPECT_NEAR(offset.x, 60, 0.01f);
  EXPECT_NEAR(offset.z, 0, 0.01f);
  EXPECT_NEAR(pad->PositionAddiction(centre + Vec2(0, -50)).z, -30, 0.01f);
  frameRect->SetSizeDelta(oldSize);
  mapCamera.orthographicSize = size;
  driver.Step();

  // A press that drifts past the tolerance places nothing; a still one does after about a hundred frames.
  centre = image->Get<RectTransform>()->ScreenRect().Center();
  Vec2 at = centre + Vec2(120, 90);
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  driver.Step(20);
  ASSERT_TRUE(pad->HoldRing);
  EXPECT_TRUE(pad->HoldRing->Owner().ActiveInHierarchy()) << "a ring fills under the held finger";
  driver.Touch(0, InputEvent::Kind::FingerMove, at + Vec2(11, 0));
  driver.Step(110);
  EXPECT_FALSE(pad->HoldRing->Owner().ActiveSelf()) << "and goes once the press turns into a drag";
  driver.Touch(0, InputEvent::Kind::FingerUp, at + Vec2(11, 0));
  driver.Step();
  EXPECT_FALSE(map->UserMark->ActiveSelf()) << "a drag sets no waypoint";
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  driver.Step(110);
  EXPECT_TRUE(map->UserMark->ActiveSelf()) << "a still press sets the waypoint";
  driver.Touch(0, InputEvent::Kind::FingerUp, at);
  driver.Step();

  // Closing brings the small map back at its own size.
  float before = mapCamera.orthographicSize;
  ASSERT_TRUE(driver.Tap("CloseMapButton"));
  driver.Step(2);
  EXPECT_FALSE(Shows("FullMapPanel"));
  EXPECT_FALSE(map->IsFullScreen);
  EXPECT_EQ(mapCamera.orthographicSize, map->MiniMapOrthographicSize);
  EXPECT_LT(picture.Width(), smallSide + 16);
  EXPECT_GT(before, mapCamera.orthographicSize);
  EXPECT_EQ(Time::Scale(), 1);

  // Back in play the waypoint has a screen mark with whole metres.
  driver.Step(3);
  ASSERT_TRUE(Shows("WaypointScreenMark"));
  Text* label = SceneObject::Find("WaypointScreenMark")->FindDeep("Distance")->Get<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text.ends_with(" M")) << label->text;
  EXPECT_GT(std::stoi(label->text), 20);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The map's key promises a mark for each landmark and a waypoint that shows on screen: each must be seen as keyed.
TEST(PlayHudMap, EveryKeyedMarkShowsAsTheKeySaysIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  MiniMap* map = MiniMap::Instance();
  ASSERT_NE(map, nullptr);

  // No landmark lies under a job's mark, which is drawn over it.
  SceneObject* landmarks = SceneObject::Find("MapMarks");
  ASSERT_NE(landmarks, nullptr);
  std::vector<QwestNode*> jobs = SceneObject::FindAllOfType<QwestNode>(true);
  ASSERT_FALSE(jobs.empty());
  int checked = 0;
  for (Transform* child : landmarks->transform.Children()) {
    auto* mark = child->Owner().Get<MarkForMiniMap>();
    ASSERT_NE(mark, nullptr);
    float width = mark->IconScale * mark->IconSize.x;
    Vec3 at = child->Owner().transform.Position();
    for (QwestNode* job : jobs) {
      Vec3 start = job->Owner().transform.Position();
      EXPECT_GE(glm::length(Vec2(start.x - at.x, start.z - at.z)), width)
          << job->QwestTitle << " hides the mark of " << child->Owner().name;
    }
    ++checked;
  }
  EXPECT_GE(checked, 3);

  // The waypoint's screen mark wears the map's waypoint picture, not the metro's.
  SceneObject* screenMark = SceneObject::Find("WaypointScreenMark", true);
  ASSERT_NE(screenMark, nullptr);
  Image* icon = screenMark->FindDeep("Icon")->Get<Image>();
  ASSERT_TRUE(icon && icon->sprite && icon->sprite->image);
  MarkForMiniMap* userMark = map->UserMark->Get<MarkForMiniMap>();
  ASSERT_TRUE(userMark && userMark->IconImage);
  EXPECT_TRUE(icon->sprite->image->pixels == userMark->IconImage->Image().pixels);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayHudMap, MinimapMarkTurnsIntoAnEdgeArrowBeyondItsRange) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(5);
  MiniMap* map = MiniMap::Instance();
  ASSERT_NE(map, nullptr);
  SceneObject* hero = map->Target.Get();
  ASSERT_NE(hero, nullptr);
  SceneObject* userMark = map->UserMark.Get();
  ASSERT_NE(userMark, nullptr);
  auto* mark = userMark->Get<MarkForMiniMap>();
  ASSERT_NE(mark, nullptr);
  // The small map shows 120 m less the 13 m margin.
  userMark->SetActive(true);
  for (float d : {100.0f, 150.0f}) {
    userMark->transform.SetPosition(hero->transform.Position() + Vec3(d, 0, 0));
    driver.Step(2);
    bool arrow = mark->Arrow() && mark->Arrow()->ActiveSelf();
    EXPECT_EQ(arrow, d > 107) << d;
    EXPECT_EQ(mark->Icon()->ActiveSelf(), !arrow) << d;
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Into play, then onto the full map by a tap on the small one.
void OpenFullMap(GameDriver& driver) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(5);
  ASSERT_TRUE(driver.Tap("MiniMapFrame"));
  driver.Step(2);
  ASSERT_TRUE(Shows("FullMapPanel"));
}

// A finger held on a zoom button zooms the full map on until it is lifted, also while the world waits.
TEST(PlayHudMap, HeldZoomButtonsZoomTheFullMapUntilLetGo) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_NO_FATAL_FAILURE(OpenFullMap(driver));
  Camera& camera = *MiniMap::Instance()->MiniMapCamera;
  auto centreOf = [](const char* name) {
    return SceneObject::Find(name)->Get<RectTransform>()->ScreenRect().Center();
  };
  auto hold = [&](const char* button, float seconds) {
    float before = camera.orthographicSize;
    driver.Touch(0, InputEvent::Kind::FingerDown, centreOf(button));
    driver.Wait(seconds);
    float held = camera.orthographicSize;
    driver.Touch(0, InputEvent::Kind::FingerUp, centreOf(button));
    driver.Step(2);
    float after = camera.orthographicSize;
    driver.Wait(0.5f);
    EXPECT_EQ(camera.orthographicSize, after) << button << ": letting go stops the zoom";
    return std::pair{held - before, after};
  };
  auto [out, outAt] = hold("ZoomOutButton", 0.5f);
  EXPECT_GT(out, 100) << "holding minus shows more of the map";
  auto [in, inAt] = hold("ZoomInButton", 0.3f);
  EXPECT_LT(in, -100) << "holding plus comes closer";
  EXPECT_LT(inAt, outAt);
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Zoomed all the way out the city still fills most of the full map, and dragged as far as a finger goes, the map
// shows no more than a band of sea past the map's area: never a speck of city in an empty sea.
TEST(PlayHudMap, TheFullMapZoomsAndDragsNoFurtherThanTheCityAndABandOfSea) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_NO_FATAL_FAILURE(OpenFullMap(driver));
  MiniMap& map = *MiniMap::Instance();
  Camera& camera = *map.MiniMapCamera;
  const float width = map.WorldSpace->size.x;
  const Vec3 middle = map.WorldSpace->Owner().transform.Position();
  auto centreOf = [](const char* name) {
    return SceneObject::Find(name)->Get<RectTransform>()->ScreenRect().Center();
  };
  auto hold = [&](const char* button, float seconds) {
    driver.Touch(0, InputEvent::Kind::FingerDown, centreOf(button));
    driver.Wait(seconds);
    driver.Touch(0, InputEvent::Kind::FingerUp, centreOf(button));
    driver.Step(2);
  };
  hold("ZoomOutButton", 4);
  EXPECT_GE(width / (2 * camera.orthographicSize), 0.8f) << "zoomed out, the map's area fills most of the view";

  hold("ZoomInButton", 4);
  EXPECT_EQ(camera.orthographicSize, map.MinOrthographicSize);
  Rect picture = SceneObject::Find("FullMapPanel")->FindDeep("FullMapImage")->Get<RectTransform>()->ScreenRect();
  for (int drag = 0; drag < 8; ++drag) {
    Vec2 at = picture.Center() - Vec2(picture.width * 0.4f, picture.height * 0.4f);
    driver.Touch(0, InputEvent::Kind::FingerDown, at);
    for (int step = 0; step < 8; ++step) {
      at += Vec2(picture.width * 0.1f, picture.height * 0.1f);
      driver.Touch(0, InputEvent::Kind::FingerMove, at);
      driver.Step();
    }
    driver.Touch(0, InputEvent::Kind::FingerUp, at);
    driver.Step(2);
  }
  Vec3 look = map.Owner().transform.Position();
  float off = glm::length(Vec2(look.x - middle.x, look.z - middle.z));
  EXPECT_GT(off, 1) << "the drags moved the map";
  EXPECT_LE(off + camera.orthographicSize, 0.75f * width) << "dragged away, the view keeps to a narrow band of sea";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Two fingers spread apart about the map's middle zoom in where the map stands: the finger that also drags across
// the map pans it no more than the pinch's middle moves, which is not at all.
TEST(PlayHudMap, APinchZoomsTheFullMapWithoutDraggingItAside) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_NO_FATAL_FAILURE(OpenFullMap(driver));
  MiniMap& map = *MiniMap::Instance();
  Camera& camera = *map.MiniMapCamera;
  const Vec3 before = map.Owner().transform.Position();
  const float size = camera.orthographicSize;
  Vec2 middle = SceneObject::Find("FullMapImage")->Get<RectTransform>()->ScreenRect().Center();
  Vec2 a = middle - Vec2(20, 0), b = middle + Vec2(20, 0);
  driver.Touch(0, InputEvent::Kind::FingerDown, a);
  driver.Touch(1, InputEvent::Kind::FingerDown, b);
  driver.Step();
  for (int step = 0; step < 12; ++step) {
    a.x -= 15;
    b.x += 15;
    driver.Touch(0, InputEvent::Kind::FingerMove, a);
    driver.Touch(1, InputEvent::Kind::FingerMove, b);
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, b);
  driver.Touch(0, InputEvent::Kind::FingerUp, a);
  driver.Step(2);
  EXPECT_LT(camera.orthographicSize, size - 50) << "spreading the fingers zooms in";
  Vec3 after = map.Owner().transform.Position();
  EXPECT_LT(glm::length(Vec2(after.x - before.x, after.z - before.z)), 1) << "the map stays where it stood";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A waypoint held on the full map behind the hero shows as an icon on the small map; walking away from it past the
// small map's range turns it into an arrow on the map's edge.
TEST(PlayHudMap, AWaypointLeftBehindTurnsIntoAnEdgeArrowOnceOutOfRange) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(5);
  MiniMap* map = MiniMap::Instance();
  ASSERT_NE(map, nullptr);
  SceneObject* hero = map->Target.Get();
  ASSERT_NE(hero, nullptr);
  auto* mark = map->UserMark->Get<MarkForMiniMap>();
  ASSERT_NE(mark, nullptr);
  Vec3 ahead = ViewForward();
  ahead.y = 0;
  ahead = Normalize(ahead);

  // On the full map, a finger held still 95 m behind him.
  ASSERT_TRUE(driver.Tap("MiniMapFrame"));
  driver.Step(2);
  Camera& camera = *map->MiniMapCamera;
  Rect image = SceneObject::Find("FullMapImage")->Get<RectTransform>()->ScreenRect();
  Vec3 want = hero->transform.Position() - ahead * 95.0f - camera.Owner().transform.Position();
  float pixelsPerMetre = image.height / (2 * camera.orthographicSize);
  Vec2 at = image.Center() + Vec2(want.x, want.z) * pixelsPerMetre;
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  driver.Step(110);
  driver.Touch(0, InputEvent::Kind::FingerUp, at);
  driver.Step();
  ASSERT_TRUE(map->UserMark->ActiveSelf()) << "the held finger sets the waypoint";
  ASSERT_TRUE(driver.Tap("CloseMapButton"));
  driver.Step(3);
  auto apart = [&] {
    Vec3 d = map->UserMark->transform.Position() - hero->transform.Position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  ASSERT_LT(apart(), 105) << "the waypoint lies within the small map's range";
  EXPECT_TRUE(mark->Icon()->ActiveSelf());

  // He walks on, away from it.
  driver.SetKey(Key::W, true);
  bool arrow = driver.WaitUntil([&] { return mark->Arrow() && mark->Arrow()->ActiveSelf(); }, 12);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(arrow) << "still " << apart() << " m apart";
  EXPECT_GT(apart(), 105);
  EXPECT_FALSE(mark->Icon()->ActiveSelf());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
