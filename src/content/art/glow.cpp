#include "content/art/glow.h"

#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay::content {

std::shared_ptr<Material> GlowMaterial(palette::Srgb colour, float alpha, const char* name) {
  Vec4 tint = palette::Linear(colour);
  tint.w = alpha;
  auto m = Material::Create(tint, name);
  m->shading = Shading::Unlit;
  m->transparent = true;
  m->blend = BlendMode::Additive;
  m->doubleSided = true;
  m->castShadows = false;
  m->receiveShadows = false;
  m->vertexColors = false;
  return m;
}

void AddGlowModel(SceneObject& owner, const char* name, MeshBuilder& b, std::shared_ptr<Material> material) {
  SceneObject& model = SceneObject::CreateTemplate(name, &owner);
  model.layer = layers::kEffects;
  auto& r = model.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.castShadows = false;
  r.SetMaterial(std::move(material));
}

}  // namespace bay::content
