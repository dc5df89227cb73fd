#pragma once
/// The white water round a body in the sea: a particle effect that the body's water sensor keeps on the surface.

namespace bay {

class ParticleSystem;
class SceneObject;

namespace content {

/// A stopped foam effect, under `parent` on the effects layer; whoever shows it moves it to the surface.
ParticleSystem& WaterFoam(SceneObject& parent);

}  // namespace content
}  // namespace bay
