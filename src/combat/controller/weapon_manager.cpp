/*
 * Shows the effects of a shot. StartShootSFX lights the muzzle and emits particles, OnFrame counts
 * the flash down, and StopShootSFX puts the light out; isFlashing tells them whether a countdown
 * is running.
 */
#include "combat/controller/weapon_manager.h"

#include "hud/game/ui_game.h"

#include "combat/effects/gun_sfx.h"
#include "combat/effects/trace_sfx.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/light.h"

namespace bay {

void WeaponManager::OnCreate() {
  instance = this;
  if (Light* l = FlashLight.Get()) l->intensity = 0;
}

void WeaponManager::OnFrame() {
  if (!isFlashing) return;
  flashTimeout -= Time::Delta();
  if (flashTimeout < 0) StopShootSFX();
}

void WeaponManager::StartShootSFX(Transform& muzzle, ShotSFXType type) {
  // Without flashing there is no countdown to put the light out again, so it is never switched on.
  if (Light* l = FlashLight.Get(); l && DoFlash) {
    // Parented so that the light follows the moving muzzle. It stays there after the flash ends,
    // until another shot moves it or ResetShootSFX takes it back.
    l->GetTransform().SetParent(&muzzle, false);
    l->GetTransform().SetLocalPosition(kVec3Zero);
    l->intensity = 1;
    isFlashing = true;
    // A shot during a flash restarts the countdown, so rapid fire keeps the light on until
    // FlashDuration after the last shot.
    flashTimeout = FlashDuration;
  }
  if (GunSFX* sfx = GetShotSFX(type)) sfx->Emit(muzzle.Position(), muzzle.Forward());
}

void WeaponManager::StopShootSFX() {
  if (!isFlashing) return;
  if (Light* l = FlashLight.Get()) l->intensity = 0;
  isFlashing = false;
}

GunSFX* WeaponManager::GetShotSFX(ShotSFXType type) const {
  switch (type) {
    case ShotSFXType::AlternativeLaser:
      return AlternativeLaserShotSfx.Get();
    case ShotSFXType::Laser:
      return LaserShotSfx.Get();
    // Every type without a case of its own uses the ordinary gun effect.
    default:
      return GunShotSfx.Get();
  }
}

void WeaponManager::StartTraceSfx(Transform& muzzle, const Vec3& shootDirection, float traceLength) {
  if (TraceSFX* t = TraceSFX::Instance()) t->Emit(muzzle.Position(), shootDirection, traceLength);
}

// Brings the light and the particles back under this manager, so that they no longer depend on the
// life of a weapon's muzzle.
void WeaponManager::ResetShootSFX() {
  StopShootSFX();
  if (Light* l = FlashLight.Get()) l->GetTransform().SetParent(&GetTransform(), false);
  for (GunSFX* s : {GunShotSfx.Get(), LaserShotSfx.Get(), AlternativeLaserShotSfx.Get()})
    if (s) s->GetTransform().SetParent(&GetTransform(), false);
}

void WeaponManager::CloseWeaponPanel() {
  if (SceneObject* panel = chooseWeaponPanel.Get()) panel->SetActive(false);
  if (UIGame* game = UIGame::Instance()) game->Resume();
}

}  // namespace bay
