#include "population/npc/character_water_sensor.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/damage/hit_entity.h"

namespace bay {

void CharacterWaterSensor::Init(HitEntity& hitEntity) {
  entity = hitEntity;
  timer = 0;
  WaterSensor::Init();
}

void CharacterWaterSensor::OnPhysicsStep() {
  WaterSensor::OnPhysicsStep();
  HitEntity* own = entity.Get();
  if (!own) return;
  timer += Time::Delta();
  if (timer < kCheckPeriod) return;
  timer = 0;
  const float depth = CurrWaterSurfaceHeight() - own->GetTransform().Position().y;
  // The surface itself is reported, so a body that drowns floats on it rather than a drowning depth below.
  if (InWater() && depth >= drowningDepth)
    own->Drowning(CurrWaterSurfaceHeight(), 1);
  else
    own->IsInWater = false;
}

}  // namespace bay
