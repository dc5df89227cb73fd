// Getting into a parked car, driving it round and getting out again, in the real game scene and by input only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>

#include "combat/explosions/explosion.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_vehicle.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/physics/collider.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/drive_support.h"
#include "platform/render/mesh_renderer.h"
#include "play/vehicles_fixture.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic_probe.h"
#include "services/remote/quorv_remote_config.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/police/police_siren.h"

namespace bay {
namespace {

using play::Shows;

TEST_F(PlayVehicles, WalksUpGetsInDrivesRoundAndGetsOutBesideTheCar) {
  // The front car of the row has the open street before it.
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Shot(driver, "drive_offer");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "walked to the door and got in";
  EXPECT_EQ(hero->GetTransform().Parent(), &c);
  // The driver's door swings out on its hinge and shut behind him.
  Transform* door = c.FindDeep("DoorL");
  ASSERT_NE(door, nullptr) << "the car shows its doors while driven";
  // The panel hangs back from the hinge: open, its rear edge stands out to the left.
  auto doorOpen = [&] { return Dot(-door->Forward(), -c.Right()) > 0.5f; };
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "the door opens";
  Shot(driver, "drive_door_open");
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4));
  driver.Wait(1.5f);
  EXPECT_GT(Dot(door->Forward(), c.Forward()), 0.99f) << "and closes";
  Shot(driver, "drive_seated");
  Transform& rig = *hero->rootModel->transform.Find("metarig");
  EXPECT_EQ(GameStat::FindHipsChild(rig), nullptr) << "the hips ride the seat skeleton now";
  // He sits inside the body, his head under the roof and his feet over the floor. Before, his feet stood through
  // the floor on the road.
  Transform* shell = c.Find("Body");
  MeshRenderer* body = shell ? shell->Owner().Get<MeshRenderer>() : nullptr;
  Transform* hips = interactions->characterHips ? &interactions->characterHips->transform : nullptr;
  ASSERT_TRUE(body && hips);
  const auto bounds = body->WorldBounds();
  for (const char* foot : {"foot.L", "foot.R"}) {
    Transform* bone = hips->FindDeep(foot);
    ASSERT_NE(bone, nullptr);
    EXPECT_GT(bone->Position().y, bounds.min.y + 0.05f) << foot;
  }
  Transform* head = hips->FindDeep("head");
  ASSERT_NE(head, nullptr);
  EXPECT_LT(head->Position().y + 0.25f, bounds.max.y) << "the head under the roof";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Car);
  EXPECT_TRUE(Shows("SteeringWheel"));
  EXPECT_FALSE(Shows("GetInVehicle"));

  // Pull away, round the corner, then the brake to a stop and on into reverse.
  Vec3 start = c.Position();
  Vec3 heading = c.Forward();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Speed(), 8) << "brisk pull-away";
  EXPECT_GT(Dot(c.Position() - start, heading), 8) << "along its nose";
  driver.SetKey(Key::W, true);
  Hold(Key::D, 1.2f);
  driver.SetKey(Key::W, false);
  Shot(driver, "drive_turn");
  EXPECT_LT(Dot(c.Forward(), heading), 0.9f) << "turned right";
  EXPECT_GT(Dot(Cross(heading, c.Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  EXPECT_GT(c.Up().y, 0.95f) << "on its wheels";
  ASSERT_GT(ForwardSpeed(*car), 4);
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) < 0.3f; }, 2.5f)) << "stops on S";
  driver.Wait(1.5f);
  driver.SetKey(Key::S, false);
  EXPECT_LT(ForwardSpeed(*car), -2) << "then reverses";
  driver.Wait(3);  // coasting; the get-out below stops the car at once

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6)) << "get-out shows 5 s after entry";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  Shot(driver, "drive_out");
  EXPECT_LT(Distance(hero->GetTransform().Position(), c.Position()), 3.5f) << "beside the car";
  EXPECT_NE(GameStat::FindHipsChild(rig), nullptr) << "the skeleton is the hero's again";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPerson);
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_TRUE(hero->IsActiveAndEnabled());
  // On foot again: the stick walks him.
  Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1);
}

// With the driver's door against a wall he takes the car at once from where he stands; the car that marked itself
// in the way of the walk to its door marks nothing while he drives it.
TEST_F(PlayVehicles, ACarWithItsDoorAgainstAWallIsTakenAtOnceAndStandsInNoWalkersWay) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  SceneObject& wall = SceneObject::Create("DoorWall");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPositionAndRotation(c.Position() - c.Right() * 1.3f + Vec3(0, 1, 0), c.Rotation());
  wall.Add<BoxCollider>(Vec3(0.2f, 2, 3));
  hero->GetTransform().SetPosition(c.Position() + c.Right() * 2.6f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 0.5f)) << "taken at once";
  EXPECT_FALSE(hero->MoveToCar) << "no walk to the door";
  EXPECT_EQ(car->Get<NavMeshObstacle>(), nullptr) << "the driven car carves no walkers' paths";
}

// A jump on the way to the door: he reaches it in the air, before he lands. He still sits down in the seat, and
// once out again he is on his feet and in his own body, not posed back into the seat he left.
TEST_F(PlayVehicles, AJumpOnTheWayToTheDoorStillSeatsHimAndGettingOutLeavesHimOnFoot) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(Key::F);
  Press(Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->animController->AnimOnGround; }, 1)) << "off the ground";
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 3)) << "reached the door in the air";
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4)) << "and sat down";
  Transform& rig = *hero->rootModel->transform.Find("metarig");
  EXPECT_EQ(GameStat::FindHipsChild(rig), nullptr) << "the hips ride the seat skeleton";

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  Animator& animator = *hero->animController->MainAnimator;
  bool stayedOut = true;
  for (int i = 0; i < 3 * 60 && stayedOut; ++i) {
    driver.Step();
    stayedOut = GameStat::FindHipsChild(rig) != nullptr && animator.Enabled();
  }
  EXPECT_TRUE(stayedOut) << "his skeleton and his animation stay his after the get-out";
  Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1) << "the stick walks him";
}

TEST_F(PlayVehicles, RammingAParkedCarDentsBothAndBlowsItUpIntoAWreck) {
  SceneObject* target = CarAhead();
  ASSERT_NE(target, nullptr);
  // An earlier fight has left the parked car burning.
  WearDown(*target, 0.07f);
  EXPECT_EQ(SmokeStep(*target), 3) << "critical";
  EXPECT_TRUE(Burning(*target));
  driver.Wait(1);
  Shot(driver, "crash_smoking");
  GetIn();
  driver.Wait(1);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return DentHits(*target) > 0; }, 6)) << "drove into the car ahead";
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);
  Shot(driver, "crash_dent");
  EXPECT_GT(DentDepth(*car), 0.03f) << "the rammer's nose is dented";
  EXPECT_GT(DentDepth(*target), 0.03f) << "so is the rammed car's tail";
  EXPECT_TRUE(Burning(*target));
  // Watch it burn down from the driver's seat.
  driver.Wait(1);
  Shot(driver, "crash_burning");
  ASSERT_TRUE(driver.WaitUntil([&] { return ActiveWreck() != nullptr; }, 20)) << "the fire ends in a blast";
  SceneObject* wreck = ActiveWreck();
  EXPECT_FALSE(target->ActiveInHierarchy()) << "the car left for its wreck";
  driver.Wait(0.6f);
  Shot(driver, "crash_wreck");
  EXPECT_GT(WheelSpread(*wreck), 2.5f) << "the wheels flew off";
  EXPECT_TRUE(interactions->inVehicle) << "the hero sat the blast out in his own car";
  // Watched from his seat, the wreck stays past its time, until its time in sight is up.
  ASSERT_TRUE(driver.WaitUntil([&] { return ActiveWreck() == nullptr; }, VehicleStatus::kWreckMostInSight + 6))
      << "the wreck is cleared";
}

