#include "content/scenes/benchmark_scene.h"

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scene_sound.h"
#include "content/ui/theme.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "hud/menus/enable_panel_activation.h"
#include "platform/math/math.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/benchmark/performance_test.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/performance/auto_frame_rate_manager.h"
#include "runtime/performance/garbage_memory_manager.h"

namespace bay {

namespace {
using namespace theme;

constexpr float kCpuSeconds = 2, kFpsSeconds = 3, kLoadSeconds = 3;
constexpr float kLoadObjects = 120, kLoadAlive = 60;
constexpr float kLoadScore = 100;  ///< The load test only loads; its authored score is not counted.
constexpr int kLoadPoints = 6;
constexpr float kLoadRowAhead = 14;  ///< The load test's row of boxes stands this far down the street (m).
constexpr const char* kSlowMessage = "The game may run slowly. The lowest graphics settings are chosen for you.";
constexpr const char* kMemoryMessage =
    "Your device has less memory than the game needs. The lowest graphics settings are chosen for you.";

/// The screen over the test objects: a caption, the progress bar with its percentage, and the result panel that a
/// weak device sees, whose one button plays on anyway.
void BenchmarkScreen(PerformanceDetecting& detecting) {
  SceneObject& canvas = MakeCanvas("BenchmarkCanvas");
  // Its foot stands above the banner ad along the bottom edge, which would cover the percentage.
  SceneObject& strip = Element("ProgressStrip", canvas, {0.5f, 0}, {0.5f, 0}, {0, 130}, {1100, 230}, {0.5f, 0});
  Panel(strip);
  AddLabel(strip, "Caption", "Tuning the graphics to your device…", {0, 1}, {1, 1}, {0, -24}, {-60, 60}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1})
      .face = FontFace::Bold;
  Image& fill = MakeBar(strip, "ProgressBar", kCenter, {0, -20}, {900, 34}, Rgba(palette::kUiAccent));
  fill.type = ImageType::Simple;
  SceneObject& barObject = *fill.Owner().Parent();
  Slider& slider = Gauge(barObject, fill.Owner());
  slider.SetValueWithoutNotify(0);
  Text& percent = AddLabel(strip, "ProgressText", "0%", {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 50}, kBodySize);
  detecting.ProgressBar = slider;
  detecting.ProgressText = percent;

  SceneObject& result = Fill("ResultPanel", canvas);
  Veil(result);
  SceneObject& card = Element("ResultCard", result, kCenter, kCenter, {0, 0}, {940, 460});
  Panel(card);
  AddLabel(card, "Title", "Your device is below the minimum", {0, 1}, {1, 1}, {0, -40}, {-80, 70}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1})
      .face = FontFace::Bold;
  Text& message = AddLabel(card, "Message", kSlowMessage, {0, 0}, {1, 1}, {0, 40}, {-120, -260}, kBodySize);
  // When the panel comes up, the memory check tells which of the two reasons it is.
  CheckRAM& memory = result.Add<CheckRAM>();
  memory.minRAMRequired = FloatToInt(detecting.MinRam);
  Ref<CheckRAM> memoryRef(memory);
  Ref<Text> messageRef(message);
  Ref<SceneObject> stripRef(strip);
  result.Add<EnablePanelActivation>().enableEvent.Add(nullptr, 0, [memoryRef, messageRef, stripRef] {
    // The tests are over: the card stands in for the progress, whose caption would peek out under its foot.
    if (SceneObject* progress = stripRef.Get()) progress->SetActive(false);
    CheckRAM* check = memoryRef.Get();
    Text* text = messageRef.Get();
    if (!check || !text) return;
    check->CheckDeviceRam();
    text->text = check->highEndDevice ? kSlowMessage : kMemoryMessage;
  });
  Button& play = MakeButton(card, "PlayAnywayButton", "Play anyway", ButtonStyle::Primary, {0.5f, 0}, {0, 100},
                            {460, kButtonHeight}, static_cast<int>(Icon::Play));
  Ref<PerformanceDetecting> handle(detecting);
  play.authoredClick.Add(nullptr, 0, [handle] {
    if (PerformanceDetecting* d = handle.Get()) d->PlayAnyway();
  });
  result.SetActive(false);
  detecting.ResultPanel = result;
}
}  // namespace

