#include "platform/render/mesh_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/render/static_batcher.h"

namespace bay {

// Static renderers move into their batch at the next draw, once code has finished setting them up.
void MeshRenderer::OnEnable() { RenderList<MeshRenderer>::Add(*this); }

void MeshRenderer::OnDisable() {
  StaticBatcher::Shared().Remove(*this);
  RenderList<MeshRenderer>::Remove(*this);
}

Material* MeshRenderer::MaterialAt(int subMesh) const {
  if (materials.empty()) return nullptr;
  size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials.size() - 1);
  return materials[i].get();
}

Aabb MeshRenderer::WorldBounds() const {
  const Mesh* drawn = DrawnMesh();
  if (!drawn) return Aabb{};
  return drawn->LocalBounds().Transformed(GetTransform().LocalToWorld());
}

}  // namespace bay
