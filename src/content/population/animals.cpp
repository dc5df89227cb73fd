#include "content/population/animals.h"

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/ui/theme.h"
#include "content/vehicles/harbour.h"
#include "content/vehicles/kind_templates.h"
#include "content/vehicles/vehicle_controls.h"
#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"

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
  b.BevelBox({Vec3(0, 0.45f, 0)}, Vec3(0.28f, 0.26f, 0.7f), 0.06f);  // body
  b.BevelBox({Vec3(0, 0.66f, 0.4f)}, Vec3(0.2f, 0.2f, 0.22f), 0.04f);  // head
  b.SetColor(muzzle);
  b.BevelBox({Vec3(0, 0.62f, 0.55f)}, Vec3(0.12f, 0.1f, 0.12f), 0.02f);
  b.SetColor(coat);
  for (float x : {-0.07f, 0.07f}) {
    b.Cone({Vec3(x, 0.76f, 0.36f)}, 0.04f, 0.1f, 4);  // ears
  }
  b.Cylinder({Vec3(0, 0.52f, -0.36f), AngleAxis(-130.0f, Vec3(1, 0, 0))}, 0.03f, 0.015f, 0.3f, 5);  // tail
  return b.Build();
}
constexpr float kDogHipHeight = 0.36f;  ///< Where the legs hang from (m).
constexpr float kDogHipSpreadX = 0.09f, kDogHipSpreadZ = 0.25f;
constexpr float kDogStride = 0.9f;      ///< m covered in one whole cycle of its legs.

/// One leg hanging from its hip point to the paw at y = -`kDogHipHeight`.
MeshData DogLeg(bool dark) {
  MeshBuilder b("DogLeg");
  b.SetColor(dark ? palette::Hex(0x3B2A20) : palette::Hex(0xC08A4E));
  b.Cylinder({Vec3(0, -kDogHipHeight, 0)}, 0.045f, 0.04f, kDogHipHeight, 6);
  return b.Build();
}

/// The dog's legs, front left, front right, hind left, hind right, each turning about its hip as it trots.
void AddDogLegs(SceneObject& dog, bool dark) {
  auto mesh = Mesh::Create(DogLeg(dark));
  auto coat = Material::Create(Vec4(1), "DogCoat");
  auto& gait = dog.Add<AnimalGait>();
  gait.strideLength = kDogStride;
  gait.fullStrideSpeed = kDogSpeed;
  for (float z : {kDogHipSpreadZ, -kDogHipSpreadZ})
    for (float x : {-kDogHipSpreadX, kDogHipSpreadX}) {
      SceneObject& leg = SceneObject::CreateTemplate("Leg", &dog);
      leg.transform.SetLocalPosition(Vec3(x, kDogHipHeight, z));
      auto& r = leg.Add<MeshRenderer>();
      r.mesh = mesh;
      r.materials = {coat};
      gait.legs.emplace_back(&leg);
    }
}

constexpr palette::Srgb kHorseCoat = palette::Hex(0x8B5A2B);
constexpr palette::Srgb kHorseMane = palette::Hex(0x2B1D14);
constexpr palette::Srgb kSaddle = palette::Hex(0x4A2C1A);
constexpr float kHorseHipHeight = 1.05f;  ///< Where the legs hang from (m).
constexpr float kHorseSpeed = 38;         ///< km/h at a gallop.
constexpr float kHorseReturnTime = 60;    ///< s from the horse being taken away to the next one in the paddock.

MeshData HorseBody() {
  MeshBuilder b("Horse");
  b.SetColor(kHorseCoat);
  b.BevelBox({Vec3(0, 1.22f, 0)}, Vec3(0.52f, 0.55f, 1.6f), 0.12f);                                     // barrel
  b.BevelBox({Vec3(0, 1.55f, 0.85f), QuatFromEuler(Vec3(35, 0, 0))}, Vec3(0.26f, 0.7f, 0.36f), 0.06f);  // neck
  b.BevelBox({Vec3(0, 1.86f, 1.17f), QuatFromEuler(Vec3(55, 0, 0))}, Vec3(0.24f, 0.58f, 0.28f),
             0.05f);  // head, nose down
  for (float x : {-0.07f, 0.07f}) {
    b.Cone({Vec3(x, 2.05f, 1.02f)}, 0.035f, 0.12f, 4);  // ears
  }
  b.SetColor(palette::kEyeDark);
  for (float x : {-0.125f, 0.125f}) {
    b.Box({Vec3(x, 1.9f, 1.16f)}, Vec3(0.02f, 0.04f, 0.04f));
  }
  b.SetColor(kHorseMane);
  b.Box({Vec3(0, 1.66f, 0.78f), QuatFromEuler(Vec3(35, 0, 0))}, Vec3(0.08f, 0.72f, 0.12f));     // mane
  b.Cylinder({Vec3(0, 1.32f, -0.8f), QuatFromEuler(Vec3(160, 0, 0))}, 0.07f, 0.03f, 0.75f, 6);  // tail
  b.SetColor(kSaddle);
  b.BevelBox({Vec3(0, 1.5f, 0.02f)}, Vec3(0.56f, 0.08f, 0.5f), 0.03f);  // saddle
  for (float x : {-0.3f, 0.3f}) {
    b.Box({Vec3(x, 1.2f, 0.02f)}, Vec3(0.02f, 0.5f, 0.05f));  // stirrup straps
  }
  return b.Build();
}

