/*
 * Runs the counter display of a weapon booth: the chosen weapon slides forward along its local x
 * while the camera looks at it. ShowWeapon drives both, sending the previous weapon back and
 * taking the camera over on the first call. DeInitShop undoes both, using the camera mode and
 * target that InitCamera saved.
 */
#include "economy/booth/ammo_shop.h"

#include <cmath>

#include "platform/core/scene_object.h"

namespace bay {

void AmmoShop::InitCamera() {
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return;
  oldCameraMode = rig->GetCurrentCameraMode();
  oldCameraTarget = rig->CameraTarget;
  if (rig->HasMode(cameraMode)) rig->GetCameraModeByType(cameraMode).LeaveUndrawn(playerController.Get());
  rig->SetMode(cameraMode, false);
  if (currentWeapIndex >= 0 && currentWeapIndex < static_cast<int>(Weapons.size()))
    rig->SetCameraTarget(Weapons[static_cast<size_t>(currentWeapIndex)].WeaponObject.Get());
  // Stays false when there is no camera manager, so the next ShowWeapon tries again.
  active = true;
}

void AmmoShop::DeInitCamera() {
  active = false;
  CameraManager* rig = CameraManager::Instance();
  if (!rig) return;
  if (rig->HasMode(cameraMode)) rig->GetCameraModeByType(cameraMode).LeaveUndrawn(nullptr);
  // Only the booth's own view is handed back: one set since (the car he got into from the counter) stays.
  if (CameraMode* now = rig->GetCurrentCameraMode(); now && now->Type() != cameraMode) return;
  rig->SetCameraTarget(oldCameraTarget.Get());
  rig->SetMode(oldCameraMode.Get(), false);
}

// Moves at most PushSpeed per frame and stops within 0.1 of the goal without snapping: at 0.1 a
// frame, a gap of 0.25 shrinks to 0.15, then 0.05, and ends there. The reference is read again
// each frame, so losing the object ends the slide.
Routine AmmoShop::MoveWeapon(Ref<SceneObject> object, bool forward) {
  float goal = forward ? static_cast<float>(PushStrength) : 0.0f;
  while (SceneObject* o = object.Get()) {
    Vec3 p = o->transform.LocalPosition();
    if (std::abs(p.x - goal) < 0.1f) break;
    float step = std::clamp(goal - p.x, -PushSpeed, PushSpeed);
    o->transform.SetLocalPosition({p.x + step, p.y, p.z});
    co_await EndOfFrame();
  }
}

void AmmoShop::MoveWeaponImmediatly(SceneObject* object, bool forward) {
  // A slide still running would pull the weapon off the position set here; this halts the other
  // weapons' slides too.
  StopAllRoutines();
  if (!object) return;
  Vec3 p = object->transform.LocalPosition();
  object->transform.SetLocalPosition({forward ? static_cast<float>(PushStrength) : 0.0f, p.y, p.z});
}

void AmmoShop::DeInitShop() {
  StartRoutine(MoveWeapon(lastMovableObject, false));
  DeInitCamera();
}

void AmmoShop::ShowWeapon(int index) {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return;
  SceneObject* next = Weapons[static_cast<size_t>(index)].WeaponObject.Get();
  if (SceneObject* last = lastMovableObject.Get(); last && last != next) StartRoutine(MoveWeapon(lastMovableObject, false));
  // Set before InitCamera, which picks its target by this index.
  currentWeapIndex = index;
  lastMovableObject = next;
  if (next) StartRoutine(MoveWeapon(lastMovableObject, true));
  if (!active)
    InitCamera();
  else if (CameraManager* rig = CameraManager::Instance())
    rig->SetCameraTarget(next);
}

}  // namespace bay
