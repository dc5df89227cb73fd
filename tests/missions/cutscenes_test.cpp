// The cutscene sequencer with fade steps: frames follow each other as their steps end, a main step can end its
// frame, a frame past its time limit or the player's death stops the sequence by force, and each end runs only
// its own callback.

#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/modes/debug_camera_mode.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "hud/menus/menu_panel_manager.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "missions/cutscenes/cutscene_steps.h"
#include "platform/ui/image.h"
#include "player/managers/player_die_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

// Builds a HUD with two panels, the game's and the cutscene's, and one sequence without frames.
// Each test fills manager->Scenes, calls Play and steps the engine. The two counters tell a normal
// end from a forced one, so a test can check both that its callback ran once and that the other
// did not run.
class Cutscenes : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject& hud = SceneObject::Create("Hud");
    panels = &hud.Add<MenuPanelManager>();
    game = &SceneObject::Create("GamePanel", &hud);
    screen = &SceneObject::Create("CutscenePanel", &hud);
    image = &screen->Add<Image>();
    // Off at first, so the screen shows up only through the panel manager once a sequence opens
    // it.
    screen->SetActive(false);
    CutscenePanel& panel = hud.Add<CutscenePanel>();
    panel.CutsceneAnimator = *screen;
    panel.mainAnimator = *game;
    panel.MenuManager = *panels;
    // The game panel has to be current before a sequence starts: the tests expect to find it
    // current again after either kind of end.
    panels->OpenPanel(*game);
    manager = &SceneObject::Create("Sequence").Add<CutsceneManager>();
  }
  // Makes a fade from opaque black to fully transparent black that lasts timeOut seconds. A main
  // fade ends the whole frame when that frame sets EndMainAction. All fades here colour the same
  // image, so its alpha shows what the running one has done.
  AnimatePanel& Fade(float timeOut, bool main = false) {
    AnimatePanel& f = SceneObject::Create("Fade").Add<AnimatePanel>();
    f.StartColor = {0, 0, 0, 1};
    f.EndColor = {0, 0, 0, 0};
    f.TimeOut = timeOut;
    f.Speed = 6;
    f.IsMainAction = main;
    return f;
  }
  void Play() {
    // Init both starts the sequence and hands over its two callbacks: the first for a normal end,
    // the second for a stop by force.
    manager->Init([this] { ++completed; }, [this] { ++forced; });
  }
  MenuPanelManager* panels = nullptr;
  SceneObject *game = nullptr, *screen = nullptr;
  Image* image = nullptr;
  CutsceneManager* manager = nullptr;
  int completed = 0, forced = 0;
};

TEST_F(Cutscenes, FramesFollowAsTheirStepsEndAndTheLastCompletesWithTheHudBack) {
  AnimatePanel& first = Fade(0.3f);
  AnimatePanel& second = Fade(0.3f);
  manager->Scenes = {{.Name = "in", .Scenes = {Ref<Cutscene>(&first)}}, {.Name = "out", .Scenes = {Ref<Cutscene>(&second)}}};
  Play();
  EXPECT_TRUE(manager->Inited());
  EXPECT_EQ(panels->CurrentPanel(), screen) << "the cutscene panel stands in for the HUD";
  EXPECT_EQ(image->color.w, 1) << "a fade starts from its first colour";
  Steps(10);
  // Strictly between the two end colours: the fade is under way, neither stuck at its start nor
  // jumped to its end.
  EXPECT_LT(image->color.w, 1);
  EXPECT_GT(image->color.w, 0);
  // Waits for the change of frame instead of counting an exact number of steps; the limit of 40
  // keeps a stuck frame from hanging the test.
  for (int i = 0; i < 40 && manager->CurrentIndex() == 0; ++i) Steps(1);
  EXPECT_EQ(manager->CurrentIndex(), 1);
  EXPECT_FALSE(first.IsPlaying);
  EXPECT_TRUE(second.IsPlaying);
  for (int i = 0; i < 40 && manager->Inited(); ++i) Steps(1);
  EXPECT_FALSE(manager->Inited());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(forced, 0);
  EXPECT_EQ(panels->CurrentPanel(), game);
}

