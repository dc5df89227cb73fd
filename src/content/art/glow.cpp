/*
 * Builds unlit, shadowless marker models. A beacon is a ring plus, when it has height, a column,
 * each with its own mesh, material and template object under the owner. The column's material
 * starts as the ring's kind and changes only its blend, so settings made in GlowMaterial reach
 * both.
 */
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
  // The rim and the column are tubes without caps, so their inner walls show and would vanish with
  // back faces culled.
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

void AddBeacon(SceneObject& owner, float radius, float height, palette::Srgb colour, const BeaconLook& look) {
  MeshBuilder ring(look.ringName);
  ring.Cylinder(radius, radius, 0.06f, look.sides, true);
  // The rim stands on the disc's top, so its 0.06 must match the disc's height; at radius 2 it
  // flares from 1.84 to 1.96.
  ring.Cylinder({Vec3(0, 0.06f, 0)}, radius * 0.92f, radius * 0.98f, look.rimHeight, look.sides, false);
  AddGlowModel(owner, "Ring", ring, GlowMaterial(colour, 0.45f, look.ringName));
  if (height <= 0) return;
  MeshBuilder column(look.columnName);
  // Integer halving: 9 sides give 4, and fewer than 6 leave too few for a closed tube.
  column.Cylinder(radius * 0.35f, radius * 0.2f, height, look.sides / 2, false);
  AddGlowModel(owner, "Column", column, LightColumnMaterial(colour, look.columnName));
}

}  // namespace bay::content
