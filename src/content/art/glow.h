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

/// How a beacon is drawn: round in so many sides (its column in half as many), with a rim this tall round the ring,
/// and the names its ring's and its column's mesh and material carry.
struct BeaconLook {
  const char* ringName;
  const char* columnName;
  int sides;
  float rimHeight;  ///< (m)
};

/// A glowing ring on the ground with a column of light `height` tall above it (none at 0 or less), as model
/// templates "Ring" and "Column" under `owner`: the look of the places where a mission or a race begins.
void AddBeacon(SceneObject& owner, float radius, float height, palette::Srgb colour, const BeaconLook& look);

}  // namespace content
}  // namespace bay
