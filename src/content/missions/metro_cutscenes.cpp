#include "content/missions/metro_cutscenes.h"

#include <functional>
#include <utility>

#include "camera_input/config/config_sets.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "missions/cutscenes/cutscene_steps.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "runtime/metro/metro_manager.h"

namespace bay::missions {

namespace {

constexpr Vec3 kStairsFoot{0, 0, 2.0f};       ///< Where the walk down ends, station space (m): at the stairwell.
constexpr Vec3 kPavement{0.6f, 0, 4.8f};      ///< Where the walk up ends (m): on along the pavement.
constexpr Vec3 kEnterCamera{4.5f, 2.6f, 7.5f};  ///< The fixed camera on the way down.
constexpr Vec3 kExitCamera{4.0f, 2.2f, 9.5f};  ///< And on the way up, from the road side too.
constexpr float kWalkSpeed = 0.6f;            ///< A walking pace of the motor.
constexpr float kWalkTime = 8;                ///< s a walk frame may take before the cutscene gives up.

/// The look-at camera mode the cutscene cameras take from the pools.
SceneObject& CameraModeTemplate() {
  SceneObject& mode = SceneObject::CreateTemplate("CutsceneLookAtMode");
  mode.Add<LookAtConfig>();
  mode.Add<LookAtCameraMode>();
  return mode;
}

SceneObject& Point(SceneObject& station, const char* name, Vec3 local) {
  SceneObject& o = SceneObject::Create(name, &station);
  o.transform.SetLocalPosition(local);
  return o;
}

CustscenCameraControl& Camera(SceneObject& holder, SceneObject& mode, SceneObject& at) {
  CustscenCameraControl& camera = holder.Add<CustscenCameraControl>();
  camera.Name = "FixedCamera";
  camera.CameraMode = mode;
  camera.CameraPosition = at;
  return camera;
}

CutscenePlayerMoveToPoint& Walk(SceneObject& holder, SceneObject& to) {
  CutscenePlayerMoveToPoint& walk = holder.Add<CutscenePlayerMoveToPoint>();
  walk.Name = "Walk";
  walk.EndPosition = to;
  walk.MoveSpeed = kWalkSpeed;
  walk.IsMainAction = true;
  return walk;
}

AnimatePanel& Fade(SceneObject& holder, Vec4 from, Vec4 to, float timeOut, float speed, bool main) {
  AnimatePanel& fade = holder.Add<AnimatePanel>();
  fade.Name = "Fade";
  fade.StartColor = from;
  fade.EndColor = to;
  fade.TimeOut = timeOut;
  fade.Speed = speed;
  fade.IsMainAction = main;
  return fade;
}

Metro::Cutscene Play(CutsceneManager& manager) {
  Ref<CutsceneManager> handle(manager);
  return [handle](std::function<void()> onComplete, std::function<void()> onCutShort) {
    if (CutsceneManager* m = handle.Get())
      m->Init(std::move(onComplete), std::move(onCutShort));
    else if (onComplete)
      onComplete();
  };
}

void StationCutscenes(Metro& station, SceneObject& mode) {
  SceneObject& root = station.Owner();
  SceneObject& holder = SceneObject::Create("Cutscenes", &root);

  // Down: walk to the stairs, then the screen goes dark; the walk is the last step of its frame.
  SceneObject& enter = SceneObject::Create("EnterCutscene", &holder);
  CutsceneManager& down = enter.Add<CutsceneManager>();
  SceneObject& enterView = Point(root, "EnterCameraPoint", kEnterCamera);
  SceneObject& stairs = Point(root, "StairsFoot", kStairsFoot);
  SceneObject& walkIn = SceneObject::Create("WalkIn", &enter);
  CustscenCameraControl& watchIn = Camera(walkIn, mode, enterView);
  CutscenePlayerMoveToPoint& toStairs = Walk(walkIn, stairs);
  SceneObject& dark = SceneObject::Create("GoDark", &enter);
  CustscenCameraControl& watchDark = Camera(dark, mode, enterView);
  AnimatePanel& toBlack = Fade(dark, {0, 0, 0, 0}, {0, 0, 0, 1}, 0.6f, 20, true);
  down.Scenes.push_back(
      {.Name = "WalkIn", .Scenes = {Ref<Cutscene>(&watchIn), Ref<Cutscene>(&toStairs)}, .Time = kWalkTime, .EndMainAction = true});
  down.Scenes.push_back(
      {.Name = "GoDark", .Scenes = {Ref<Cutscene>(&watchDark), Ref<Cutscene>(&toBlack)}, .Time = 3, .EndMainAction = true});
  station.MainEnterCutsceneManager = Play(down);

  // Up: out of the dark, a few steps along the pavement.
  SceneObject& exit = SceneObject::Create("ExitCutscene", &holder);
  CutsceneManager& up = exit.Add<CutsceneManager>();
  SceneObject& exitView = Point(root, "ExitCameraPoint", kExitCamera);
  SceneObject& pavement = Point(root, "PavementPoint", kPavement);
  SceneObject& walkOut = SceneObject::Create("WalkOut", &exit);
  CustscenCameraControl& watchOut = Camera(walkOut, mode, exitView);
  AnimatePanel& fromBlack = Fade(walkOut, {0, 0, 0, 1}, {0, 0, 0, 0}, 1.2f, 6, false);
  CutscenePlayerMoveToPoint& out = Walk(walkOut, pavement);
  up.Scenes.push_back({.Name = "WalkOut",
                       .Scenes = {Ref<Cutscene>(&watchOut), Ref<Cutscene>(&fromBlack), Ref<Cutscene>(&out)},
                       .Time = kWalkTime,
                       .EndMainAction = true});
  station.MainExitCutsceneManager = Play(up);
}

}  // namespace

void BuildMetroCutscenes(Scene& scene) {
  SceneObject* mode = nullptr;
  for (SceneObject* root : scene.Roots())
    if (Metro* station = root->Get<Metro>()) {
      if (!mode) mode = &CameraModeTemplate();
      StationCutscenes(*station, *mode);
    }
}

}  // namespace bay::missions
