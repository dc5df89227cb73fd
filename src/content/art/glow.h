#pragma once
/// Glowing marker models: the lights and rings that show where a mission or a race begins.

#include <memory>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"

namespace bay {

class Material;
class SceneObject;

namespace content {

/// An unlit, additive, double-sided material of the colour at the given alpha.
std::shared_ptr<Material> GlowMaterial(palette::Srgb colour, float alpha, const char* name);

/// The column of light above a ring: unlit and see-through, but laid over what lies behind rather than added to
/// it, so that against a pale sky it keeps its own hue (an added orange turns a blue sky pink).
std::shared_ptr<Material> LightColumnMaterial(palette::Srgb colour, const char* name);

/// A shadowless model template under `owner` on the effects layer, built from `b`.
void AddGlowModel(SceneObject& owner, const char* name, MeshBuilder& b, std::shared_ptr<Material> material);

}  // namespace content
}  // namespace bay
