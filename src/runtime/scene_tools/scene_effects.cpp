#include "runtime/scene_tools/scene_effects.h"

#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "hud/log/in_game_log_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/system/system_info.h"
#include "platform/ui/debug_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

UnderwaterEffect* UnderwaterEffect::Instance() {
  if (!instance) instance = SceneObject::FindOfType<UnderwaterEffect>();
  return instance.Get();
}

void UnderwaterEffect::OnCreate() {
  instance = this;
  // The own scene's look: a scene built behind the one on show is not the active one yet.
  Scene* scene = Owner().GetScene();
  const RenderSettings& settings = scene ? RenderSettings::Of(*scene) : RenderSettings::Active();
  noramalColor = settings.fogColor;
  normalFogStart = settings.fogStart;
  normalFogEnd = settings.fogEnd;
}

void UnderwaterEffect::OnStart() {
  if (Camera* rig = RigCamera()) gameCamera = rig;
}

void UnderwaterEffect::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

Camera* UnderwaterEffect::RigCamera() {
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return nullptr;
  SceneObject* view = rig->ViewCamera ? rig->ViewCamera.Get() : &rig->Owner();
  return &ViewLens::Of(*view);
}

void UnderwaterEffect::UnderwaterCameraEffect() {
  Camera* cam = gameCamera.Get();
  float cameraHeight = cam ? cam->GetTransform().Position().y : 0;
  if (cam && depth >= cameraHeight + kSurfaceMargin) {
    EnableEffect();
  } else {
    DisableEffect();
    depth = kNoWater;
  }
}

void UnderwaterEffect::EnableEffect() {
  if (effectEnabled) return;
  if (!gameCamera) gameCamera = RigCamera();
  RenderSettings& s = RenderSettings::Active();
  s.fog = true;
  s.fogEnd = FogStartDistance;
  s.fogStart = FogStartDistance * 0.25f;
  s.fogColor = FogColor;
  if (Camera* cam = gameCamera.Get()) {
    cam->clear = CameraClear::SolidColor;
    cam->backgroundColor = Vec4(FogColor, 1);
  }
  effectEnabled = true;
}

void UnderwaterEffect::DisableEffect() {
  if (!effectEnabled) return;
  RenderSettings& s = RenderSettings::Active();
  s.fog = false;
  s.fogColor = noramalColor;
  // The scene's distances first: the quality's far clip replaces them only when the player has chosen one.
  s.fogStart = normalFogStart;
  s.fogEnd = normalFogEnd;
  QualityManager::ChangeFog();
  if (Camera* cam = gameCamera.Get()) cam->clear = CameraClear::Sky;
  effectEnabled = false;
}

void SkyboxRotate::OnPhysicsStep() {
  RenderSettings::Active().skyRotation = static_cast<float>(Time::Now()) * kDegreesPerSecond;
}

float ScreenUtils::ScaleRatio() {
  return (static_cast<float>(SystemInfo::ScreenHeight()) + static_cast<float>(SystemInfo::ScreenWidth())) / 3000.0f;
}

float ScreenUtils::DpxRatio() {
  float dpi = SystemInfo::ScreenDpi();
  return dpi == 0 ? 1.0f : dpi / 160.0f;
}

void TestUI::OnFrame() {
  if (timer <= 0 && work) {
    if (InGameLogManager* feed = InGameLogManager::TryInstance())
      feed->RegisterNewMessage(MessageType::Gems, "geeeeems");
    timer = 1;
  } else {
    timer -= Time::Delta();
  }
  if (rotate)
    if (RectTransform* r = UIObject.Get()) r->GetTransform().Rotate(Vec3(0, 0, 15));
  if (rotateCanvas)
    if (RectTransform* r = UIObjectOnCanvas.Get()) r->GetTransform().Rotate(Vec3(0, 0, 10));
}

void TestUI::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("HUD test")) {
      bool on = work;
      if (Gui::Checkbox("A gems message each second", &on)) Work();
      if (UIObject) {
        on = rotate;
        if (Gui::Checkbox("Spin the test object", &on)) Rotate();
      }
      if (UIObjectOnCanvas) {
        on = rotateCanvas;
        if (Gui::Checkbox("Spin the canvas object", &on)) RotateCanvas();
      }
    }
  }
  Gui::End();
}

void DebugController::OnStart() {
#ifdef NDEBUG
  DebugMode = false;
#else
  DebugMode = true;
#endif
}

void DebugController::OnFrame() {
  if (!DebugMode) return;
  _timeFps += Time::UnscaledDelta();
  _framesCount += 1;
  if (_timeFps > 1) {
    _fps = _framesCount / _timeFps;
    _timeFps = 0;
    _framesCount = 0;
  }
}

void DebugController::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("Frame counter")) {
      Gui::Checkbox("Count frames", &DebugMode);
      Gui::TextF("{:.1f} frames a second", _fps);
      Gui::TextF("{} physics steps in the last frame", steps.FixedCounts());
      Gui::TextF("Scale ratio {:.2f}, dot ratio {:.2f}", ScreenUtils::ScaleRatio(), ScreenUtils::DpxRatio());
    }
  }
  Gui::End();
}

void UITemplate::Debug::LogMessage(const std::string& message) {
  if (Text* t = logText.Get()) t->text += "\n" + message;
}

}  // namespace bay