TEST_F(PlayVehicles, DrivingHardIntoAPoliceCarLeavesTheCarOnTheStreet) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_FALSE(traffic.CopVehiclesPrefab.empty());
  // A police car stands across the street a little way ahead of the car.
  const Vec3 start = c().Position();
  SceneObject* police = PoolManager::Instance().GetFromPool(
      *traffic.CopVehiclesPrefab.front(), start + c().Forward() * 22.0f + Vec3(0, 0.3f, 0),
      LookRotation(c().Right()));
  ASSERT_NE(police, nullptr);
  GetIn();
  driver.Wait(1);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return DentHits(*police) > 0; }, 8)) << "drove into the police car";
  EXPECT_GT(Speed(), 3) << "at speed";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  float highest = 0, farthest = 0;
  for (int i = 0; i < 4 * 60; ++i) {
    driver.Step();
    highest = std::max(highest, c().Position().y - start.y);
    farthest = std::max(farthest, Distance(c().Position(), start));
  }
  driver.SetKey(Key::S, false);
  Shot(driver, "police_ram");
  EXPECT_LT(highest, 1.5f) << "the car is not thrown up";
  EXPECT_LT(farthest, 40) << "nor flung away";
  EXPECT_GT(c().Up().y, 0.8f) << "and stays on its wheels";
}

// The blow a car takes when rammed comes from the stand-in of whoever is at the rammer's wheel: the hero's is his
// attack on the rammed car's driver, a traffic driver's is nobody's crime.
TEST_F(PlayVehicles, RammingADrivenCarAtTheWheelIsTheHerosAttackButATrafficRamIsNoCrime) {
  DrivableVehicle* traffic = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&traffic) != nullptr; }, 15)) << "traffic comes by";
  GetIn();
  DrivableVehicle* heroCar = car->Get<DrivableVehicle>();
  ASSERT_NE(heroCar, nullptr);
  HitEntity* heroSeat = heroCar->CurrentDriver.Get();
  HitEntity* trafficSeat = traffic->CurrentDriver.Get();
  ASSERT_TRUE(heroSeat && trafficSeat) << "both cars are driven";
  FactionsManager& factions = FactionsManager::Instance();
  auto police = [&] { return factions.GetPlayerRelationsValue(Faction::Police); };
  ASSERT_EQ(police(), 0);
  VehicleStatus* struck = traffic->GetVehicleStatus();
  ASSERT_NE(struck, nullptr);
  const Vec3 at = struck->GetTransform().Position();
  struck->OnHit(DamageType::Collision, trafficSeat, 20, at, kVec3Zero, 0);
  EXPECT_EQ(police(), 0) << "a ram by traffic is no crime of the hero's";
  struck->OnHit(DamageType::Collision, heroSeat, 20, at, kVec3Zero, 0);
  EXPECT_LT(police(), 0) << "the hero's ram is his attack on the driver";
}

TEST_F(PlayVehicles, TheHeroCarStandsInHisGarageReadyToDrive) {
  GarageManager* garage = GarageManager::Instance();
  ASSERT_NE(garage, nullptr);
  ASSERT_TRUE(garage->MainRespawner);
  // He comes home: the bay wakes with its sector and puts his car out.
  SceneObject* homeCar = play::ComeHomeToTheGarage(driver);
  ASSERT_NE(homeCar, nullptr) << "the garage has put his car out";
  ASSERT_TRUE(homeCar->ActiveInHierarchy());
  EXPECT_LT(Distance(homeCar->transform.Position(), garage->MainRespawner->GetTransform().Position()), 1.0f);
  car = homeCar;
  GetIn();
  driver.Wait(1);
  Shot(driver, "garage_home_car");
  // Swing the view round to the driver's side to see him at the wheel.
  play::DragOnTheLookPad(driver, {900, 500}, {-260, 0}, 10);
  driver.Wait(0.3f);
  Shot(driver, "garage_driver_side");
  Hold(Key::W, 2);
  EXPECT_GT(Speed(), 5) << "and drives off";
}


// A pickup bought and equipped in the shop takes the saloon's place in the garage, ready to drive.
TEST_F(PlayVehicles, AnEquippedBoughtCarTakesItsPlaceInTheGarage) {
  GarageManager* garage = GarageManager::Instance();
  ASSERT_TRUE(garage && garage->MainRespawner);
  GameItemVehicle* pickup = nullptr;
  for (GameItemVehicle* item : SceneObject::FindAllOfType<GameItemVehicle>(true))
    if (item->ID == content::item_ids::kPickup) pickup = item;
  ASSERT_TRUE(pickup && pickup->VehiclePrefab) << "the shop sells the pickup";
  // He comes home to look: the garage wakes with its sector.
  SceneObject* saloon = play::ComeHomeToTheGarage(driver);
  ASSERT_NE(saloon, nullptr);
  ASSERT_NE(PoolManager::Instance().PrefabOf(saloon), pickup->VehiclePrefab.Get()) << "the saloon stands there first";
  ShopManager::Give(pickup, true);
  ShopManager::Equip(pickup, false);
  auto parked = [&]() -> SceneObject* {
    SceneObject* v = garage->MainRespawner->GetControlledObject();
    return v && v->ActiveInHierarchy() && PoolManager::Instance().PrefabOf(v) == pickup->VehiclePrefab.Get() ? v
                                                                                                            : nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return parked() != nullptr; }, 12)) << "the pickup stands in the garage";
  car = parked();
  EXPECT_LT(Distance(c().Position(), garage->MainRespawner->GetTransform().Position()), 1.0f);
  EXPECT_FALSE(saloon->ActiveInHierarchy() && Distance(saloon->transform.Position(), c().Position()) < 3)
      << "the saloon is gone from its place";
  GetIn();
  driver.Wait(1);
  Shot(driver, "garage_pickup");
  Hold(Key::W, 2);
  EXPECT_GT(Speed(), 5) << "and drives off";
}

// A car driven down the harbour slipway into the sea: the warning comes up and the engine dies; once out of it, the
// hero has no get-out button left on foot.
TEST_F(PlayVehicles, DrivingACarIntoTheSeaDrownsItsEngine) {
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(slip, nullptr);
  Transform& s = slip->transform;
  Vec3 down = Normalize(Vec3(-s.Forward().x, 0, -s.Forward().z));
  // The parked car waits at the head of the slipway, facing the water.
  Vec3 head = s.Position() + s.Forward() * 5.0f + s.Up() * 1.0f;
  car->transform.SetPositionAndRotation(head, LookRotation(down));
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(head, LookRotation(down), true);
  hero->GetTransform().SetPosition(head - c().Right() * 2.6f + c().Forward() * 1.5f);
  driver.Wait(1);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  DrivableVehicle& vehicle = *car->Get<DrivableVehicle>();
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return vehicle.DeepInWater; }, 12)) << "drove into the sea";
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);
  DangerIndicator* danger = DangerIndicator::Instance();
  ASSERT_NE(danger, nullptr);
  EXPECT_TRUE(danger->IsActive());
  EXPECT_EQ(danger->Text->text, "You are drowning.");
  ASSERT_TRUE(vehicle.controller);
  EXPECT_FALSE(vehicle.controller->engineEnabled) << "the engine is off";
  Shot(driver, "car_drowning");
  Hold(Key::W, 1);
  EXPECT_FALSE(vehicle.controller->engineEnabled) << "and stays off under the accelerator";
  // Out into the water: the drowned car offers no way back in, and no way out is left up on foot.
  ASSERT_TRUE(Shows("GetOutVehicle"));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->sitInVehicle; }, 5)) << "out of the car";
  driver.Wait(1.5f);
  EXPECT_FALSE(Shows("GetOutVehicle"));
  EXPECT_FALSE(Shows("GetInVehicle"));
}


// Flat out off the east coast, beyond the end of the spawn's street: the water takes a car's speed, so it comes to
// rest a few lengths out instead of running on under the surface towards the horizon. The seafront's bollards stop
// a car on the street, so this one stands on the sand past them and sets off with the speed of a run-up.
TEST_F(PlayVehicles, ACarDrivenOffTheCoastAtSpeedStopsInTheWaterNearWhereItWentIn) {
  const float seafront = 260 + CityPlan::RoadHalfWidth(2) + CityPlan::kBollardSetBack;
  Vec3 start(seafront + 3, 0.3f, missions::FirstWheelsCarSpot().z);
  Quat east = LookRotation(Vec3(1, 0, 0));
  car->transform.SetPositionAndRotation(start, east);
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(start, east, true);
  hero->GetTransform().SetPosition(start - c().Right() * 2.6f + c().Forward() * 1.5f);
  driver.Wait(1);
  GetIn();
  DrivableVehicle& vehicle = *car->Get<DrivableVehicle>();
  constexpr float kRunUp = 25;  ///< What a pickup makes flat out down the street (m/s).
  car->Get<Rigidbody>()->SetVelocity(c().Forward() * kRunUp);
  driver.SetKey(Key::W, true);
  float fastest = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, ForwardSpeed(*car));
        return vehicle.DeepInWater;
      },
      20))
      << "drove into the sea";
  driver.SetKey(Key::W, false);
  EXPECT_GT(fastest, 20) << "at speed";
  const Vec3 wentIn = c().Position();
  driver.Wait(4);
  const float out = Distance(c().Position() * Vec3(1, 0, 1), wentIn * Vec3(1, 0, 1));
  EXPECT_LT(out, 20) << "the water stopped it";
  EXPECT_LT(BodySpeed(*car), 5) << "it sinks slowly";
}