TEST_F(Cutscenes, AMainStepEndsItsFrameAndTheOthersWithIt) {
  AnimatePanel& main = Fade(0.2f, true);
  // Its own time-out of 5 s lies far beyond the main fade's 0.2 s, so the frame can end this early
  // only through the main step.
  AnimatePanel& slow = Fade(5);
  manager->Scenes = {{.Name = "one", .Scenes = {Ref<Cutscene>(&main), Ref<Cutscene>(&slow)}, .EndMainAction = true}};
  Play();
  Steps(30);
  EXPECT_FALSE(manager->Inited());
  EXPECT_FALSE(slow.IsPlaying);
  EXPECT_EQ(completed, 1);
  // The main fade blends once more in the frame it times out in, over the clearing of the one ended with it.
  EXPECT_EQ(image->color, main.CurrentColor);
  // Some alpha is left because the blend has not quite reached its end colour. A plain clear would
  // leave 0, so this tells the two results apart.
  EXPECT_GT(image->color.w, 0);
}

TEST_F(Cutscenes, AFramePastItsLimitOrADeathStopsTheSequenceByForce) {
  struct Case {
    const char* why;
    bool die;
  };
  // Both cases share one scene, so the counters are reset, and each case gets its own death
  // manager, destroyed at its end.
  for (Case c : {Case{"the time limit", false}, Case{"the player's death", true}}) {
    SCOPED_TRACE(c.why);
    completed = forced = 0;
    PlayerDieManager& deaths = SceneObject::Create("Deaths").Add<PlayerDieManager>();
    AnimatePanel& endless = Fade(100);
    // The fade of 100 s cannot end the frame itself. In the death case the limit is 10 s, beyond
    // the 45 steps run here, so the death must be what stops it; in the other case 0.5 s runs out
    // within them.
    manager->Scenes = {{.Name = "long", .Scenes = {Ref<Cutscene>(&endless)}, .Time = c.die ? 10.0f : 0.5f}};
    Play();
    Steps(5);
    if (c.die) deaths.PlayerDiedEvent.Raise(1.0f);
    Steps(40);
    EXPECT_FALSE(manager->Inited());
    EXPECT_FALSE(endless.IsPlaying);
    EXPECT_EQ(image->color, Vec4(0)) << "a fade stopped before its time-out leaves the screen clear";
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(panels->CurrentPanel(), game);
    deaths.PlayerDiedEvent.Raise(2.0f);
    EXPECT_EQ(forced, 1) << "a death after the end does nothing";
    SceneObject::Destroy(deaths.Owner());
    // Gives the engine a frame after the destroy before the next case creates another death
    // manager.
    Steps(1);
  }
}

/// A rig whose start-up mode is an empty one, the pools, and a look-at template the camera steps take from them.
class CutsceneCameras : public Cutscenes {
 protected:
  void SetUp() override {
    Cutscenes::SetUp();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject& root = SceneObject::Create("CameraRoot");
    // The whole rig is built under an inactive root, so the camera manager wakes with its start-up
    // mode and target already set.
    root.SetActive(false);
    SceneObject& rigObject = SceneObject::Create("Rig", &root);
    rig = &rigObject.Add<CameraManager>();
    SceneObject& emptyObject = SceneObject::Create("Empty", &root);
    emptyObject.Add<EmptyConfig>();
    startMode = &emptyObject.Add<EmptyCameraMode>();
    rig->ActivateModeOnStart = Ref<CameraMode>(startMode);
    rig->CameraTarget = SceneObject::Create("Target");
    root.SetActive(true);
    lookTemplate = &SceneObject::CreateTemplate("LookAtTemplate");
    lookTemplate->Add<LookAtConfig>();
    lookTemplate->Add<LookAtCameraMode>();
  }
  // Makes a camera step that looks from the given point. The step refers to the template, while
  // the mode in use is an instance taken from the pools, so tests recognise it by its type and not
  // by its address.
  CustscenCameraControl& Camera(Vec3 at) {
    SceneObject& point = SceneObject::Create("CameraPoint");
    point.transform.SetPosition(at);
    CustscenCameraControl& c = SceneObject::Create("CameraStep").Add<CustscenCameraControl>();
    c.CameraMode = *lookTemplate;
    c.CameraPosition = point;
    return c;
  }
  Vec3 CameraAt() const { return rig->Camera().transform.Position(); }
  CameraManager* rig = nullptr;
  CameraMode* startMode = nullptr;
  SceneObject* lookTemplate = nullptr;
};

