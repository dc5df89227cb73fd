/*
 * Measures on a slow timer how far an entity stands below the water surface, and drives both its
 * drowning and the splash from that one depth; until Init has bound an entity nothing is reported.
 */
#include "population/npc/character_water_sensor.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "player/damage/hit_entity.h"

namespace bay {

void CharacterWaterSensor::Init(HitEntity& hitEntity) {
  currentHitEntity = hitEntity;
  slowUpdateTimer = 0;
  WaterSensor::Init();
}

void CharacterWaterSensor::OnPhysicsStep() {
  WaterSensor::OnPhysicsStep();
  HitEntity* own = currentHitEntity.Get();
  if (!own) return;
  slowUpdateTimer += Time::Delta();
  if (slowUpdateTimer < slowUpdateTime) return;
  slowUpdateTimer = 0;
  const SceneObject* measured = DepthFrom.Get();
  // With the surface at 5 and the feet at 3, the depth of 2 passes the default 1.6 and drowns;
  // feet at 4 give 1, which counts as dry but still splashes.
  const float depth = CurrWaterSurfaceHeight() - (measured ? measured->transform : own->GetTransform()).Position().y;
  // The surface itself is reported, so a body that drowns floats on it rather than a drowning depth below.
  if (InWater() && depth >= DepthForDrowning)
    own->Drowning(CurrWaterSurfaceHeight(), 1);
  else
    own->IsInWater = false;
  // Out of the water a depth of zero is passed, which turns the splash off.
  Splash(InWater() ? depth : 0);
}

void CharacterWaterSensor::Splash(float depth) {
  ParticleSystem* splash = WaterEffect.Get();
  if (!splash) return;
  splash->emitting = depth >= kSplashDepth;
  if (!splash->emitting) return;
  Vec3 at = Owner().transform.Position();
  at.y = CurrWaterSurfaceHeight();
  splash->GetTransform().SetPosition(at);
  if (!splash->IsPlaying()) splash->Play();
}

}  // namespace bay
