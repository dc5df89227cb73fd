#pragma once
/// Meshes placed as scene objects in one plain material, the way most props, stands and rooms are drawn.

#include <string>

#include "content/art/palette.h"
#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

class MeshRenderer;
class SceneObject;

/// A renderer on `o` that draws `mesh` in a plain white material named `material`; the vertex colours paint it.
MeshRenderer& AddPlainModel(SceneObject& o, MeshData mesh, const std::string& material);

/// A box of one colour, the child `name` of `parent`, centred at `at` in the parent's space (m).
SceneObject& Slab(SceneObject& parent, const std::string& name, const Vec3& at, const Vec3& size, palette::Srgb color,
                  const std::string& material);

}  // namespace bay
