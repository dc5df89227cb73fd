#pragma once
/// The white water round a body in the sea: a particle effect that the body's water sensor keeps on the surface.

#include "platform/math/math.h"

namespace bay {

class CharacterWaterSensor;
class ParticleSystem;
class SceneObject;

namespace content {

/// A stopped foam effect, under `parent` on the effects layer; whoever shows it moves it to the surface.
ParticleSystem& WaterFoam(SceneObject& parent);

/// A person's water sensor at `at` under `parent`: a small trigger on the layer that meets only ground and water,
/// with its foam.
CharacterWaterSensor& WaterSensorOn(SceneObject& parent, const Vec3& at);

}  // namespace content
}  // namespace bay
