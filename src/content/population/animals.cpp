#include "content/population/animals.h"

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "population/animals/animals.h"

namespace bay::population {

namespace {
constexpr float kDogSpeed = 2.2f;         ///< m/s: a trot.
constexpr float kDogWanderRadius = 9;     ///< m round where it stands.
constexpr float kDogSpacing = 4;          ///< m between the two dogs at start.

MeshData DogMesh(bool dark) {
  MeshBuilder b("Dog");
  const palette::Srgb coat = dark ? palette::Hex(0x3B2A20) : palette::Hex(0xC08A4E);
  const palette::Srgb muzzle = dark ? palette::Hex(0x2A1E17) : palette::Hex(0xE8D2B0);
  b.SetColor(coat);
  b.Push(Vec3(0, 0.45f, 0));
  b.BevelBox(Vec3(0.28f, 0.26f, 0.7f), 0.06f);  // body
  b.Pop();
  for (float x : {-0.09f, 0.09f})
    for (float z : {-0.25f, 0.25f}) {
      b.Push(Vec3(x, 0, z));
      b.Cylinder(0.045f, 0.04f, 0.36f, 6);  // legs
      b.Pop();
    }
  b.Push(Vec3(0, 0.66f, 0.4f));
  b.BevelBox(Vec3(0.2f, 0.2f, 0.22f), 0.04f);  // head
  b.Pop();
  b.SetColor(muzzle);
  b.Push(Vec3(0, 0.62f, 0.55f));
  b.BevelBox(Vec3(0.12f, 0.1f, 0.12f), 0.02f);
  b.Pop();
  b.SetColor(coat);
  for (float x : {-0.07f, 0.07f}) {
    b.Push(Vec3(x, 0.76f, 0.36f));
    b.Cone(0.04f, 0.1f, 4);  // ears
    b.Pop();
  }
  b.Push(Vec3(0, 0.52f, -0.36f), AngleAxis(-130.0f, Vec3(1, 0, 0)));
  b.Cylinder(0.03f, 0.015f, 0.3f, 5);  // tail
  b.Pop();
  return b.Build();
}
}  // namespace

SceneObject& BuildDog(const char* name, bool dark) {
  SceneObject& dog = SceneObject::CreateTemplate(name);
  dog.layer = layers::kSmallDynamic;
  auto& r = dog.Add<MeshRenderer>();
  r.mesh = Mesh::Create(DogMesh(dark));
  r.materials = {Material::Create(Vec4(1), "DogCoat")};
  auto& agent = dog.Add<NavMeshAgent>();
  agent.speed = kDogSpeed;
  agent.radius = 0.3f;
  agent.height = 0.8f;
  agent.angularSpeed = 240;
  agent.acceleration = 6;
  auto& wander = dog.Add<AnimalController>();
  wander.moveRadius = kDogWanderRadius;
  dog.Add<NavMeshAgentMonitor>();
  return dog;
}

void AddParkAnimals(const CityPlan& plan) {
  const Landmark* park = plan.FindLandmark("Park");
  if (!park) return;
  SceneObject& animals = SceneObject::Create("Animals");
  const char* names[] = {"Dog", "DarkDog"};
  for (int i = 0; i < 2; ++i) {
    const Vec3 at(park->position.x + (i - 0.5f) * kDogSpacing, CityPlan::kGroundHeight, park->position.y + 3);
    SceneObject& dog = Instantiate(BuildDog(names[i], i == 1), at, kQuatIdentity, &animals);
    // A dog that stays stuck is put back where it was let loose.
    dog.Get<NavMeshAgentMonitor>()->newPosition = at;
    dog.Get<AnimalController>()->random.Seed(static_cast<uint64_t>(17 + i));
  }
}

}  // namespace bay::population
