#include "runtime/scene_tools/scene_effects.h"

#include "camera_input/rig/camera_manager.h"
#include "camera_input/rig/view_lens.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/system/system_info.h"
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
  fogBeforeDive = s.fog;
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
  // Back to the haze the scene showed before the dive; the quality's own rule (none at the top level) follows.
  s.fog = fogBeforeDive;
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

}  // namespace bay