// He presses F behind a parked car, here the first job's pickup, and walks round it to the driver's door. Brushing
// its tail and side on the way does not shove it along ahead of him (his walk sets his body's speed every step): it
// stands where it was parked, and he sits in it within a couple of seconds.
TEST_F(PlayVehicles, WalkingRoundAParkedCarToItsDoorLeavesItWhereItStands) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  const Vec3 parked = c().Position();
  hero->GetTransform().SetPosition(parked - c().Forward() * 4.0f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered behind it";
  Press(Key::F);
  float fastest = 0;
  EXPECT_TRUE(driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, BodySpeed(*car));
        return interactions->sitInVehicle;
      },
      4))
      << "round to the door and in";
  EXPECT_LT(fastest, 0.3f) << "the car never rolled off ahead of him";
  EXPECT_LT(Distance(c().Position(), parked), 0.3f);
}

// A parked car stands where it is when the hero runs into its side and leans on it; driven into, it moves.
TEST_F(PlayVehicles, AParkedCarRunIntoOnFootStaysPutButACarDrivenIntoItShovesIt) {
  SceneObject* parked = CarAhead();
  ASSERT_NE(parked, nullptr);
  Transform& p = parked->transform;
  const Vec3 stood = p.Position();
  const Quat facing = p.Rotation();
  hero->GetTransform().SetPosition(stood - p.Right() * 5.0f - Vec3(0, 0.3f, 0));
  driver.Wait(0.5f);
  play::TurnViewTowards(driver, p.Right());
  // Straight at its side, sprinting, and on into it for a while.
  driver.SetKey(Key::LeftShift, true);
  driver.SetKey(Key::W, true);
  float nearest = 5, slid = 0;
  for (int frame = 0; frame < 180; ++frame) {
    driver.Step();
    nearest = std::min(nearest, std::fabs(Dot(hero->GetTransform().Position() - p.Position(), p.Right())));
    slid = std::max(slid, Distance(p.Position(), stood));
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_LT(nearest, 1.6f) << "he ran up against its side";
  EXPECT_LT(slid, 0.1f) << "it did not slide off ahead of him";
  EXPECT_GT(std::fabs(glm::dot(p.Rotation(), facing)), std::cos(2 * kDeg2Rad / 2)) << "nor turn";

  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  driver.WaitUntil([&] { return Distance(p.Position(), stood) > 0.5f; }, 6);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Distance(p.Position(), stood), 0.5f) << "a car driven into it pushes it along";
}

// A traffic car stops for the hero standing in its lane; he takes the wheel, and its driver, pulled out, turns on him.
TEST_F(PlayVehicles, ATrafficCarStoppedForTheHeroIsTakenAndItsPulledOutDriverTurnsOnHim) {
  DrivableVehicle* taken = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&taken) != nullptr; }, 15)) << "traffic comes by";
  CarPose pose = PoseOf(*taken);
  hero->GetTransform().SetPosition(pose.position + pose.forward * 12.f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return PoseOf(*taken).speed < 0.3f; }, 6)) << "the car stops for him";
  driver.Wait(3);  // it creeps up until its short box at rest just reaches him
  std::vector<const BaseNPC*> walkers;
  for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc) walkers.push_back(npc.Get());
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "he takes the wheel";
  ASSERT_TRUE(driver.WaitUntil([&] { return !ProbeVehicle(*taken).hasDummyDriver; }, 4)) << "the driver is out";
  auto pulledOut = [&]() -> const BaseNPC* {
    for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
      if (npc && std::find(walkers.begin(), walkers.end(), npc.Get()) == walkers.end() &&
          Distance(npc->GetTransform().Position(), PoseOf(*taken).position) < 8)
        return npc.Get();
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return pulledOut() != nullptr; }, 2)) << "on his feet beside the car";
  EXPECT_TRUE(driver.WaitUntil([&] { return pulledOut()->CurrentControllerType() == NPCControllerType::Smart; }, 3))
      << "and he fights";
  Shot(driver, "traffic_driver_turns");
}

// Down the open street the accelerator pulls the car well past what the reverse gives and never past its top speed;
// the reverse pull, from a stop, ends at half the top speed and holds there.
TEST_F(PlayVehicles, TheAcceleratorPullsUnderTheTopSpeedAndTheReverseEndsAtHalfOfIt) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  const float top = car->Get<DrivableVehicle>()->MaxSpeed / 3.6f;  // the driving stat is 1 on a new profile
  float fastest = 0;
  // Long enough to come up to the top speed, short enough to leave the street behind free to back up along.
  driver.SetKey(Key::W, true);
  for (int i = 0; i < 60 * 7; ++i) {
    driver.Step();
    fastest = std::max(fastest, ForwardSpeed(*car));
  }
  driver.SetKey(Key::W, false);
  Shot(driver, "drive_fast");
  EXPECT_GT(fastest, top * 0.5f * 1.1f) << "forwards it pulls past the reverse limit";
  EXPECT_LT(fastest, top * 1.03f) << "and never past the top speed";
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) < 0; }, 10)) << "braked to a stop and reversing";
  float backwards = 0, slowest = top;
  // The reverse pull takes some 4 s to come up to its limit from a stop; held on, the speed stays there.
  for (int i = 0; i < 60 * 6; ++i) {
    driver.Step();
    backwards = std::max(backwards, -ForwardSpeed(*car));
    if (i >= 60 * 4.5f) slowest = std::min(slowest, -ForwardSpeed(*car));
  }
  driver.SetKey(Key::S, false);
  EXPECT_LT(backwards, top * 0.5f * 1.03f) << "the reverse pull ends at half the top speed";
  EXPECT_GT(slowest, top * 0.5f * 0.95f) << "and holds there";
}

// Under way the tail lights up while the brake is held; left at 15 m/s or more the hero dives out, and the empty car
// comes to a stop on its own.
TEST_F(PlayVehicles, BrakingLightsTheTailAndLeftAtSpeedTheHeroDivesOutAndTheCarStops) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Transform* tail = c().FindDeep("BrakeLights");
  ASSERT_NE(tail, nullptr) << "the car shows its tail lights while driven";
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) > 10; }, 6)) << "under way";
  EXPECT_FALSE(tail->Owner().ActiveSelf()) << "dark on the accelerator";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return tail->Owner().ActiveSelf(); }, 0.5f)) << "lit by the brake";
  Shot(driver, "drive_brake_lights");
  driver.Wait(0.3f);
  driver.SetKey(Key::S, false);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*car) >= 16; }, 8)) << "fast";
  EXPECT_FALSE(tail->Owner().ActiveSelf()) << "dark again once the brake is let go";
  Press(Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 2))
      << "dived out";
  driver.Wait(0.4f);
  Shot(driver, "drive_dive_out");
  EXPECT_FALSE(car->Get<DrivableVehicle>()->controller) << "nobody drives it";
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*car) < 0.5f; }, 8)) << "the empty car stops";
  const Vec3 stopped = c().Position();
  driver.Wait(2);
  EXPECT_LT(Distance(c().Position(), stopped), 0.3f) << "and stays stopped";
  EXPECT_GT(Distance(hero->GetTransform().Position(), stopped), 3) << "well away from where he jumped";
}

// Taps the offer's answer, and sits through a video if one comes up until it closes by itself.
::testing::AssertionResult Answer(GameDriver& driver, bool yes) {
  std::string why;
  if (!driver.Tap(yes ? "YesButton" : "NoButton", &why)) return ::testing::AssertionFailure() << why;
  driver.Step(3);
  if (!driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 15))
    return ::testing::AssertionFailure() << "the video does not end";
  return ::testing::AssertionSuccess();
}