/// One leg hanging from its hip point to the hoof at y = -`kHorseHipHeight`.
MeshData HorseLeg() {
  MeshBuilder b("HorseLeg");
  b.SetColor(kHorseCoat);
  b.Cylinder({Vec3(0, -0.5f, 0)}, 0.05f, 0.09f, 0.52f, 6);    // upper leg
  b.Cylinder({Vec3(0, -0.95f, 0)}, 0.045f, 0.05f, 0.45f, 6);  // cannon
  b.SetColor(kHorseMane);
  b.BevelBox({Vec3(0, -kHorseHipHeight + 0.05f, 0.01f)}, Vec3(0.11f, 0.1f, 0.13f), 0.02f);  // hoof
  return b.Build();
}

}  // namespace

SceneObject& BuildHorse() {
  RideableAnimalSpec spec;
  spec.name = "Horse";
  spec.body = HorseBody();
  for (float z : {0.62f, -0.62f})
    for (float x : {-0.17f, 0.17f}) spec.legs.emplace_back(Vec3(x, kHorseHipHeight, z), HorseLeg());
  spec.hullSize = Vec3(0.6f, 0.9f, 2.0f);
  spec.hullCentre = Vec3(0, 1.2f, 0.1f);
  spec.mass = 550;
  spec.health = 600;
  spec.topSpeed = kHorseSpeed;
  spec.hoofRadius = 0.3f;
  spec.hoofSpread = Vec2(0.22f, 0.62f);
  spec.riderHips = 1.62f;
  spec.saddleZ = -0.05f;
  SceneObject& horse = BuildRideableAnimal(std::move(spec));
  AnimalSpecific& rider = *horse.Get<AnimalSpecific>();
  rider.getOnPoint = horse.FindChild("EnterFirst");
  // The get-in button offers a horse, not the motorbike whose controls it rides with.
  rider.getInSprite = theme::IconSprite(theme::Icon::Horse);
  return horse;
}

void BuildAnimalRidePanel(GameManager& hub, SceneObject& controls) {
  SceneObject& panel = theme::Element("AnimalPanel", controls, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // A rider points the animal where to go with the stick he walks by: no wheel, pedals or speed readout.
  AddRidingSticks(panel);
  panel.Add<AnimalControlPanel>().controlsType = ControlsType::Animal;
  Button& off = theme::MakeButton(panel, "AnimalRideButton", "", theme::ButtonStyle::Icon, {1, 0}, {-380, 560},
                                  {150, 150}, theme::kGlyphExit);
  off.Owner().Add<KeyShortcut>(Key::F);
  off.authoredClick.Add(nullptr, 0, [] {
    if (PlayerInteractionsManager* p = PlayerInteractionsManager::Instance()) p->GetOutFromVehicle(false);
  });
  off.Owner().SetActive(false);
  hub.animalRideBtn = off.Owner().Get<Image>();
  hub.animalComponents = {panel};
  panel.SetActive(false);
  if (auto* manager = controls.Get<ControlsPanelManager>()) manager->SetUpPanels();
}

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
  AddDogLegs(dog, dark);
  return dog;
}

void AddParkAnimals(const CityPlan& plan) {
  const Landmark* park = plan.FindLandmark("Park");
  if (!park) return;
  SceneObject& animals = SceneObject::Create("Animals");
  // A saddled horse grazes by the lawn's edge, for anyone who wants a ride. Like the parked vehicles it comes out
  // through a respawner bound to its sector, as a vehicle placed by hand would be sent home once its sector sleeps.
  // Across the lawn from the gun stand, so riding up to one never offers the other.
  const Vec3 paddock(park->position.x - 12, CityPlan::kKerbHeight + 0.2f, park->position.y + 10);
  SceneObject& stall = SceneObject::Create("HorseSpot");
  stall.transform.SetPositionAndRotation(paddock, QuatFromEuler(Vec3(0, 90, 0)));
  stall.SetActive(false);
  auto& respawner = stall.Add<ObjectRespawner>();
  respawner.ObjectPrefab = &BuildHorse();
  respawner.RespawnTime = kHorseReturnTime;
  SceneObject::Create("HorseSpotSector").Add<SectorBoundSpot>().spot = stall;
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
