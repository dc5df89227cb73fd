#include "content/scenes/benchmark_scene.h"

#include "content/scenes/scene_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/benchmark/performance_test.h"
#include "runtime/performance/auto_frame_rate_manager.h"
#include "runtime/performance/garbage_memory_manager.h"

namespace bay {

namespace {
constexpr float kCpuSeconds = 2, kFpsSeconds = 3, kLoadSeconds = 3;
constexpr float kLoadObjects = 120, kLoadAlive = 60;
constexpr float kLoadScore = 100;  ///< The load test only loads; its score is authored.
constexpr int kLoadPoints = 6;
}  // namespace

void BuildBenchmarkScene(Scene&) {
  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform.SetPosition({0, 6, -18});
  cameraObject.transform.SetEulerAngles({15, 0, 0});
  cameraObject.Add<Camera>();
  cameraObject.Add<AudioListener>();
  BuildBackgroundMusic();

  SceneObject& screen = SceneObject::Create("PerformanceDetecting");
  CPUTest& cpu = SceneObject::Create("CPUTest", &screen).Add<CPUTest>();
  cpu.DetectingTime = kCpuSeconds;
  FpsTest& fps = SceneObject::Create("FpsTest", &screen).Add<FpsTest>();
  fps.DetectingTime = kFpsSeconds;
  InstantiateTest& load = SceneObject::Create("InstantiateTest", &screen).Add<InstantiateTest>();
  load.DetectingTime = kLoadSeconds;
  load.InstantiateObjectsCount = kLoadObjects;
  load.MaxObjectOnScene = kLoadAlive;
  load.Result = kLoadScore;
  SceneObject& box = SceneObject::CreateTemplate("LoadBox");
  box.Add<MeshRenderer>().mesh = Mesh::Create(MakeBox(Vec3(1), Vec4(0.8f, 0.5f, 0.2f, 1)));
  load.InstantiateObjects.push_back(box);
  for (int i = 0; i < kLoadPoints; ++i) {
    SceneObject& p = SceneObject::Create("Point" + std::to_string(i), &screen);
    p.transform.SetPosition({static_cast<float>(i - kLoadPoints / 2) * 3.0f, 1 + static_cast<float>(i % 3), 0});
    load.InstantiatePoints.push_back(p);
  }
  PerformanceDetecting& detecting = screen.Add<PerformanceDetecting>();
  detecting.TestGroups = {{"Processor and frames", {&cpu, &fps}}, {"Load", {&load}}};
  SceneObject& panel = SceneObject::Create("ResultPanel", &screen);
  panel.SetActive(false);
  detecting.ResultPanel = panel;
  detecting.nextScene = SceneManager::Exists("MainMenu") ? "MainMenu" : "Streets";
  screen.Add<ClearGC>();
}

}  // namespace bay