// The hero's own car, knocked about until it would burn: he is offered a repair by a video. Yes mends half of it and
// puts the fire out; offered again, No lets it die under him, and the game stops at the revive offer.
TEST_F(PlayVehicles, HisOwnWreckedCarOffersARepairYesMendsHalfAndNoDownsHimAtTheReviveOffer) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  driver.Wait(1);
  WearDown(*car, 0.4f);
  driver.Wait(0.5f);
  EXPECT_EQ(SmokeStep(*car), 2) << "it smokes";
  EXPECT_FALSE(Shows("YesButton")) << "nothing asked yet";

  const float before = HealthFraction(*car);
  WearDown(*car, 0.1f);  // a blow that would leave it burning
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesButton"); }, 2)) << "the repair is offered";
  ASSERT_NE(UniversalYesNoPanel::Instance(), nullptr);
  EXPECT_EQ(UniversalYesNoPanel::Instance()->Message(), "Watch a video to repair your vehicle?");
  Shot(driver, "own_car_repair_offer");
  ASSERT_TRUE(Answer(driver, true));
  driver.Step(2);
  EXPECT_NEAR(HealthFraction(*car), before + 0.5f, 0.06f) << "half its health back";
  EXPECT_FALSE(Burning(*car));
  EXPECT_TRUE(interactions->inVehicle) << "and he drives on";
  EXPECT_GT(Time::Scale(), 0);

  WearDown(*car, 0.1f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("NoButton"); }, 2)) << "offered again";
  ASSERT_TRUE(Answer(driver, false));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("ReviveButton"); }, 2)) << "the car dies under him: revive?";
  EXPECT_EQ(Time::Scale(), 0) << "the game stands still at the offer";
  Shot(driver, "own_car_revive_offer");
}


// Wanted with one star, the hero stands still: a police car comes with its siren on and its roof lights swapping
// every half second, pulls up near him and stays; its officer gets out, and the siren and lights go off.
TEST_F(PlayVehicles, AWantedHeroStandingStillDrawsAPoliceCarWhoseSirenEndsWhenTheOfficerGetsOut) {
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
  const Vec3 spot = hero->GetTransform().Position();
  auto siren = []() -> PoliceSiren* {
    for (PoliceSiren* s : SceneObject::FindAllOfType<PoliceSiren>())
      if (s->working) return s;
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return siren() != nullptr; }, 10)) << "a police car sets off with its siren";
  PoliceSiren* car = siren();
  ASSERT_TRUE(car->SirenAudioSource && car->RedLight && car->BlueLight);
  EXPECT_TRUE(car->SirenAudioSource->IsPlaying());
  driver.Wait(0.1f);
  int swaps = 0;
  bool red = car->RedLight->ActiveSelf();
  driver.WaitUntil([&] {
    if (car->RedLight->ActiveSelf() != red) ++swaps, red = !red;
    EXPECT_NE(car->RedLight->ActiveSelf(), car->BlueLight->ActiveSelf()) << "one colour at a time";
    return false;
  }, 2.1f);
  EXPECT_NEAR(swaps, 4, 1) << "the lights swap every half second";
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 30)) << "the officer gets out";
  Shot(driver, "police_arrives");
  const Vec3 parked = car->GetTransform().Position();
  EXPECT_LT(Distance(parked, spot), 22) << "it stopped near him";
  EXPECT_TRUE(driver.WaitUntil([&] { return !car->working; }, 1)) << "the siren ends with the officer out";
  EXPECT_FALSE(car->SirenAudioSource->IsPlaying());
  EXPECT_FALSE(car->RedLight->ActiveSelf() || car->BlueLight->ActiveSelf()) << "and the lights go dark";
  driver.Wait(1);
  EXPECT_LT(Distance(car->GetTransform().Position(), parked), 0.5f) << "the car stays where it stopped";
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// Once per case the timed ad break freezes the game: while the hero sits in the car, or a moment into the door's
// swing as he gets in or out. Answered, the door swings on and shuts; it never stays open.
struct BreakMoment {
  enum Phase { Seated, GettingIn, GettingOut } phase;
  float secondsIntoTheSwing;
};
class PlayVehiclesDoorAndAdBreak : public PlayVehicles, public ::testing::WithParamInterface<BreakMoment> {
 protected:
  /// The widest a front door of `car` stands open (degrees); 0 when both are shut or not shown.
  float DoorOpening() {
    float widest = 0;
    std::vector<Transform*> open{&car->transform};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      const std::string& name = t->Owner().Name();
      if ((name == "DoorL" || name == "DoorR") && t->Owner().ActiveInHierarchy())
        widest = std::max(widest, glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(t->LocalRotation().w)))));
      for (Transform* c : t->Children()) open.push_back(c);
    }
    return widest;
  }
  void AdBreakAnswered() {
    InGameAd* ad = InGameAd::Instance();
    ASSERT_NE(ad, nullptr);
    ad->ActiveAdBreakPanel();
    driver.Wait(1.5f);
    ASSERT_TRUE(driver.Tap("ContinueButton")) << "the break's card";
    driver.Wait(2.5f);  // its notice, then the advertisement
    play::TapAwayWhatHoldsTheGame(driver);
  }
};

TEST_P(PlayVehiclesDoorAndAdBreak, TheDoorShutsOnceTheBreakIsAnswered) {
  const BreakMoment moment = GetParam();
  if (moment.phase == BreakMoment::GettingIn) {
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
    Press(Key::F);
  } else {
    GetIn();
    if (moment.phase == BreakMoment::GettingOut) {
      ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
      Press(Key::F);
    }
  }
  if (moment.phase != BreakMoment::Seated) {
    ASSERT_TRUE(driver.WaitUntil([&] { return DoorOpening() > 5; }, 5)) << "the door swings";
    driver.Wait(moment.secondsIntoTheSwing);
  }
  AdBreakAnswered();
  driver.Wait(2);
  EXPECT_LT(DoorOpening(), 2) << "shut again after the break";
  EXPECT_EQ(interactions->sitInVehicle, moment.phase != BreakMoment::GettingOut);
}

INSTANTIATE_TEST_SUITE_P(Moments, PlayVehiclesDoorAndAdBreak,
                         ::testing::Values(BreakMoment{BreakMoment::Seated, 0}, BreakMoment{BreakMoment::GettingIn, 0.3f},
                                           BreakMoment{BreakMoment::GettingOut, 0.2f},
                                           BreakMoment{BreakMoment::GettingOut, 0.6f}));

// A timed break that comes due while he drives at some 25 km/h waits: it comes once he has braked to a stop. There
// he puts the throttle key down just as it comes, and keeps it down through the break, its card, and the notice and
// advertisement that follow the card (here a panel that holds the game's keys, as they do). The car stands still while
// the game is frozen and under the panel instead of creeping off unseen; once play is his again, the key still down
// drives it on without being pressed again.
TEST_F(PlayVehicles, ATimedBreakWaitsOutTheDriveAndTheThrottleHeldAsItComesDrivesOnAfterIt) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return Speed() > 7; }, 6)) << "under way at some 25 km/h";
  InGameAd* ad = InGameAd::Instance();
  ASSERT_NE(ad, nullptr);
  const int interval = QuorvRemoteConfig::Inter_timer_ad;
  QuorvRemoteConfig::Inter_timer_ad = 1;
  ad->CheckScenerio();
  EXPECT_FALSE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 3)) << "no break while he drives";
  EXPECT_EQ(ad->SecondsToBreak(), 0) << "it is due";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return Speed() < 0.3f; }, 8)) << "braked to a stop";
  driver.SetKey(Key::S, false);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 1)) << "the break comes as he stops";
  QuorvRemoteConfig::Inter_timer_ad = interval;  // the next one a long way off
  const Vec3 caught = c().Position();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdBreakPanel"); }, 3));
  EXPECT_LT(Distance(c().Position(), caught), 0.05f) << "frozen with the game";
  SceneObject& notice = SceneObject::Create("HoldingNotice");
  notice.Add<HoldsGameKeys>();
  ASSERT_TRUE(driver.Tap("ContinueButton")) << "the break's card";
  const Vec3 released = c().Position();
  driver.Wait(3);
  EXPECT_LT(Distance(c().Position(), released), 1) << "no creeping off under the panel";
  EXPECT_LT(Speed(), 0.5f) << "at a stop under it";
  SceneObject::Destroy(notice);
  driver.Step(2);
  const Vec3 resumed = c().Position();
  driver.Wait(2);
  EXPECT_GT(Dot(c().Position() - resumed, c().Forward()), 4) << "the throttle held through the break drives on";
  EXPECT_GT(Speed(), 4);
  driver.SetKey(Key::W, false);
}

