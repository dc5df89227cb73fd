/*
 * Turns mesh data into something drawn in the scene: Slab builds a coloured box under a parent and
 * hands it to AddPlainModel, which attaches the renderer, mesh and material.
 */
#include "content/art/plain_model.h"

#include "content/art/mesh_builder.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace bay {

MeshRenderer& AddPlainModel(SceneObject& o, MeshData mesh, const std::string& material) {
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  r.SetMaterial(Material::Create(Vec4(1), material));
  return r;
}

SceneObject& Slab(SceneObject& parent, const std::string& name, const Vec3& at, const Vec3& size, palette::Srgb color,
                  const std::string& material) {
  MeshBuilder b(name);
  b.SetColor(color);
  // The position goes into the box itself; no transform is set on the object here.
  b.Box({at}, size);
  SceneObject& o = SceneObject::Create(name, &parent);
  AddPlainModel(o, b.Build(), material);
  return o;
}

}  // namespace bay
