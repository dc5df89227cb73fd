#include "content/art/glow.h"

#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay::content {

namespace {

/// How much of the sky behind a column of light still shows through it.
constexpr float kColumnOpacity = 0.7f;

}  // namespace

std::shared_ptr<Material> GlowMaterial(palette::Srgb colour, float alpha, const char* name) {
  // A material's colour is the colour as it shows, as the palette gives it.
  Vec4 tint = palette::Display(colour);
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

std::shared_ptr<Material> LightColumnMaterial(palette::Srgb colour, const char* name) {
  auto m = GlowMaterial(colour, kColumnOpacity, name);
  m->blend = BlendMode::Alpha;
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