// The bus is called up by phone on an avenue running north, where it stands along the road ahead of him. He
// boards it at its front door; the view rides behind and over it, never inside; it pulls away as a heavy bus does,
// up to its own top speed and no further, turns, brakes to a stop and lets him out beside it.
TEST_F(PlayVehicles, ABusCalledByPhoneIsBoardedDrivenRoundAndLeft) {
  GameManager& hub = *GameManager::Instance();
  const auto& row = hub.cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Bus)];
  ASSERT_FALSE(row.vehicleCode.empty()) << "the bus has a number";
  const Vec3 street(52 + 3, hero->GetTransform().Position().y, -30);
  interactions->TeleportPlayerToPosition(street, LookRotation(Vec3(0, 0, 1)));
  driver.Wait(1);
  auto tap = [&](const std::string& what) {
    play::TapOrFail(driver, what);
    driver.Step(2);
  };
  tap("PhoneButton");
  tap("KeypadApp");
  for (char d : row.vehicleCode) tap(std::string("Key") + d);
  tap("CallButton");
  auto busOut = []() -> DrivableCar* {
    for (DrivableCar* v : SceneObject::FindAllOfType<DrivableCar>())
      if (v->Owner().ActiveInHierarchy() && v->Owner().name.starts_with("Bus")) return v;
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return busOut() != nullptr; }, 6)) << "the bus comes";
  driver.WaitUntil([&] { return !hub.phoneCallState; }, 3);
  DrivableCar& bus = *busOut();
  Transform& b = bus.GetTransform();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) << "the ride is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 12)) << "walked to its door and sat";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  const float halfLength = 4.6f;
  auto viewOutside = [&] {
    SceneObject* eye = SceneObject::FindWithTag("MainCamera");
    const Vec3 d = eye->transform.Position() - b.Position();
    return Dot(d, b.Forward()) < -halfLength || d.y > 3.0f;
  };
  driver.Wait(1);
  EXPECT_TRUE(viewOutside()) << "the view stands behind or over the bus";
  // Held on, it pulls away slower than a car and tops out at its own speed.
  float fastest = 0, after3 = 0;
  bool alwaysOutside = true;
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 60 * 8; ++frame) {
    driver.Step();
    const float kmh = ForwardSpeed(bus.Owner()) * 3.6f;
    fastest = std::max(fastest, kmh);
    if (frame == 60 * 3) after3 = kmh;
    alwaysOutside = alwaysOutside && viewOutside();
  }
  Shot(driver, "bus_driven");
  driver.SetKey(Key::W, false);
  EXPECT_GT(after3, 15) << "km/h after 3 s: it does pull away";
  EXPECT_LT(after3, 50) << "km/h after 3 s: no sports car";
  EXPECT_GT(fastest, 40) << "km/h";
  EXPECT_LT(fastest, bus.MaxSpeed * 1.05f) << "km/h: not past its top speed";
  EXPECT_TRUE(alwaysOutside) << "the view never inside the bus";
  driver.SetKey(Key::S, true);
  const bool stopped = driver.WaitUntil([&] { return BodySpeed(bus.Owner()) < 0.5f; }, 8);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(stopped) << "brakes to a stop";
  // Pulled away on full lock, it comes round across the avenue and stays on its wheels.
  const float heading = b.EulerAngles().y;
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::A, true);
  const bool turned = driver.WaitUntil([&] { return DeltaAngle(heading, b.EulerAngles().y) < -45; }, 6);
  driver.SetKey(Key::A, false);
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(turned) << "turns left";
  EXPECT_GT(b.Up().y, 0.9f) << "upright";
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(bus.Owner()) < 0.5f; }, 6);
  driver.SetKey(Key::S, false);
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 6))
      << "gets out";
  driver.Wait(1);
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 6) << "beside the bus";
  EXPECT_GT(b.Up().y, 0.9f);
}

/// Drives the car east down the spawn street up to jumping speed and leaves it: he jumps out, and the jump still
/// holds his body (kinematic, unsolid to the world's pushes) when this returns.
class PlayVehiclesJumpOut : public PlayVehicles {
 protected:
  /// The hero at the wheel of the car put out on the spawn street, facing east.
  void AtTheWheelFacingEast() {
    const Vec3 start = play::DownTheSpawnStreet(46) + Vec3(0, 0.8f, 0);
    car->transform.SetPositionAndRotation(start, east);
    if (Rigidbody* b = car->Get<Rigidbody>()) b->Teleport(start, east, true);
    hero->GetTransform().SetPosition(start - c().Right() * 2.6f + c().Forward() * 1.5f);
    driver.Wait(1);
    GetIn();
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  }
  void JumpOutAtSpeed() {
    AtTheWheelFacingEast();
    if (HasFatalFailure()) return;
    driver.SetKey(Key::W, true);
    ASSERT_TRUE(
        driver.WaitUntil([&] { return ForwardSpeed(*car) >= PlayerInteractionsManager::DropFromSpeedCar + 1; }, 20))
        << "up to jumping speed";
    Press(Key::F);
    driver.SetKey(Key::W, false);
    ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->JumpOutHoldsBody(); }, 2))
        << "jumping out";
    body = hero->Owner().Get<Rigidbody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->IsKinematic()) << "the jump still holds him";
    ASSERT_FALSE(hero->CurrentRagdoll());
  }
  /// On foot under the keys: W takes him on.
  void WalksOn() {
    const Vec3 stood = hero->GetTransform().Position();
    Hold(Key::W, 2);
    EXPECT_GT(Distance(hero->GetTransform().Position() * Vec3(1, 0, 1), stood * Vec3(1, 0, 1)), 2) << "walks on";
  }

  const Quat east = LookRotation(Vec3(1, 0, 0));
  Rigidbody* body = nullptr;
};

// He leaves a car at speed, so he jumps out; before the jump has let go of his body, a blow knocks him down. When he
// gets up he must be his own man again: a body that moves, on foot under the keys.
TEST_F(PlayVehiclesJumpOut, KnockedDownWhileJumpingOutOfACarHeGetsUpAndWalksOn) {
  JumpOutAtSpeed();
  if (HasFatalFailure()) return;
  ASSERT_NE(hero->ReplaceOnRagdoll(true, false), nullptr) << "knocked down";
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->CurrentRagdoll() && hero->Owner().ActiveInHierarchy(); }, 10))
      << "got up";
  driver.Wait(0.5f);
  EXPECT_FALSE(body->IsKinematic()) << "his body is moved by the world again";
  WalksOn();
}

// Out of a car at speed he leaps clear and tumbles on as the car went, in one movement. Before, the exit dropped
// him off the moving car part way through the leap to stand still in the road, and then his body was flung off at
// a speed of its own.
TEST_F(PlayVehiclesJumpOut, JumpingOutAtSpeedHeGoesOnAtTheCarsSpeedIntoHisFall) {
  JumpOutAtSpeed();
  if (HasFatalFailure()) return;
  Rigidbody* carBody = car->Get<Rigidbody>();
  const auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  Vec3 was = hero->GetTransform().Position(), carWas = car->transform.Position();
  while (!hero->CurrentRagdoll() && hero->JumpOutHoldsBody()) {
    driver.Wait(0.1f);
    if (hero->CurrentRagdoll()) break;
    const Vec3 at = hero->GetTransform().Position(), carAt = car->transform.Position();
    EXPECT_GT(Length(flat(at - was)), 0.8f * Length(flat(carAt - carWas))) << "he keeps up with the car in his leap";
    was = at;
    carWas = carAt;
  }
  ASSERT_NE(hero->CurrentRagdoll(), nullptr) << "the leap ends in a fall";
  Transform* hips = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(hips, nullptr);
  const Vec3 thrown = flat(hips->Owner().Get<Rigidbody>()->Velocity()), rolling = flat(carBody->Velocity());
  EXPECT_LT(Length(thrown - rolling), 1.5f) << "falls on at the car's " << Length(rolling) << " m/s, not "
                                            << Length(thrown);
}

