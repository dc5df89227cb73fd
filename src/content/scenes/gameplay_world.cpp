#include "content/scenes/gameplay_world.h"

#include <algorithm>
#include <cmath>

#include "content/player/hero_template.h"
#include "content/scenes/camera_rig.h"
#include "content/scenes/camera_volumes.h"
#include "content/city/bus_shelter.h"
#include "content/vehicles/car_templates.h"
#include "content/vehicles/harbour.h"
#include "content/vehicles/kind_templates.h"
#include "content/vehicles/mech_templates.h"
#include "runtime/respawn/object_respawner.h"
#include "platform/physics/collider.h"
#include "population/traffic/fast_spawn_area.h"
#include "content/vehicles/home_garage.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "combat/controller/weapon_manager.h"
#include "content/weapons/arsenal.h"
#include "content/weapons/weapon_hud_ui.h"
#include "combat/effects/screen_effects.h"
#include "content/ui/theme.h"
#include "platform/ui/image.h"
#include "combat/weapons/weapon_controller.h"
#include "content/population/city_traffic.h"
#include "content/vehicles/vehicle_controls.h"
#include "content/scenes/city_scene.h"
#include "content/weapons/gun_stands.h"
#include "content/scenes/scene_sound.h"
#include "platform/audio/audio_source.h"
#include "player/abilities/super_kick.h"
#include "combat/explosions/explosion.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_die_manager.h"
#include "player/managers/player_manager.h"
#include "platform/physics/physics.h"
#include "content/layers.h"
#include "content/shop/pick_up_kinds.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_helper.h"
#include "player/motor/animation_controller.h"

