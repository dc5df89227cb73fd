/*
 * Builds a body's water probe and the foam it shows: WaterSensorOn hangs a small trigger sphere
 * under the body, then has WaterFoam make the effect beneath that sphere and hands it to the
 * sensor.
 */
#include "content/art/water_foam.h"

#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "population/npc/character_water_sensor.h"
#include "platform/render/particle_system.h"

namespace bay::content {

ParticleSystem& WaterFoam(SceneObject& parent) {
  SceneObject& o = SceneObject::CreateTemplate("WaterFoam", &parent);
  o.layer = layers::kEffects;
  // The cone points up: the foam is thrown a little off the surface and falls back.
  o.transform.SetLocalEulerAngles({-90, 0, 0});
  ParticleSystem& foam = o.Add<ParticleSystem>();
  foam.playOnEnable = false;
  foam.rate = 18;
  foam.maxParticles = 60;
  foam.shape = EmitterShape::Cone;
  foam.radius = 0.45f;
  foam.coneAngle = 35;
  foam.lifetimeMin = 0.5f;
  foam.lifetimeMax = 0.9f;
  foam.speedMin = 0.3f;
  foam.speedMax = 0.9f;
  foam.gravity = 0.6f;
  foam.sizeMin = 0.12f;
  foam.sizeMax = 0.28f;
  foam.sizeOverLifeEnd = 1.8f;
  foam.startColor = {1, 1, 1, 0.75f};
  foam.startColorAlt = {0.8f, 0.92f, 0.95f, 0.6f};
  return foam;
}

CharacterWaterSensor& WaterSensorOn(SceneObject& parent, const Vec3& at) {
  constexpr float kRadius = 0.15f;  ///< m.
  SceneObject& o = SceneObject::CreateTemplate("WaterSensor", &parent);
  o.layer = layers::kWaterProbe;
  // Local to the parent, so the probe follows the body as it moves and turns.
  o.transform.SetLocalPosition(at);
  // A trigger only reports overlaps; a solid sphere here would push against the ground.
  o.Add<SphereCollider>(kRadius).SetTrigger(true);
  CharacterWaterSensor& sensor = o.Add<CharacterWaterSensor>();
  // Each call makes a new effect, so no two sensors share one.
  sensor.WaterEffect = &WaterFoam(o);
  return sensor;
}

}  // namespace bay::content