// Late in his leap out of a car at speed, once the exit has ended on the clip's own time, he is solid to the world
// again while he still rides clear with the car: a blast beside him or a car driven into him knocks him down. Before,
// the jump held him unsolid to the end, so the blast passed him by and the car drove through him.
enum class MidLeapBlow { Blast, Car };

class PlayVehiclesStruckMidLeap : public PlayVehiclesJumpOut, public testing::WithParamInterface<MidLeapBlow> {};

TEST_P(PlayVehiclesStruckMidLeap, LateInHisLeapOutOfACarABlowKnocksHimDown) {
  constexpr float kLateInTheLeap = 0.75f;  // s after he jumps: past the exit's end, 0.3 s before the jump lets go
  JumpOutAtSpeed();
  if (HasFatalFailure()) return;
  driver.Wait(kLateInTheLeap);
  ASSERT_TRUE(hero->JumpOutHoldsBody()) << "still in his leap";
  const float health = hero->Health.Current;
  const Transform& at = hero->GetTransform();
  const Vec3 side = Normalize(at.Position() - c().Position()) * Vec3(1, 0, 1);
  if (GetParam() == MidLeapBlow::Blast) {
    SceneObject* o = PoolManager::Instance().GetFromPool(*hero->LandingExplosionPrefab,
                                                         at.Position() + side * 3.0f, kQuatIdentity);
    ASSERT_NE(o, nullptr);
    o->Get<Explosion>()->Init(nullptr);
  } else {
    SceneObject* other = CarAhead();
    ASSERT_NE(other, nullptr);
    Rigidbody* otherBody = other->Get<Rigidbody>();
    const Quat towardHim = LookRotation(-side);
    const Vec3 from = at.Position() + side * 4.0f + car->Get<Rigidbody>()->Velocity() * 0.15f + Vec3(0, 0.5f, 0);
    other->transform.SetPositionAndRotation(from, towardHim);
    otherBody->Teleport(from, towardHim, true);
    otherBody->SetVelocity(-side * 22.0f);
  }
  // The leap ends in a fall of its own, which costs nothing, 0.3 s on.
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 0.2f)) << "knocked down";
  EXPECT_LT(hero->Health.Current, health) << "by the blow";
}

INSTANTIATE_TEST_SUITE_P(Blows, PlayVehiclesStruckMidLeap, testing::Values(MidLeapBlow::Blast, MidLeapBlow::Car),
                         [](const testing::TestParamInfo<MidLeapBlow>& i) {
                           return i.param == MidLeapBlow::Blast ? "Blast" : "Car";
                         });

// A move of the hero asked for in the middle of the jump (a job's lift, a race's start) waits for the jump to let go
// of his body: moved at once, he came out of it hidden and shown again, still held, and stood there for good.
TEST_F(PlayVehiclesJumpOut, AMoveAskedForWhileHeJumpsOutWaitsForTheJumpAndLeavesHimFree) {
  JumpOutAtSpeed();
  if (HasFatalFailure()) return;
  const Vec3 lift = play::DownTheSpawnStreet(10) + Vec3(0, 0.3f, 0);
  ASSERT_TRUE(interactions->TeleportPlayerToPosition(lift, east));
  // Thrown at speed he may first lie as a ragdoll and get up: the move waits for that too.
  ASSERT_TRUE(driver.WaitUntil([&] { return Distance(hero->GetTransform().Position(), lift) < 1; }, 15))
      << "moved; he stands " << Distance(hero->GetTransform().Position(), lift) << " m off";
  driver.Wait(0.5f);
  EXPECT_FALSE(body->IsKinematic()) << "his body is moved by the world again";
  EXPECT_TRUE(hero->Enabled());
  WalksOn();
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Killed at the wheel, parked or at speed, his body falls out by the free door at once and tumbles on at the car's
// speed under the dead camera. Before, the dead man stepped out through the exit clip and stood a second beside the
// car before he fell; at speed he stood where he died while the car went on.
class PlayVehiclesDeathAtTheWheel : public PlayVehiclesJumpOut, public testing::WithParamInterface<float> {};

TEST_P(PlayVehiclesDeathAtTheWheel, TheBodyFallsOutByTheDoorAtOnceAtTheCarsSpeed) {
  const float pace = GetParam();
  AtTheWheelFacingEast();
  if (HasFatalFailure()) return;
  driver.SetKey(Key::W, pace > 0);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) >= pace; }, 20)) << "up to speed";
  KillToTheReviveOffer();
  driver.SetKey(Key::W, false);
  if (HasFatalFailure()) return;
  const Vec3 at = c().Position(), speed = car->Get<Rigidbody>()->Velocity();
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 0.1f)) << "falls at once";
  Transform* hips = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(hips, nullptr);
  Rigidbody* bodyHips = hips->Owner().Get<Rigidbody>();
  ASSERT_NE(bodyHips, nullptr);
  const Vec3 off = hips->Position() - at - speed * 0.1f;
  EXPECT_GT(std::fabs(Dot(off, c().Right())), 1.2f) << "out beside the car";
  EXPECT_LT(Length(Vec3(off.x, 0, off.z)), 3) << "by its door";
  EXPECT_NEAR(Dot(bodyHips->Velocity(), east * Vec3(0, 0, 1)), Length(speed), 2.5f) << "at the car's speed";
  CameraManager* rig = CameraManager::Instance();
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::Dead);
  EXPECT_EQ(rig->CameraTarget.Get(), &hips->Owner()) << "the dead camera circles the body";
  driver.Wait(0.8f);
  Shot(driver, pace > 0 ? "death_at_the_wheel_fast" : "death_at_the_wheel_parked");
}

INSTANTIATE_TEST_SUITE_P(Paces, PlayVehiclesDeathAtTheWheel, testing::Values(0.0f, 16.0f),
                         [](const testing::TestParamInfo<float>& i) { return i.param > 0 ? "Fast" : "Parked"; });

// Killed at the wheel, he is seen lying dead beside his car under the greying veil; the car and the people round him
// go home only once the black cover hides the street. Before, they vanished under the veil in plain view.
TEST_F(PlayVehiclesJumpOut, KilledAtTheWheelHisCarAndThePeopleRoundHimGoHomeOnlyUnderTheBlackCover) {
  constexpr float kSeenFor = 1.5f;  // s after the death: the car he died in still stands beside his body
  AtTheWheelFacingEast();
  if (HasFatalFailure()) return;
  KillToTheReviveOffer();
  if (HasFatalFailure()) return;
  struct Round {
    Ref<SceneObject> object;
    bool gone = false;
  };
  std::vector<Round> round{{car}};
  for (BaseStatusNPC* npc : SceneObject::FindAllOfType<BaseStatusNPC>())
    if (Distance(npc->GetTransform().Position(), c().Position()) < 40) round.push_back({&npc->Owner()});
  Image* cover = GameManager::Instance()->fadeInImage.Get();
  ASSERT_NE(cover, nullptr);
  const auto darkness = [&] { return cover->Owner().ActiveInHierarchy() ? cover->color.w : 0.0f; };
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  const double died = Time::Now();
  bool seen = false;
  while (hero->Dead && Time::Now() < died + 8) {
    driver.Step();
    if (!seen && Time::Now() >= died + kSeenFor) {
      seen = true;
      EXPECT_TRUE(car->ActiveInHierarchy()) << "his car still stands there";
      EXPECT_EQ(darkness(), 0) << "the street still shows under the veil";
      Shot(driver, "death_at_the_wheel_seen");
    }
    for (Round& r : round) {
      if (r.gone || (r.object && r.object->ActiveInHierarchy())) continue;
      r.gone = true;
      EXPECT_FLOAT_EQ(darkness(), 1) << (r.object ? r.object->Name() : "one") << " went home in view, "
                                     << Time::Now() - died << " s after the death";
    }
  }
  EXPECT_FALSE(hero->Dead) << "comes round";
  EXPECT_TRUE(round.front().gone) << "the car he died in went home";
}

