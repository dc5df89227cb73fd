/*
 * Keeps one entry for each object that the probes report and eases its alpha down while reports
 * keep coming, then back up. UpdateObject adds an entry or renews its timer, and OnFrame steps the
 * fades. An entry writes either the object's first shared material or, when it fades alone,
 * private copies; AlphaOf and SetAlphaOf hide that difference. An entry leaves the list only once
 * its original alpha or materials have been given back, and OnQuit does that for all entries at
 * once.
 */
#include "camera_input/collision/transparency_manager.h"

#include <algorithm>
#include <cmath>

#include "camera_input/rig/camera_instance.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace bay {

namespace {
// The object's own mesh renderer comes before one in its children, and only the first material
// counts. Skinned renderers are not looked at here.
std::shared_ptr<Material> SharedMaterial(SceneObject& obj) {
  MeshRenderer* r = obj.Get<MeshRenderer>();
  if (!r) r = obj.GetInChildren<MeshRenderer>(true);
  if (!r || r->materials.empty()) return nullptr;
  return r->materials.front();
}

// The result points at the renderer's own list, so a write through it changes what the renderer
// wears. A null or another kind of component gives null.
std::vector<std::shared_ptr<Material>>* MaterialsOf(Component* renderer) {
  if (auto* r = dynamic_cast<MeshRenderer*>(renderer)) return &r->materials;
  if (auto* r = dynamic_cast<SkinnedMeshRenderer*>(renderer)) return &r->materials;
  return nullptr;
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
  // A material can be shared, so a NaN written here would reach everything that wears it.
  if (std::shared_ptr<Material> m = SharedMaterial(obj); m && std::isfinite(alpha)) m->color.w = alpha;
}

float TransparencyManager::AlphaOf(TransObject& t) {
  // SetAlphaOf gives all copies the same alpha, so the first can answer for them.
  if (!t.copies.empty()) return t.copies.front()->color.w;
  SceneObject* obj = t.object.Get();
  return obj ? GetAlpha(*obj) : t.originalAlpha;
}

void TransparencyManager::SetAlphaOf(TransObject& t, float alpha) {
  if (!std::isfinite(alpha)) return;
  for (const std::shared_ptr<Material>& m : t.copies) m->color.w = alpha;
  if (SceneObject* obj = t.object.Get(); obj && t.copies.empty()) SetAlpha(*obj, alpha);
}

// One copy to a material, however many renderers of the object wear it.
void TransparencyManager::DressInCopies(SceneObject& obj, TransObject& t) {
  std::vector<Component*> renderers;
  std::vector<MeshRenderer*> meshes;
  obj.GetAllInChildren<MeshRenderer>(meshes, true);
  renderers.insert(renderers.end(), meshes.begin(), meshes.end());
  std::vector<SkinnedMeshRenderer*> skins;
  obj.GetAllInChildren<SkinnedMeshRenderer>(skins, true);
  renderers.insert(renderers.end(), skins.begin(), skins.end());
  // Grows in step with t.copies, so an index found here is the index of the matching copy. With
  // renderers wearing [A, B] and [B], the second B is found at 1 and gets the copy made for the
  // first.
  std::vector<std::shared_ptr<Material>> originals;
  for (Component* r : renderers) {
    std::vector<std::shared_ptr<Material>>& materials = *MaterialsOf(r);
    // Stores the list before the loop below swaps its entries; PutBack needs the originals.
    t.worn.push_back({Ref<Component>(r), materials});
    for (std::shared_ptr<Material>& m : materials) {
      if (!m) continue;
      const auto known = std::find(originals.begin(), originals.end(), m);
      if (known != originals.end()) {
        m = t.copies[static_cast<size_t>(known - originals.begin())];
        continue;
      }
      originals.push_back(m);
      m = t.copies.emplace_back(std::make_shared<Material>(*m));
    }
  }
}

// Does nothing for an entry that fades a shared material, as its worn list is empty. Renderers
// that are gone meanwhile are skipped.
void TransparencyManager::PutBack(TransObject& t) {
  for (Worn& w : t.worn)
    if (std::vector<std::shared_ptr<Material>>* materials = MaterialsOf(w.renderer.Get()))
      *materials = std::move(w.materials);
  t.worn.clear();
  t.copies.clear();
}

// `alone` counts only at the first report; later ones just renew the entry, which also turns a
// fade back around from the alpha it has reached.
void TransparencyManager::UpdateObject(SceneObject& obj, bool alone) {
  for (TransObject& t : objects) {
    if (t.object.Get() != &obj) continue;
    t.fadeIn = true;
    t.fadeoutTimer = 0;
    return;
  }
  TransObject t;
  t.object = Ref<SceneObject>(obj);
  if (alone) DressInCopies(obj, t);
  // Holding the shared material lets its alpha be restored even after the object is gone.
  t.material = t.copies.empty() ? SharedMaterial(obj) : nullptr;
  // Must follow the dressing, since AlphaOf reads the copies when there are any.
  t.originalAlpha = AlphaOf(t);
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
      // Other objects may still wear this material, so it must not stay faded.
      if (t.material) t.material->color.w = t.originalAlpha;
      PutBack(t);
      // Erasing shifts the later entries and leaves `t` dangling, so the pass ends here.
      objects.erase(objects.begin() + static_cast<long>(i));
      return;
    }
    t.fadeoutTimer += dt;
    // At 0.016 s a frame the seventh frame without a report (0.112 s) starts the fade back, so a
    // few missed probes cause no flicker.
    if (t.fadeoutTimer > fadeoutTimerMax) t.fadeIn = false;
    float a = AlphaOf(t);
    if (t.fadeIn) {
      SetAlphaOf(t, SmoothDamp(a, TransparencyMax, t.fadeVelocity, TransparencyFadeIn, dt));
      continue;
    }
    float next = SmoothDamp(a, t.originalAlpha, t.fadeVelocity, TransparencyFadeOut, dt);
    // Single precision smoothing stalls just short of the goal, so near enough is back.
    if (std::fabs(next - t.originalAlpha) < kLanded) {
      // Writes the exact original, so that repeated fades of a shared material do not add up small
      // errors: 0.9995 becomes 1.
      SetAlphaOf(t, t.originalAlpha);
      PutBack(t);
      objects.erase(objects.begin() + static_cast<long>(i));
      return;
    }
    SetAlphaOf(t, next);
  }
}

// Shared materials can outlive this component, so their alpha is restored here. A second call
// finds the list empty.
void TransparencyManager::OnQuit() {
  for (TransObject& t : objects) {
    if (t.material) t.material->color.w = t.originalAlpha;
    PutBack(t);
  }
  objects.clear();
}

}  // namespace bay
