/*
 * Two per-frame screen effects: one turns a countdown restarted by damage into an image's alpha,
 * the other copies a shared stroke width and a running time into its camera's filter.
 */
#include "combat/effects/screen_effects.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "player/damage/hit_entity.h"

namespace bay {

void BloodScreenSplash::OnCreate() {
  instance = this;
  bloodTexture = Get<Image>();
}

void BloodScreenSplash::OnStart() {
  if (HitEntity* e = Watched.Get()) e->DamageEvent.Add(this, &BloodScreenSplash::OnWatchedDamage);
}

void BloodScreenSplash::OnDestroy() {
  if (HitEntity* e = Watched.Get()) e->DamageEvent.Remove(this, &BloodScreenSplash::OnWatchedDamage);
  // A newer instance may have taken the slot, and it must survive this one's end.
  if (instance.Get() == this) instance = nullptr;
}

void BloodScreenSplash::OnFrame() {
  if (Image* image = bloodTexture.Get()) {
    // The countdown runs on below zero, so the share is clamped; 0.25 s left of 1 s gives a
    // quarter of `MaxAlpha`.
    const float share = FadeoutTimer > 0 ? Clamp01(timeout / FadeoutTimer) : 0;
    image->color.w = MaxAlpha * share;
  }
  timeout -= Time::Delta();
}

Camera* PostEffectDrawingCrosshatch::Target() { return Get<Camera>(); }

void PostEffectDrawingCrosshatch::OnStart() { ChangeWidth = Width; }

void PostEffectDrawingCrosshatch::OnFrame() {
  Width = ChangeWidth;
  timeX += Time::Delta();
  if (timeX > kTimeWrap) timeX = 0;
  if (Camera* c = Target()) {
    c->filter.hatchWidth = Width;
    c->filter.hatchTime = timeX;
  }
}

void PostEffectDrawingCrosshatch::OnDisable() {
  // The filter belongs to the camera and would otherwise keep the last width.
  if (Camera* c = Target()) c->filter.hatchWidth = 0;
}

}  // namespace bay