namespace bay {

namespace {

constexpr float kParkedFromKerb = 1.3f;   ///< Parked cars stand this far into the road from the kerb (m).
constexpr float kRobotZoneStreet = 12;    ///< The robot-car zone reaches this far past the yard's block (m).
constexpr float kParkedRespawnTime = 45;  ///< s before a taken vehicle stands at its spot again.

constexpr Vec4 kHurtRed{0.7f, 0.02f, 0.02f, 0};  ///< The hurt hero's screen, clear until a hit.

/// A red veil over the view, under the HUD's controls, that flashes when the hero is hurt and fades in a second.
void BuildHurtSplash(SceneObject& hud, HitEntity& hero) {
  SceneObject& splash = theme::Fill("BloodSplash", hud);
  splash.transform.SetSiblingIndex(0);
  Image& red = splash.Add<Image>();
  red.color = kHurtRed;
  red.raycastTarget = false;
  splash.Add<BloodScreenSplash>().Watched = &hero;
}

/// The car templates, shared with the traffic.
const std::vector<SceneObject*>& CarTemplates() { return population::CityCarTemplates(); }

/// Parks a vehicle through a respawner bound to its sector: it comes out whenever the hero is near, and again a
/// while after it was taken. A vehicle placed by hand would be sent home as soon as its sector sleeps. A rewarded
/// vehicle's first entry goes through a video.
ControlableObjectRespawner& Park(SceneObject& vehicle, const Vec3& at, const Quat& facing, const char* name,
                                 bool rewarded = false) {
  SceneObject& berth = SceneObject::Create(name);
  berth.transform.SetPositionAndRotation(at, facing);
  berth.SetActive(false);
  auto& respawner = berth.Add<ControlableObjectRespawner>();
  respawner.ObjectPrefab = &vehicle;
  respawner.RespawnTime = kParkedRespawnTime;
  respawner.rewardedVehicle = rewarded;
  SceneObject::Create(std::string(name) + "Sector").Add<SectorBoundSpot>().spot = berth;
  return respawner;
}

/// A car parked at a kerb: how far along the street from the place it is parked by (m), and which car it is.
struct KerbCar {
  float along;
  size_t model;  ///< Index among the city's car templates.
};

/// Cars parked along the kerb before a place on a street's sidewalk, each at a respawner like the other parked
/// vehicles, so that the street has its cars again after its sector slept.
void ParkAlongTheKerb(const Vec3& sidewalk, std::initializer_list<KerbCar> cars, const std::string& spotName) {
  const auto& templates = CarTemplates();
  const float kerbZ = sidewalk.z - CityPlan::kSidewalkWidth * 0.5f - kParkedFromKerb;
  int number = 0;
  for (const KerbCar& car : cars) {
    SceneObject& model = *templates[car.model % templates.size()];
    const std::string name = spotName + std::to_string(++number);
    Park(model, Vec3(sidewalk.x + car.along, 0.5f, kerbZ), QuatFromEuler(Vec3(0, 90, 0)), name.c_str());
  }
}

/// A few cars along the spawn's street, so the first view is a lived-in one, and a taxi before the police station,
/// where the coast cruise asks for any car: one that stands free at hand, not one of the traffic with its driver.
void ParkCars(const Vec3& spawn) {
  ParkAlongTheKerb(spawn, {{-14, 1}, {9, 3}, {22, 5}}, "KerbCarSpot");
  if (const Landmark* station = SharedCityPlan().FindLandmark("PoliceStation"))
    ParkAlongTheKerb(Vec3(station->position.x, 0, station->position.y), {{14, 4}}, "StationCarSpot");
}

/// The other kinds, together in the park: a helicopter on its pad, a tank beside it, and a motorbike and a bicycle
/// on the lawn in front. Their spots, and those of the beach's tank, the harbour's scooter and the mechs, go into
/// `specialSpots`: a death brings each of these back to its spot.
KindTemplates PlaceVehicleKinds(const content::WeaponTemplates& weapons,
                                std::vector<Ref<ControlableObjectRespawner>>& specialSpots) {
  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  if (!park) return {};
  KindTemplates kinds = BuildKindTemplates(&weapons);
  auto special = [&](ControlableObjectRespawner* spot) {
    if (spot) specialSpots.emplace_back(spot);
  };
  Vec3 pad(park->position.x, CityPlan::kKerbHeight, park->position.y);
  Quat east = QuatFromEuler(Vec3(0, 90, 0));
  special(&Park(*kinds.helicopter, pad + Vec3(0, 0.05f, 0), east, "HelicopterSpot"));
  special(&Park(*kinds.tank, pad + Vec3(0, 0.6f, 16), east, "TankSpot"));
  special(&Park(*kinds.motorbike, pad + Vec3(-14, 0.4f, -10), east, "MotorbikeSpot"));
  special(&Park(*kinds.bicycle, pad + Vec3(-14, 0.4f, -13), east, "BicycleSpot"));
  // A second tank on the beach, facing the sea: its first ride is a video's reward.
  if (const Landmark* beach = SharedCityPlan().FindLandmark("Beach"))
    special(&Park(*kinds.tank, Vec3(beach->position.x + 14, CityPlan::kKerbHeight + 1, beach->position.y),
                  QuatFromEuler(Vec3(0, 180, 0)), "BeachTankSpot", /*rewarded=*/true));
  special(PlaceHarbour(*kinds.waterScooter));
  // The mechs stand crouched in a row on the military helipad, facing east.
  MechTemplates mechs = BuildMechTemplates(&weapons);
  if (const Landmark* yard = SharedCityPlan().FindLandmark("Helipad")) {
    Vec3 at(yard->position.x, CityPlan::kKerbHeight, yard->position.y);
    Quat facingEast = QuatFromEuler(Vec3(0, -90, 0));  // mechs face their -z
    special(&Park(*mechs.walker, at + Vec3(0, 0.05f, -12), facingEast, "MechWalkerSpot"));
    special(&Park(*mechs.bigfoot, at + Vec3(0, 0.05f, 0), facingEast, "MechBigfootSpot"));
    special(&Park(*mechs.spider, at + Vec3(0, 1.05f, 12), facingEast, "MechSpiderSpot"));
    // Standing on the yard calls the robot cars at once: the mechs are there to meet them.
    SceneObject& zone = SceneObject::Create("RobotFastSpawnArea");
    zone.layer = layers::kTrigger;
    // The whole block and the streets round it, where the robot cars can reach the hero.
    Vec2 size(40, 40);
    for (const GroundRect& block : SharedCityPlan().blocks)
      if (block.Contains(yard->position)) size = block.Size() + Vec2(2 * kRobotZoneStreet);
    zone.transform.SetPosition(at);
    zone.Add<BoxCollider>(Vec3(size.x, 6, size.y), Vec3(0, 3, 0)).SetTrigger(true);
    zone.Add<FastSpawnArea>();
  }
  return kinds;
}

/// What the shop and the equipment need on the hero: the stored loadout, a weapon set with a slot of each kind
/// in the hands, a dressable model and the ammunition reserves.
void EquipHeroForTheShop(SceneObject& hero, PlayerManager& players) {
  if (!hero.Get<PlayerStoreProfile>()) hero.Add<PlayerStoreProfile>();
  WeaponController* weapons = hero.Get<WeaponController>();
  if (!weapons) {
    weapons = &hero.Add<WeaponController>();
    weapons->isPlayer = true;
    SceneObject* hand = hero.FindDeep("hand.R");
    for (WeaponSlotTypes t :
         {WeaponSlotTypes::Melee, WeaponSlotTypes::Additional, WeaponSlotTypes::Main, WeaponSlotTypes::Heavy}) {
      WeaponSlot slot;
      slot.WeaponSlotType = t;
      slot.Placeholder = hand;
      weapons->WeaponSet.Slots.push_back(slot);
    }
  }
  StuffHelper* helper = hero.Get<StuffHelper>();
  if (!helper) helper = &hero.Add<StuffHelper>();
  players.DefaultPlayerObject = &hero;
  players.DefaultWeaponController = weapons;
  players.DefaultStuffHelper = helper;
  // The scene cannot be searched while it is built, so the manager is handed the hero's motor here: the shop wakes
  // during the build and switches the slotted powers back on through it.
  players.DefaulAnimationController = hero.Get<AnimationController>();
  if (!AmmoManager::Instance()) SceneObject::Create("Ammo").Add<AmmoManager>();
}

/// Where the hero comes back after a death: the hospital, the police station after a police death, and the ports
/// after drowning, each on the ground at its landmark.
PlayerDieManager& PlaceRespawnPoints() {
  PlayerDieManager& deaths = SceneObject::Create("PlayerDieManager").Add<PlayerDieManager>();
  // The scene's colliders are not in the world while it is built, so the points are placed from the plan: a few
  // steps along the kerb from the landmark's door, clear of the mission giver who waits on it, and a port, whose
  // landmark lies in the water off the quay, walked inland until it stands on the island.
  auto point = [](const char* landmark, bool port) -> SceneObject* {
    const CityPlan& plan = SharedCityPlan();
    const Landmark* l = plan.FindLandmark(landmark);
    if (!l) return nullptr;
    SceneObject& o = SceneObject::Create(std::string(landmark) + "RespawnPoint");
    constexpr Vec2 kBesideTheDoor{5, 0};  // m along the kerb
    Vec2 at = port ? l->position : l->position + kBesideTheDoor;
    if (port) {
      constexpr float kShoreMargin = 4;  // m of quay between the point and the water
      const Vec2 half = plan.islandHalfSize - Vec2(kShoreMargin);
      const float r = std::max(0.0f, plan.coastCornerRadius - kShoreMargin);
      auto onIsland = [&](Vec2 p) {
        Vec2 q = glm::max(glm::abs(p) - (half - Vec2(r)), Vec2(0));
        return glm::length(q) <= r;
      };
      // Straight back from the water the landmark faces, so that the second port's point stands at the head of the
      // slipway, on its middle line: walked on, the hero goes down the middle of the slope, not along its edge.
      const float yaw = glm::radians(l->yaw);
      const Vec2 inland(-std::sin(yaw), -std::cos(yaw));
      for (int step = 0; step < 100 && !onIsland(at); ++step) at += inland;
    }
    o.transform.SetPositionAndRotation(Vec3(at.x, CityPlan::kKerbHeight, at.y), QuatFromEuler(Vec3(0, l->yaw, 0)));
    return &o;
  };
  deaths.HospitalRessurectPoint = point("Hospital", false);
  deaths.PoliceRessurectPoint = point("PoliceStation", false);
  for (const char* port : {"Port1", "Port2"})
    if (SceneObject* o = point(port, true)) deaths.Ports.push_back(o);
  return deaths;
}

}  // namespace

const std::vector<SceneObject*>& CityCarTemplates() { return CarTemplates(); }

GameplayWorld BuildGameplayWorld(Scene& scene) {
  ApplyContentLayers();
  SceneObject& camera = BuildCityScene(scene);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  Vec3 at = spawn ? Vec3(spawn->position.x, CityPlan::kKerbHeight, spawn->position.y) : Vec3(0);
  // Facing east along the main street.
  SceneObject& hero = Instantiate(HeroTemplate(), at, QuatFromEuler(Vec3(0, 90, 0)));
  hero.name = "Hero";
  PlayerManager& players = SceneObject::Create("PlayerManager").Add<PlayerManager>();
  players.PlayerSignlineMask = static_cast<int32_t>(layers::kSightBlockMask);
  EquipHeroForTheShop(hero, players);
  content::Arsenal arsenal = content::PlaceArsenal();
  if (auto* player = hero.Get<Player>(); player && arsenal.effects.explosion)
    player->LandingExplosionPrefab = Ref<SceneObject>(arsenal.effects.explosion->Owner());
  const std::vector<SceneObject*> gunStands = content::PlaceGunStands(arsenal.weapons, *hero.Get<WeaponController>());
  CameraRigParts rig = BuildCameraRig(camera, hero);
  // The powers are the shop's: each works only from an ability slot, so the hero starts without them, their
  // buttons hidden and the kick off.
  if (auto* motor = hero.Get<AnimationController>()) {
    motor->EnableClimbWalls = motor->useRope = motor->UseSuperFly = false;
    for (Ref<SceneObject>& b : motor->FlyInputs)
      if (SceneObject* o = b.Get()) o->SetActive(false);
    for (Ref<SceneObject>& b : motor->ShootRopeButtons)
      if (SceneObject* o = b.Get()) o->SetActive(false);
  }
  if (auto* kick = hero.GetInChildren<SuperKick>(true)) kick->SetEnabled(false);
  if (SceneObject* controls = rig.controls ? &rig.controls->Owner() : nullptr)
    if (Transform* panel = controls->transform.Find("Character"); panel && controls->Parent())
      content::BuildWeaponHud(panel->Owner(), *controls->Parent(), *hero.Get<WeaponController>(),
                              arsenal.effects.weaponManager ? arsenal.effects.weaponManager->Get<WeaponManager>()
                                                            : nullptr,
                              arsenal.combos);
  if (SceneObject* controls = rig.controls ? &rig.controls->Owner() : nullptr; controls && controls->Parent())
    if (auto* player = hero.Get<Player>()) BuildHurtSplash(*controls->Parent(), *player);
  ParkCars(at);
  std::vector<Ref<ControlableObjectRespawner>> specialSpots;
  KindTemplates kinds = PlaceVehicleKinds(arsenal.weapons, specialSpots);
  PlayerDieManager& deaths = PlaceRespawnPoints();
  content::PlaceHealthPacks();
  content::PlaceWeaponPickUps();
  PlaceBusShelter();
  // The scene reaches the hero through the manager's object (sound zones, the hub), so it sits on the hero.
  auto& interactions = hero.Get<PlayerInteractionsManager>() ? *hero.Get<PlayerInteractionsManager>()
                                                             : hero.Add<PlayerInteractionsManager>();
  interactions.Player = hero.Get<Player>();
  if (rig.controls) BuildVehicleControls(*rig.controls, interactions);
  // The ears ride with the view, so placed sounds come from where they are seen.
  if (!camera.Get<AudioListener>()) camera.Add<AudioListener>();
  BuildGameplaySound(scene);
  PlaceHomeGarage(*CarTemplates().front(), specialSpots, gunStands);
  BuildAmbientZones(scene);
  PlaceCameraVolumes();
  BuildBackgroundMusic();
  BuildQualitySettings(camera);
  return {&hero,          &camera, arsenal.weapons, kinds, &BuildCityBus(), rig.controls ? &rig.controls->Owner() : nullptr,
          &deaths};
}

}  // namespace bay