TEST_F(CutsceneCameras, ConsecutiveCameraFramesKeepTheCutsceneModeAndTheLastGivesTheStartModeBack) {
  ASSERT_EQ(rig->GetCurrentCameraMode(), startMode);
  CustscenCameraControl& first = Camera({10, 3, 0});
  CustscenCameraControl& second = Camera({-10, 3, 0});
  AnimatePanel& fadeA = Fade(0.2f, true);
  AnimatePanel& fadeB = Fade(0.2f, true);
  AnimatePanel& fadeC = Fade(0.2f, true);
  // Frames "a" and "b" each hold a camera step and "c" holds none. The change back to the start-up
  // mode is therefore due between "b" and "c", and not between "a" and "b".
  manager->Scenes = {
      {.Name = "a", .Scenes = {Ref<Cutscene>(&first), Ref<Cutscene>(&fadeA)}, .EndMainAction = true},
      {.Name = "b", .Scenes = {Ref<Cutscene>(&second), Ref<Cutscene>(&fadeB)}, .EndMainAction = true},
      {.Name = "c", .Scenes = {Ref<Cutscene>(&fadeC)}, .EndMainAction = true}};
  Play();
  Steps(2);
  CameraMode* inUse = rig->GetCurrentCameraMode();
  EXPECT_NE(inUse, startMode);
  EXPECT_NE(dynamic_cast<LookAtCameraMode*>(inUse), nullptr) << "a look-at mode from the pools";
  EXPECT_LT(Distance(CameraAt(), Vec3(10, 3, 0)), 1e-3f) << "the camera stands at its point";
  EXPECT_FALSE(first.ChangesModeBack()) << "the next frame holds a camera step";
  EXPECT_TRUE(second.ChangesModeBack());
  // Watch every frame across the switch: the start-up mode never comes back in between.
  bool reverted = false;
  for (int i = 0; i < 60 && manager->CurrentIndex() < 2; ++i) {
    Steps(1);
    // The start-up mode is right once frame 2 is reached, so it counts as a fault only while the
    // index is still below 2. The |= keeps a single bad frame on record to the end of the loop.
    reverted |= rig->GetCurrentCameraMode() == startMode && manager->CurrentIndex() < 2;
  }
  EXPECT_FALSE(reverted);
  ASSERT_EQ(manager->CurrentIndex(), 2);
  EXPECT_EQ(rig->GetCurrentCameraMode(), startMode) << "after the last camera step";
  for (int i = 0; i < 60 && manager->Inited(); ++i) Steps(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(CutsceneCameras, AFrameThatRunsOutGivesTheStartModeBackWithTheForcedStop) {
  CustscenCameraControl& camera = Camera({0, 5, -8});
  AnimatePanel& endless = Fade(100);
  // Neither step ends within the limit of 0.3 s, so the frame runs out and the camera step is
  // stopped by force, not by a following frame.
  manager->Scenes = {{.Name = "long", .Scenes = {Ref<Cutscene>(&camera), Ref<Cutscene>(&endless)}, .Time = 0.3f}};
  Play();
  Steps(3);
  // Makes sure the cutscene camera had really taken over; otherwise the final check would pass
  // without any change back.
  ASSERT_NE(rig->GetCurrentCameraMode(), startMode);
  Steps(30);
  EXPECT_FALSE(manager->Inited());
  EXPECT_EQ(forced, 1);
  EXPECT_FALSE(camera.IsPlaying);
  EXPECT_EQ(rig->GetCurrentCameraMode(), startMode);
}

}  // namespace
}  // namespace bay
