#include "camera_input/collision/transparency_manager.h"

#include <cmath>

#include "camera_input/rig/camera_instance.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

namespace {
std::shared_ptr<Material> SharedMaterial(SceneObject& obj) {
  MeshRenderer* r = obj.Get<MeshRenderer>();
  if (!r) r = obj.GetInChildren<MeshRenderer>(true);
  if (!r || r->materials.empty()) return nullptr;
  return r->materials.front();
}
}  // namespace

void TransparencyManager::OnCreate() {
  instance = Ref<TransparencyManager>(this);
  objects.clear();
}

TransparencyManager& TransparencyManager::Instance() {
  if (TransparencyManager* t = instance.Get()) return *t;
  return CameraInstance::CreateInstance<TransparencyManager>("TransparencyManager");
}

float TransparencyManager::GetAlpha(SceneObject& obj) {
  std::shared_ptr<Material> m = SharedMaterial(obj);
  return m ? m->color.w : 1.0f;
}

void TransparencyManager::SetAlpha(SceneObject& obj, float alpha) {
  if (std::shared_ptr<Material> m = SharedMaterial(obj); m && std::isfinite(alpha)) m->color.w = alpha;
}

void TransparencyManager::UpdateObject(SceneObject& obj) {
  for (TransObject& t : objects) {
    if (t.object.Get() != &obj) continue;
    t.fadeIn = true;
    t.fadeoutTimer = 0;
    return;
  }
  TransObject t;
  t.object = Ref<SceneObject>(obj);
  t.material = SharedMaterial(obj);
  t.originalAlpha = GetAlpha(obj);
  // A material already faded for another object must not be remembered as see-through.
  for (const TransObject& other : objects)
    if (t.material && other.material == t.material) t.originalAlpha = other.originalAlpha;
  objects.push_back(std::move(t));
}

void TransparencyManager::OnFrame() {
  float dt = Time::Delta();
  for (size_t i = 0; i < objects.size(); ++i) {
    TransObject& t = objects[i];
    SceneObject* obj = t.object.Get();
    if (!obj) {
      if (t.material) t.material->color.w = t.originalAlpha;
      objects.erase(objects.begin() + static_cast<long>(i));
      return;
    }
    t.fadeoutTimer += dt;
    if (t.fadeoutTimer > fadeoutTimerMax) t.fadeIn = false;
    float a = GetAlpha(*obj);
    if (t.fadeIn) {
      SetAlpha(*obj, SmoothDamp(a, TransparencyMax, t.fadeVelocity, TransparencyFadeIn, dt));
      continue;
    }
    float next = SmoothDamp(a, t.originalAlpha, t.fadeVelocity, TransparencyFadeOut, dt);
    // Single precision smoothing stalls just short of the goal, so near enough is back.
    if (std::fabs(next - t.originalAlpha) < kLanded) {
      SetAlpha(*obj, t.originalAlpha);
      objects.erase(objects.begin() + static_cast<long>(i));
      return;
    }
    SetAlpha(*obj, next);
  }
}

void TransparencyManager::OnQuit() {
  for (TransObject& t : objects)
    if (t.material) t.material->color.w = t.originalAlpha;
  objects.clear();
}

}  // namespace bay