namespace {

/// What a driver sees of the lane he follows: the point `ahead` metres on along `line` from where he is on it,
/// how far off the next bend of the line is and how sharp it is (degrees, 0 on the last leg). `leg` is the piece
/// of the line he is on; it moves on as he passes the end of it.
struct LaneView {
  Vec3 target{0};
  float toCorner = 1e9f;
  float cornerTurn = 0;
};

LaneView LookDownTheLane(const std::vector<Vec3>& line, size_t& leg, const Vec3& at, float ahead) {
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  Vec3 p = flat(at);
  // Move on to the next leg once past the end of this one.
  while (leg + 2 < line.size()) {
    Vec3 a = flat(line[leg]), b = flat(line[leg + 1]);
    if (Dot(p - a, Normalize(b - a)) < Length(b - a) - 0.5f) break;
    ++leg;
  }
  Vec3 a = flat(line[leg]), b = flat(line[leg + 1]);
  float len = Length(b - a);
  Vec3 dir = (b - a) / len;
  float along = Clamp(Dot(p - a, dir), 0.0f, len);
  LaneView view;
  view.toCorner = len - along;
  if (leg + 2 < line.size()) {
    Vec3 next = Normalize(flat(line[leg + 2]) - b);
    view.cornerTurn = std::acos(Clamp(Dot(dir, next), -1.0f, 1.0f)) * kRad2Deg;
  }
  float left = ahead;
  size_t i = leg;
  Vec3 from = a + dir * along;
  while (true) {
    Vec3 to = flat(line[i + 1]);
    float d = Length(to - from);
    if (left <= d || i + 2 >= line.size()) {
      view.target = d > 1e-4f ? from + (to - from) * (std::min(left, d) / d) : to;
      break;
    }
    left -= d;
    from = to;
    ++i;
  }
  return view;
}

/// The line a driver means to take through `corners`: each inner corner rounded by an arc of `radius` (m).
std::vector<Vec3> RoundedCorners(const std::vector<Vec3>& corners, float radius) {
  std::vector<Vec3> line = {corners.front()};
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    const Vec3 in = Normalize(corners[i] - corners[i - 1]), out = Normalize(corners[i + 1] - corners[i]);
    const Vec3 from = corners[i] - in * radius, to = corners[i] + out * radius;
    // A quarter turn's arc, near enough, as a quadratic curve through the corner's tangent points.
    for (int k = 0; k <= 8; ++k) {
      const float t = float(k) / 8;
      line.push_back(from * (1 - t) * (1 - t) + corners[i] * 2.0f * t * (1 - t) + to * t * t);
    }
  }
  line.push_back(corners.back());
  return line;
}

}  // namespace

// The first job's drive by the keys as a player steers: he looks down his lane, holds A or D while the road
// bends away from his nose, with a reaction time, and lets go once lined up; he slows to 18 km/h for the corners,
// his lane rounded over 7 m through them, as the even turn of a held key takes them. Round both corners to the
// hospital no wheel climbs a kerb.
TEST_F(PlayVehicles, TheJobsPickupDrivenByTheKeysTakesBothCornersWithoutTouchingAKerb) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  // His lane: on to the next avenue, left into its north-going lane, left at the next crossing into the west-going
  // lane of the hospital's street, to its door.
  const Vec3 spot = missions::FirstWheelsCarSpot(), goal = missions::FirstWheelsGoal();
  const Vec2 turnUp = play::NextCrossingEast({spot.x, spot.z});
  // The avenue has one lane each way: he keeps to the inner side of his, clear of the kerb.
  constexpr float kInsideTheLane = 0.5f;
  const float north = turnUp.x + play::kFirstLane - kInsideTheLane;
  const std::vector<Vec3> lane = RoundedCorners(
      {c().Position(), {north, 0, spot.z}, {north, 0, goal.z}, {goal.x, 0, goal.z}}, 7);
  std::vector<WheelCollider*> wheels;
  car->GetAllInChildren<WheelCollider>(wheels, true);
  ASSERT_EQ(wheels.size(), 4u);
  // Coming up to a crossing, he waits at its mouth while a car moves in it or close by.
  const Vec2 crossings[] = {turnUp, play::NearestCrossing({turnUp.x, goal.z})};
  constexpr float kMouthNear = 9, kMouthFar = 18, kBusy = 22;  // m from the crossing's middle
  auto CrossTraffic = [&] {
    const Vec3 at = c().Position() * Vec3(1, 0, 1);
    for (Vec2 x : crossings) {
      const Vec3 middle(x.x, 0, x.y);
      const float d = Distance(at, middle);
      if (d < kMouthNear || d > kMouthFar || Dot(middle - at, c().Forward()) <= 0) continue;
      SceneObject* other = NearestCar(middle);
      if (other && other != car && BodySpeed(*other) > 1 &&
          Distance(other->transform.Position() * Vec3(1, 0, 1), middle) < kBusy)
        return true;
    }
    return false;
  };

  constexpr int kReaction = 12, kTap = 8;  // frames from seeing to pressing (0.2 s), and of the shortest press
  constexpr float kLead = 0.1f;            // seconds of the nose's swing he allows for
  constexpr float kDeadBand = 3, kCruise = 12, kCorner = 5, kArrival = 4;  // degrees; m/s
  std::vector<int> decisions(kReaction, 0);  // -1 left, 0 none, +1 right: what he chose, in order
  Key steerHeld = Key::None, pedalHeld = Key::None;
  auto hold = [&](Key& slot, Key want) {
    if (want == slot) return;
    if (slot != Key::None) driver.SetKey(slot, false);
    if (want != Key::None) driver.SetKey(want, true);
    slot = want;
  };
  size_t leg = 0;
  int kerbFrames = 0, pressed = 0, pressedFor = 0;
  Vec3 firstKerb{0};
  bool arrived = false;
  for (int frame = 0; frame < 60 * 60 && !arrived; ++frame) {
    const float speed = BodySpeed(*car);
    const LaneView view = LookDownTheLane(lane, leg, c().Position(), 4 + 0.4f * speed);
    Vec3 to = view.target - c().Position();
    to.y = 0;
    Vec3 nose = c().Forward();
    nose.y = 0;
    Vec3 right = c().Right();
    right.y = 0;
    const float error = std::atan2(Dot(to, right), Dot(to, nose)) * kRad2Deg;  // positive: the lane lies to the right
    // He sees the nose swing and lets go before it points where he wants.
    const float swing = car->Get<Rigidbody>()->AngularVelocity().y * kRad2Deg * kLead;
    const float meant = error - swing;
    decisions.push_back(meant > kDeadBand ? 1 : meant < -kDeadBand ? -1 : 0);
    int now = decisions[decisions.size() - 1 - kReaction];
    // A press lasts a tap at least.
    if (now != pressed && pressedFor < kTap && pressed != 0) now = pressed;
    pressedFor = now == pressed ? pressedFor + 1 : 0;
    pressed = now;
    hold(steerHeld, now < 0 ? Key::A : now > 0 ? Key::D : Key::None);
    const bool last = leg + 2 >= lane.size();
    float wanted = kCruise;
    if ((!last && view.toCorner < 30 && view.cornerTurn > 3) || std::fabs(error) > 20) wanted = kCorner;
    if (last && view.toCorner < 20) wanted = kArrival;
    if (CrossTraffic()) hold(pedalHeld, speed > 0.3f ? Key::S : Key::None);
    else hold(pedalHeld, speed < wanted - 0.5f ? Key::W : speed > wanted + 1.5f ? Key::S : Key::None);
    driver.Step();
    for (WheelCollider* wheel : wheels) {
      WheelHit hit;
      if (wheel->GetGroundHit(&hit) && hit.point.y > CityPlan::kGroundHeight + CityPlan::kKerbHeight * 0.5f) {
        if (kerbFrames++ == 0) firstKerb = hit.point;
      }
    }
    arrived = last && view.toCorner < 4;
  }
  hold(steerHeld, Key::None);
  hold(pedalHeld, Key::None);
  EXPECT_TRUE(arrived) << "stopped at " << c().Position().x << ", " << c().Position().z;
  EXPECT_EQ(kerbFrames, 0) << "a wheel first climbed a kerb at " << firstKerb.x << ", " << firstKerb.z;
}