void BuildBenchmarkScene(Scene& scene) {
  // The frame-rate test draws what play draws: the island, its sun and sky, seen down the main street.
  SceneObject& cameraObject = BuildCityScene(scene);
  cameraObject.Add<AudioListener>();
  BuildBackgroundMusic();

  SceneObject& screen = SceneObject::Create("PerformanceDetecting");
  // The processor test's lead time is sized for a phone: a desktop scores it near full marks however it draws, so
  // it and the load test only load the machine while the frames are counted, and the frame rate alone is scored.
  CPUTest& cpu = SceneObject::Create("CPUTest", &screen).Add<CPUTest>();
  cpu.DetectingTime = kCpuSeconds;
  cpu.IsNotReturnResults = true;
  FpsTest& fps = SceneObject::Create("FpsTest", &screen).Add<FpsTest>();
  fps.DetectingTime = kFpsSeconds;
  InstantiateTest& load = SceneObject::Create("InstantiateTest", &screen).Add<InstantiateTest>();
  load.DetectingTime = kLoadSeconds;
  load.InstantiateObjectsCount = kLoadObjects;
  load.MaxObjectOnScene = kLoadAlive;
  load.Result = kLoadScore;
  load.IsNotReturnResults = true;
  SceneObject& box = SceneObject::CreateTemplate("LoadBox");
  // A renderer with no material draws nothing: the boxes need one to load the renderer at all. They are the street's
  // delivery crates, taped round, rather than bare blocks standing in the road.
  auto& boxRenderer = box.Add<MeshRenderer>();
  MeshBuilder crate("LoadBox");
  crate.SetColor(palette::Hex(0xB08656));
  crate.Box(Vec3(1));
  crate.SetColor(palette::kUiAccent);
  crate.Box(Vec3(0.16f, 1.01f, 1.01f));
  crate.Box(Vec3(1.01f, 1.01f, 0.16f));
  boxRenderer.mesh = Mesh::Create(crate.Build());
  boxRenderer.SetMaterial(Material::Create(Vec4(1), "LoadBox"));
  load.InstantiateObjects.push_back(box);
  // The load test's boxes appear in stacks of two across the street ahead.
  const Transform& view = cameraObject.transform;
  Vec3 ahead = Normalize(Vec3(view.Forward().x, 0, view.Forward().z));
  Vec3 across = Cross(kVec3Up, ahead);
  Vec3 row = view.Position() + ahead * kLoadRowAhead;
  for (int i = 0; i < kLoadPoints; ++i) {
    SceneObject& p = SceneObject::Create("Point" + std::to_string(i), &screen);
    Vec3 at = row + across * (static_cast<float>(i / 2 - kLoadPoints / 4) * 3.0f);
    p.transform.SetPosition({at.x, CityPlan::kGroundHeight + 0.5f + static_cast<float>(i % 2), at.z});
    load.InstantiatePoints.push_back(p);
  }
  PerformanceDetecting& detecting = screen.Add<PerformanceDetecting>();
  detecting.TestGroups = {{"Processor and frames", {&cpu, &fps}}, {"Load", {&load}}};
  BenchmarkScreen(detecting);
  // The menu loads behind the screen and shows once the benchmark has chosen a level.
  if (SceneManager::Exists(SceneLoader::NameOf(SceneLoader::SceneName::Menu))) {
    SceneLoader& loader = screen.Add<SceneLoader>();
    loader.sceneName = SceneLoader::SceneName::Menu;
    loader.isGamePlay = false;
    detecting.sceneLoader = loader;
  }
  screen.Add<ClearGC>();
}

}  // namespace bay