// At town speed a short press of a steering key turns the job's pickup by something between a lane change and a
// street corner, not round in a circle, and once the key is let go the car stops turning within a moment: so a
// player holds a lane and takes a corner by pressing and letting go.
TEST_F(PlayVehicles, AShortSteeringKeyPressAtTownSpeedTurnsThePickupSomeDegreesAndItStopsTurningOnceLetGo) {
  // Out where the street runs straight and open for a long way, in the kerb lane.
  constexpr float kInTheKerbLane = 1.3f;  // m out from the far kerb
  TakeThePickupOut(kInTheKerbLane);
  if (HasFatalFailure()) return;
  Rigidbody* body = car->Get<Rigidbody>();
  auto place = [&] { PutThePickupOut(kInTheKerbLane); };

  constexpr int kPress = 30, kAfter = 30;  // frames: the press (0.5 s), and from letting go to the reading (0.5 s)
  // Half a second on the key, the wheel still going over to its reach, turns the car a good deal more than a lane
  // change does, and less than half a corner: the held key's even pace takes a corner in a couple of seconds.
  constexpr float kLeast = 10, kMost = 45, kSettled = 8;  // degrees turned; degrees per second still turning
  struct Case {
    Key key;
    float kmh;
  };
  for (const Case& k : {Case{Key::D, 20}, Case{Key::A, 20}, Case{Key::D, 30}, Case{Key::A, 30}}) {
    SCOPED_TRACE(std::string(k.key == Key::D ? "D" : "A") + " at " + std::to_string(int(k.kmh)) + " km/h");
    place();
    driver.Wait(0.5f);
    // The throttle feathered round the speed, as a player keeps his pace through a bend.
    auto pace = [&] { driver.SetKey(Key::W, ForwardSpeed(*car) * 3.6f < k.kmh); };
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
          pace();
          return ForwardSpeed(*car) * 3.6f >= k.kmh;
        },
        10))
        << "up to speed";
    for (int frame = 0; frame < 30; ++frame) pace(), driver.Step();
    auto flat = [](Vec3 v) { return Normalize(Vec3(v.x, 0, v.z)); };
    const Vec3 nose = flat(c().Forward()), right = flat(c().Right());
    driver.SetKey(k.key, true);
    for (int frame = 0; frame < kPress; ++frame) pace(), driver.Step();
    driver.SetKey(k.key, false);
    for (int frame = 0; frame < kAfter; ++frame) pace(), driver.Step();
    driver.SetKey(Key::W, false);
    const Vec3 now = flat(c().Forward());
    const float turned = std::atan2(Dot(now, right), Dot(now, nose)) * kRad2Deg * (k.key == Key::D ? 1 : -1);
    const float turning = std::fabs(body->AngularVelocity().y) * kRad2Deg;
    EXPECT_GT(turned, kLeast) << "the press turns the car";
    EXPECT_LT(turned, kMost) << "a short press is no full turn";
    EXPECT_LT(turning, kSettled) << "let go, the car runs straight again";
    std::printf("%s at %.0f km/h: turned %.1f degrees, still %.1f deg/s\n", k.key == Key::D ? "D" : "A", k.kmh,
                turned, turning);
  }
}

// The same presses of a steering key turn the pickup alike whatever the frame rate: a slow machine draws fewer
// frames over the same seconds, and its player expects the turn, and the car running straight again once he lets
// go, that he gets on a fast one. Each press lasts a whole number of frames at every rate.
TEST_F(PlayVehicles, ASteeringKeyPressTurnsThePickupAlikeAtEveryFrameRate) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  // Out on the open street, clear of the kerb and the posts along it: a right turn started in the kerb lane puts a
  // wheel against it, and then the kerb, not the steering, decides how far the car turns. The half-second press takes
  // the car some three metres over towards it by the reading.
  constexpr float kClearOfTheKerb = 4.5f;  // m out from the far kerb
  TakeThePickupOut(kClearOfTheKerb);
  if (HasFatalFailure()) return;
  // The street to itself: a passing car that knocks a lamp down into the lane would decide one of the turns.
  TrafficManager::Instance().AllowSpawnTraffic(false);
  Rigidbody* body = car->Get<Rigidbody>();
  auto place = [&] { PutThePickupOut(kClearOfTheKerb); };

  constexpr float kKmh = 25, kAfter = 0.5f;  // town speed; seconds from letting go to the reading
  constexpr float kAlike = 1, kSettled = 8;  // degrees apart at most; degrees per second still turning
  // Frame lengths (s), repeated in turn: steady rates, and an uneven one as a loaded machine draws, whose frames
  // add up to a tenth of a second.
  struct Rate {
    const char* name;
    std::vector<float> frames;
  };
  const Rate rates[] = {{"60 a second", {1.0f / 60}},
                        {"30 a second", {1.0f / 30}},
                        {"20 a second", {1.0f / 20}},
                        {"10 a second", {1.0f / 10}},
                        {"uneven", {0.025f, 0.04f, 0.035f}}};
  bool held = false;  // something came up over the game and held the keys back
  auto seconds = [&](float length, const std::vector<float>& frames, const std::function<void()>& each) {
    float cycle = 0;
    for (float f : frames) cycle += f;
    for (int n = static_cast<int>(length / cycle + 0.5f); n > 0; --n)
      for (float f : frames) {
        each();
        WallClock::Advance(static_cast<int64_t>(f * 1000.0f));
        driver.App().Frame(f);
        held = held || Input::Current()->GameKeysHeld();
      }
  };
  struct Reading {
    float turned, turning;
  };
  auto drive = [&](float press, const std::vector<float>& frames) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      place();
      driver.Wait(0.5f);
      play::TapAwayWhatHoldsTheGame(driver);
      held = false;
      // The throttle feathered round the speed, as a player keeps his pace through a bend.
      auto pace = [&] { driver.SetKey(Key::W, ForwardSpeed(*car) * 3.6f < kKmh); };
      for (int n = 0; n < 100 && ForwardSpeed(*car) * 3.6f < kKmh; ++n) seconds(0.1f, frames, pace);
      seconds(0.5f, frames, pace);
      auto flat = [](Vec3 v) { return Normalize(Vec3(v.x, 0, v.z)); };
      const Vec3 nose = flat(c().Forward()), right = flat(c().Right());
      driver.SetKey(Key::D, true);
      seconds(press, frames, pace);
      driver.SetKey(Key::D, false);
      seconds(kAfter, frames, pace);
      driver.SetKey(Key::W, false);
      const Vec3 now = flat(c().Forward());
      if (!held)
        return Reading{std::atan2(Dot(now, right), Dot(now, nose)) * kRad2Deg,
                       std::fabs(body->AngularVelocity().y) * kRad2Deg};
    }
    ADD_FAILURE() << "something over the game kept holding the keys back";
    return Reading{0, 0};
  };
  for (float press : {0.5f, 0.1f}) {
    const Reading fast = drive(press, rates[0].frames);
    EXPECT_LT(fast.turning, kSettled) << "let go, the car runs straight again";
    for (const Rate& rate : rates) {
      if (&rate == &rates[0]) continue;
      SCOPED_TRACE(std::to_string(press) + " s press, frames " + rate.name);
      const Reading r = drive(press, rate.frames);
      EXPECT_NEAR(r.turned, fast.turned, kAlike) << "turned as far as at 60 frames a second";
      EXPECT_LT(r.turning, kSettled) << "let go, the car runs straight again";
      std::printf("%.1f s press, frames %s: turned %.1f degrees (%.1f at 60), still %.1f deg/s\n", press, rate.name,
                  r.turned, fast.turned, r.turning);
    }
  }
}

// At the wheel he gets his breath back as he does standing on the street: the controller keeps his stamina and his
// health regenerating, which his own step does only on foot.
TEST_F(PlayVehicles, TheDriverGetsHisBreathBackAtTheWheelAsOnFoot) {
  auto regained = [&] {
    hero->Stamina.Set(20);
    driver.Wait(3);
    return hero->Stamina.Current - 20;
  };
  driver.Wait(1);
  const float onFoot = regained();
  ASSERT_GT(onFoot, 1) << "he gets his breath back standing";
  GetIn();
  driver.Wait(2);
  const float atTheWheel = regained();
  EXPECT_NEAR(atTheWheel, onFoot, 0.2f * onFoot) << "at the wheel as on foot";
}

}  // namespace
}  // namespace bay

