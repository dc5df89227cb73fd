// The other vehicle kinds in the real gameplay scene, by keys only: the helicopter, the tank, the water scooter, the
// rail train, and the kinds that wait parked at their spots.

#include <gtest/gtest.h>

#include <string>

#include "combat/weapons/ranged_weapon.h"
#include "content/art/clips.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "hud/marks/mark_for_mini_map.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "play/vehicles_fixture.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic_probe.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/mech/mech_gun_controller.h"
#include "vehicles/tank/tank_controller.h"

namespace bay {
namespace {

using play::Shows;

/// Rockets and shells on their way.
int RocketsInFlight() { return static_cast<int>(SceneObject::FindAllOfType<Projectile>().size()); }

// The helicopter on its pad in the park: board it, wait for the rotor, climb, tilt forward and fly off.
TEST_F(PlayVehicles, FliesTheHelicopterOnceTheRotorIsUp) {
  SceneObject* heli = KindAtSpot("HelicopterSpot", VehicleType::Copter);
  ASSERT_NE(heli, nullptr) << "a helicopter stands in the city";
  Transform& h = heli->transform;
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) << "the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "boarded";
  // The cabin door swings out on its front hinge as he climbs in, and shut behind him.
  Transform* door = h.FindDeep("CabinDoor");
  ASSERT_NE(door, nullptr) << "the cabin shows its door while flown";
  auto doorOpen = [&] { return Dot(-door->Forward(), -h.Right()) > 0.5f; };
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "the door opens";
  Shot(driver, "heli_door_open");
  EXPECT_TRUE(driver.WaitUntil([&] { return Dot(door->Forward(), h.Forward()) > 0.99f; }, 2)) << "and shuts";
  EXPECT_EQ(Panel(), ControlsType::Copter);
  EXPECT_TRUE(Shows("Altitude"));
  Shot(driver, "heli_boarded");

  float ground = h.Position().y;
  driver.SetKey(Key::Space, true);
  // The rockets stay in their pods on the ground.
  driver.SetKey(Key::Z, true);
  driver.Wait(1.5f);
  EXPECT_EQ(RocketsInFlight(), 0) << "no shot from the ground";
  driver.SetKey(Key::Z, false);
  driver.Wait(5.5f);
  EXPECT_LT(h.Position().y, ground + 0.5f) << "the rotor is not up to speed yet";
  ASSERT_TRUE(driver.WaitUntil([&] { return h.Position().y > ground + 8; }, 8)) << "lifts off once it is";
  driver.SetKey(Key::Space, false);
  Shot(driver, "heli_climb");
  driver.SetKey(Key::Z, true);
  EXPECT_TRUE(driver.WaitUntil([] { return RocketsInFlight() > 0; }, 1.5f)) << "airborne, the pods fire";
  driver.SetKey(Key::Z, false);
  driver.Wait(1);
  Vec3 from = h.Position();
  Vec3 nose = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  driver.SetKey(Key::W, true);
  float steepest = 0;
  driver.WaitUntil([&] {
    steepest = std::max(steepest, -h.Forward().y);
    return false;
  }, 3.5f);
  driver.SetKey(Key::W, false);
  Shot(driver, "heli_forward");
  EXPECT_GT(steepest, 0.2f) << "the nose tilts down";
  EXPECT_LT(steepest, std::sin(glm::radians(31.0f))) << "by 30 degrees at most";
  EXPECT_GT(Dot(h.Position() - from, nose), 10) << "and it flies forward";
  EXPECT_GT(h.Position().y, ground + 5) << "still airborne";

  // The nose follows the view round.
  driver.Wait(1.5f);
  nose = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  play::TurnViewTowards(driver, Normalize(Cross(Vec3(0, 1, 0), nose)));
  driver.Wait(2.5f);
  Vec3 turned = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  EXPECT_LT(Dot(turned, nose), 0.8f) << "the helicopter turned with the view";
  EXPECT_GT(Dot(Cross(nose, turned), Vec3(0, 1, 0)), 0) << "to the right, where the view went";

  // It climbs no higher than 200 m.
  auto* pilot = dynamic_cast<HelicopterController*>(heli->Get<DrivableVehicle>()->controller.Get());
  ASSERT_NE(pilot, nullptr);
  const float ceiling = pilot->MaximumHelicopterY;
  EXPECT_EQ(ceiling, 200);
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return h.Position().y >= ceiling; }, 40))
      << "climbs to the ceiling";
  float highest = 0;
  driver.WaitUntil([&] {
    highest = std::max(highest, h.Position().y);
    return false;
  }, 3);
  driver.SetKey(Key::Space, false);
  EXPECT_LT(highest, ceiling + 15) << "pushed back down at the ceiling";

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "jumped out";
  const float jumped = hero->GetTransform().Position().y;
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "through the door";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->GetTransform().Position().y < jumped - 2; }, 1.2f))
      << "he drops at once, not held in the air while the jump plays";
  float left = h.Position().y;
  driver.Wait(5);
  EXPECT_LT(h.Position().y, left - 3) << "the empty helicopter falls";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_LT(hero->GetTransform().Position().y, left - 3) << "and so does he, who jumped from it in the air";
}

// The tank in the park: turn on the spot with the steering alone, then fire the cannon.
TEST_F(PlayVehicles, TurnsTheTankOnTheSpotAndFires) {
  SceneObject* tank = BoardTheTank();
  ASSERT_NE(tank, nullptr);
  Transform& t = tank->transform;
  EXPECT_EQ(Panel(), ControlsType::Tank);
  driver.Wait(0.5f);
  EXPECT_GT(t.Up().y, 0.95f) << "stands on its tracks";
  Vec3 start = t.Position();
  Vec3 heading = t.Forward();
  Hold(Key::D, 2.5f);
  Shot(driver, "tank_turn");
  EXPECT_LT(Dot(t.Forward(), heading), 0.95f) << "turned";
  EXPECT_GT(Dot(Cross(heading, t.Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  EXPECT_LT(Distance(t.Position(), start), 3) << "on the spot";
  // The chase view looks down from behind, clear of the hull and turret.
  Vec3 eye = CameraManager::Instance()->Camera().transform.Position();
  EXPECT_GT(Distance(eye, t.Position()), 5) << "behind the tank";
  EXPECT_GT(eye.y, t.Position().y + 2.5f) << "above the turret";
  // The engine breathes from its exhaust for the whole ride.
  auto smoke = [&] {
    int puffs = 0;
    for (Transform* effect : t.FindDeep("Exhaust")->Children())
      if (effect->Owner().ActiveInHierarchy()) {
        std::vector<ParticleSystem*> emitters;
        effect->Owner().GetAllInChildren<ParticleSystem>(emitters);
        for (ParticleSystem* ps : emitters) puffs += ps->ParticleCount();
      }
    return puffs;
  };
  EXPECT_GT(smoke(), 5) << "the exhaust smokes";
  // The turret swings after the crosshair while the hull stands; right behind, it stops at its limit.
  auto* drivable = tank->Get<DrivableTank>();
  ASSERT_TRUE(drivable && drivable->Tower);
  Transform& tower = drivable->Tower->transform;
  auto flat = [](const Vec3& v) { return Normalize(Vec3(v.x, 0, v.z)); };
  const Vec3 hull = flat(t.Forward());
  const Vec3 right = Normalize(Cross(Vec3(0, 1, 0), hull));
  // Degrees round from the hull's nose, + to the right.
  auto yaw = [&](const Vec3& v) { return glm::degrees(std::atan2(Dot(v, t.Right()), Dot(v, t.Forward()))); };
  play::TurnViewTowards(driver, right);
  driver.Wait(5);  // the long way round if it stood to the left
  EXPECT_GT(Dot(flat(tower.Forward()), right), 0.9f) << "the turret turned to the right with the view";
  EXPECT_GT(Dot(flat(t.Forward()), hull), 0.98f) << "the hull did not";
  Shot(driver, "tank_turret_right");
  play::TurnViewTowards(driver, -flat(t.Forward()));
  driver.Wait(3);
  EXPECT_GT(std::fabs(yaw(tower.Forward())), 120) << "round towards the rear";
  EXPECT_LT(std::fabs(yaw(tower.Forward())), 163) << "but no further than 160 degrees";
  play::TurnViewTowards(driver, hull);
  driver.Wait(3);
  Press(Key::X);
  driver.Wait(0.2f);
  Shot(driver, "tank_fire");
  Image* reload = TankControlPanel::Instance()->ReloadIndicator.Get();
  ASSERT_NE(reload, nullptr);
  EXPECT_LT(reload->FillAmount(), 0.3f) << "the shot empties the reload ring";
  EXPECT_TRUE(driver.WaitUntil([&] { return reload->FillAmount() >= 1; }, 4)) << "and it fills again";
  // The barrel follows the crosshair up to 25 degrees and down to 10, no further.
  TankGunController* gun = tank->GetInChildren<TankGunController>();
  ASSERT_TRUE(gun && gun->MainGun);
  auto elevation = [&] {  // degrees, + up
    const float e = gun->MainGun->transform.LocalEulerAngles().x;
    return e > 180 ? 360 - e : -e;
  };
  play::AimAt(driver, t.Position() + hull * 12.0f + Vec3(0, 30, 0));
  driver.Wait(1.5f);
  EXPECT_NEAR(elevation(), 25, 1.5f) << "raised to its top stop";
  play::AimAt(driver, t.Position() + hull * 6.0f - Vec3(0, 4, 0));
  driver.Wait(1.5f);
  EXPECT_NEAR(elevation(), -10, 1.5f) << "lowered to its bottom stop";

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 4));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "out of the tank";
  driver.Wait(0.5f);
  EXPECT_EQ(smoke(), 0) << "the parked tank's exhaust is gone";
}

/// The combat brain of a police officer on foot who holds a ranged weapon, and that weapon; none when nobody does.
SmartHumanoidController* ArmedOfficer(RangedWeapon** gun) {
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->StatusNpc || npc->StatusNpc->faction != Faction::Police || !npc->Owner().ActiveInHierarchy()) continue;
    auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    if (!brain || !brain->WeaponController) continue;
    if ((*gun = dynamic_cast<RangedWeapon*>(brain->WeaponController->CurrentWeapon()))) return brain;
  }
  return nullptr;
}

// The tank is armoured: the police who come for a wanted hero in it take the tank for their target, and their
// pistols wear down the hull while the crew inside is never hurt.
// Killed in the tank, the hero is put out beside it and falls there as a dead body under the dead camera. Before, he
// was only put out, and stood dead beside it with his arms spread through the whole fade.
TEST_F(PlayVehicles, KilledInTheTankHeFallsBesideIt) {
  SceneObject* tank = BoardTheTank();
  ASSERT_NE(tank, nullptr);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 8)) << "inside";
  KillToTheReviveOffer();
  if (HasFatalFailure()) return;
  const Vec3 at = tank->transform.Position();
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 0.1f)) << "falls at once";
  Transform* hips = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(hips, nullptr);
  EXPECT_GT(Length((hips->Position() - at) * Vec3(1, 0, 1)), 1.5f) << "beside the tank, not in it";
  EXPECT_EQ(CameraMode(), Modes::Type::Dead);
  EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), &hips->Owner()) << "the dead camera circles the body";
  driver.Wait(0.8f);
  Shot(driver, "tank_death");
}

TEST_F(PlayVehicles, ThePoliceShootAtTheTankNotAtTheHeroInside) {
  SceneObject* tank = KindAtSpot("TankSpot", VehicleType::Tank);
  ASSERT_NE(tank, nullptr);
  Transform& t = tank->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.8f - Vec3(0, 0.4f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  HitEntity* hull = tank->Get<DrivableVehicle>()->GetVehicleStatus();
  ASSERT_NE(hull, nullptr);
  FactionsManager& factions = *FactionsManager::TryInstance();
  factions.ChangePlayerRelations(Faction::Police, -(3 * PlayerRelations::OneStarWeight + 0.5f) -
                                                      factions.GetPlayerRelationsValue(Faction::Police));
  factions.CommitedACrime();
  const float heroHealth = hero->Health.Current, hullHealth = hull->Health.Current;
  RangedWeapon* gun = nullptr;
  SmartHumanoidController* officer = nullptr;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(driver);
        officer = ArmedOfficer(&gun);
        return officer && officer->enemyTarget;
      },
      90))
      << "an armed officer takes someone on";
  EXPECT_EQ(officer->enemyTarget.Get(), hull) << "the tank, not its crew";
  EXPECT_TRUE(driver.WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(driver);
        return hull->Health.Current < hullHealth;
      },
      20))
      << "his shots land on the hull";
  Shot(driver, "tank_under_fire");
  EXPECT_FLOAT_EQ(hero->Health.Current, heroHealth) << "and none reaches the hero";
  EXPECT_TRUE(interactions->inVehicle);
}

// The water scooter at the harbour slipway: walk down the slope to it, get on, sail out over the bay and get off
// into the water.
TEST_F(PlayVehicles, SailsTheWaterScooterOutFromTheSlipway) {
  SceneObject* berth = SceneObject::Find("ScooterBerth", true);
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(berth, nullptr);
  ASSERT_NE(slip, nullptr);
  Transform& s = slip->transform;
  EXPECT_GT(s.Forward().y, 0.1f) << "the slipway climbs north to the quay";
  // On the dry upper part of the slope, level with the scooter's spot; the scooter comes alive with its sector.
  Vec3 onSlope = s.Position() + s.Forward() * 3.0f + s.Up() * 0.4f;
  onSlope.x = berth->transform.Position().x - 4.5f;
  hero->GetTransform().SetPosition(onSlope + Vec3(0, 0.6f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) << "the scooter is moored there";
  SceneObject* boat = NearestScooter();
  Transform& b = boat->transform;
  driver.Wait(0.5f);
  EXPECT_GT(hero->GetTransform().Position().y, CityPlan::kSeaLevel) << "stands on the slope above the water";
  EXPECT_NEAR(b.Position().y, CityPlan::kSeaLevel + 0.3f, 0.35f) << "afloat on the surface";
  Shot(driver, "boat_berth");

  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return b.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walked down the slipway until the get-in button is offered";
  ASSERT_TRUE(interactions->GetInButtonImage);
  EXPECT_EQ(interactions->GetInButtonImage->sprite, interactions->GetInSprites.Boat) << "the button shows a boat";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2)) << "seated at once";
  driver.Wait(0.5f);
  EXPECT_EQ(hero->GetTransform().Parent(), &b) << "rides on the scooter";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Moto);
  Shot(driver, "boat_seated");

  Vec3 start = b.Position();
  Vec3 heading = b.Forward();
  Hold(Key::W, 3);
  Shot(driver, "boat_sail");
  EXPECT_GT(Dot(b.Position() - start, heading), 10) << "sails out along its bow";
  ASSERT_TRUE(GameManager::Instance()->surfaceSensor);
  EXPECT_FALSE(GameManager::Instance()->surfaceSensor->ActiveInHierarchy())
      << "afloat in a boat, the rider's own water sensor rests: he does not drown";
  EXPECT_GT(b.Position().y, CityPlan::kSeaLevel) << "on the water, not in it";
  EXPECT_TRUE(GameManager::playerIsDrivingBoat);
  EXPECT_FALSE(b.Owner().Get<Rigidbody>()->IsKinematic()) << "free while afloat";
  driver.SetKey(Key::W, true);
  Hold(Key::A, 1.2f);
  driver.SetKey(Key::W, false);
  EXPECT_LT(Dot(Cross(heading, b.Forward()), Vec3(0, 1, 0)), -0.05f) << "turned left";
  Shot(driver, "boat_turn");
  // He sits on the saddle, hands on the grips and feet on the deck beside it. Before, sunk down in the hull, he
  // had his feet out under its keel.
  Transform* hips = interactions->characterHips ? &interactions->characterHips->transform : nullptr;
  ASSERT_NE(hips, nullptr);
  for (auto [bone, rest] : {std::pair{"hand.L", "GripL"}, std::pair{"hand.R", "GripR"}, std::pair{"foot.L", "FootL"},
                            std::pair{"foot.R", "FootR"}}) {
    Transform* end = hips->FindDeep(bone);
    Transform* held = b.FindDeep(rest);
    ASSERT_TRUE(end && held) << rest;
    EXPECT_LT(Distance(end->Position(), held->Position()), 0.05f) << rest;
  }

  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*boat) < 1; }, 6)) << "slows to a stop";
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "got off";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "swims beside the scooter";
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 4);
  EXPECT_TRUE(b.Owner().Get<Rigidbody>()->IsKinematic()) << "the left scooter is held where it floats";
  Shot(driver, "boat_swim");
}

// The scooter steered up the slipway out of the sea: three seconds after it leaves the water it is held fast on the
// land, and the hero is no longer boating.
// A spot that wakes puts its vehicle back under its own parent and switches it on: with the hero aboard, the vehicle
// goes with him in it, and he rides on and steps off as before.
TEST_F(PlayVehicles, TheScootersSpotWakingUnderItsRiderLeavesHimAboard) {
  SceneObject* berth = SceneObject::Find("ScooterBerth", true);
  ASSERT_NE(berth, nullptr);
  auto* spot = berth->Get<ControlableObjectRespawner>();
  ASSERT_NE(spot, nullptr);
  interactions->TeleportPlayerToPosition(berth->transform.Position() + Vec3(-4.5f, 2.6f, 0),
                                         hero->GetTransform().Rotation());
  ASSERT_TRUE(driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) << "the scooter is moored there";
  Transform& b = NearestScooter()->transform;
  ASSERT_EQ(spot->GetControlledObject(), &b.Owner());
  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return b.Position(); }, [] { return Shows("GetInVehicle"); }, 10));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2)) << "seated";
  driver.Wait(0.5f);

  berth->SetActive(false);
  driver.Step();
  berth->SetActive(true);
  driver.Wait(1);
  EXPECT_EQ(spot->GetControlledObject(), &b.Owner()) << "the spot keeps the scooter he rides, no second one";
  EXPECT_TRUE(b.Owner().ActiveInHierarchy());
  EXPECT_TRUE(interactions->inVehicle);
  EXPECT_EQ(hero->GetTransform().Parent(), &b) << "still aboard";
  EXPECT_TRUE(hero->Owner().ActiveInHierarchy());

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "got off";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming && hero->Owner().ActiveInHierarchy(); }, 4))
      << "swims beside the scooter";
}

TEST_F(PlayVehicles, AScooterDrivenUpTheSlipwayIsHeldFastThreeSecondsAshore) {
  SceneObject* berth = SceneObject::Find("ScooterBerth", true);
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_TRUE(berth && slip);
  Transform& s = slip->transform;
  hero->GetTransform().SetPosition(berth->transform.Position() + Vec3(-4.5f, 1.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) << "the scooter is moored there";
  SceneObject* boat = NearestScooter();
  Transform& b = boat->transform;
  BoatWaterSensor* sensor = boat->Get<Boat>()->waterSensor.Get();
  ASSERT_NE(sensor, nullptr);
  // On the water 6 m below where the slipway comes out of it, bow up the slope.
  const Vec3 up = s.Forward();
  const Vec3 face = s.Position() + s.Up() * (slip->Get<BoxCollider>()->Size().y * 0.5f);
  const float shore = (CityPlan::kSeaLevel - face.y) / up.y;
  const Vec3 heading = Normalize(Vec3(up.x, 0, up.z));
  Vec3 start = face + up * (shore - 6);
  start.y = CityPlan::kSeaLevel + 0.4f;
  b.SetPositionAndRotation(start, LookRotation(heading));
  if (Rigidbody* body = boat->Get<Rigidbody>()) body->Teleport(start, LookRotation(heading), true);
  // He waits on the dry end of the slope and walks down to it.
  hero->GetTransform().SetPosition(face + up * (shore + 1.5f) + s.Up() * 0.5f + s.Right() * 1.5f);
  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return b.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walked down the slipway until the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2));
  ASSERT_TRUE(driver.WaitUntil([&] { return sensor->InWater && GameManager::playerIsDrivingBoat; }, 2)) << "afloat";

  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !sensor->InWater; }, 8)) << "up out of the water";
  const double out = Time::Now();
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(b.Position().y, CityPlan::kSeaLevel) << "on the slipway";
  ASSERT_TRUE(driver.WaitUntil([&] { return boat->Get<Rigidbody>()->IsKinematic(); }, 4)) << "held fast";
  EXPECT_NEAR(Time::Now() - out, BoatWaterSensor::kLeftWaterDelay, 0.25);
  EXPECT_FALSE(GameManager::playerIsDrivingBoat);
  const Vec3 held = b.Position();
  Hold(Key::W, 1.5f);
  EXPECT_LT(Distance(b.Position(), held), 0.05f) << "the accelerator cannot drive it over land";
  Shot(driver, "boat_ashore");
}

// Ridden flat out into the unseen wall at sea, the scooter throws its rider into the water, alive, and he can climb
// back on. He was thrown as a ragdoll before, which deep water drowns at once.
TEST_F(PlayVehicles, AScooterRiderThrownAtSeaSwims) {
  SceneObject* boat = BoardTheMooredScooter();
  ASSERT_NE(boat, nullptr) << "got on the moored scooter";
  // Out from the berth and round to the south edge of the sea, some ninety metres off.
  Transform& b = boat->transform;
  driver.SetKey(Key::W, true);
  driver.Wait(3);
  driver.SetKey(Key::D, true);
  driver.WaitUntil([&] { return b.Forward().z < -0.9f; }, 6);
  driver.SetKey(Key::D, false);
  ASSERT_TRUE(interactions->inVehicle) << "still aboard on the open sea";
  const bool thrown = driver.WaitUntil([&] { return !interactions->inVehicle; }, 15);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(thrown) << "thrown off at the wall";
  EXPECT_GT(b.Position().z, -CityPlan::kReachHalf - 1) << "the wall held the scooter";
  driver.Wait(3);
  Shot(driver, "boat_thrown");
  EXPECT_FALSE(hero->Dead) << "alive in the water";
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr) << "on his own feet or swimming";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) << "the scooter is offered again";
  Press(Key::F);
  EXPECT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2)) << "and he climbs back on";
}

// Ridden hard at a flight of sea steps, the scooter is stopped at its side. Before, the flight was a plank with the
// sea under its upper end: a scooter sailed in beneath it, its rider was thrown up into the concrete, and the
// riderless scooter was held there under the steps.
class ScooterAtTheSeaSteps : public PlayVehicles, public testing::WithParamInterface<bool> {};

TEST_P(ScooterAtTheSeaSteps, IsStoppedBesideTheFlightNotUnderIt) {
  const bool fromTheSea = GetParam();
  SceneObject* boat = BoardTheMooredScooter();
  ASSERT_NE(boat, nullptr) << "got on the moored scooter";
  driver.Wait(0.5f);

  // The flight nearest the harbour; its upper end stands two metres over the water.
  const auto& flights = SharedCityPlan().seaSteps;
  ASSERT_FALSE(flights.empty());
  const Vec2 harbour(boat->transform.Position().x, boat->transform.Position().z);
  const SeaSteps& steps = *std::ranges::min_element(
      flights, {}, [&](const SeaSteps& f) { return glm::distance(f.top, harbour); });
  const float tilt = std::tan(SeaSteps::kSlope * kDeg2Rad);
  auto under = [&](const Vec3& p) {
    const Vec2 d = Vec2(p.x, p.z) - steps.top;
    const float along = glm::dot(d, steps.down), out = glm::dot(d, steps.out);
    return along > 0 && along < SeaSteps::Run() && out > 0 && out < SeaSteps::kWidth &&
           p.y < CityPlan::kGroundHeight - along * tilt;
  };
  // Straight in from the sea a metre and a half down the flight, or along the wall into its top end.
  const Vec2 aim = steps.top + steps.down * 1.5f + steps.out * (SeaSteps::kWidth * 0.5f);
  const Vec2 way = fromTheSea ? -steps.out : steps.down;
  const Vec2 from = aim - way * 20.0f;
  const Vec3 start(from.x, CityPlan::kSeaLevel + 0.4f, from.y);
  const Quat heading = LookRotation(Vec3(way.x, 0, way.y));
  Rigidbody* body = boat->Get<Rigidbody>();
  boat->transform.SetPositionAndRotation(start, heading);
  body->Teleport(start, heading, true);
  driver.Step();
  body->SetVelocity(Vec3(way.x, 0, way.y) * 25.0f);
  driver.SetKey(Key::W, true);
  bool wentUnder = false;
  for (float t = 0; t < 3; t += 0.1f) {
    driver.Wait(0.1f);
    wentUnder = wentUnder || under(boat->transform.Position());
  }
  driver.SetKey(Key::W, false);
  EXPECT_FALSE(wentUnder) << "never in under the steps";
  const Vec2 at(boat->transform.Position().x, boat->transform.Position().z);
  EXPECT_LT(glm::distance(at, aim), 4) << "stopped where it struck the flight";
  Shot(driver, fromTheSea ? "boat_sea_steps_side" : "boat_sea_steps_top");
}

INSTANTIATE_TEST_SUITE_P(Ways, ScooterAtTheSeaSteps, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& way) { return way.param ? "FromTheSea" : "AlongTheWall"; });

// The rail train: board it by its button, drive it from its panel, and step off beside the track.
TEST_F(PlayVehicles, RidesTheRailTrainFromItsPanelAndStepsOffBesideTheTrack) {
  SceneObject* train = SceneObject::Find("RailTrain", true);
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(train, nullptr);
  ASSERT_NE(hub, nullptr);
  SplineFollower& track = *train->Get<SplineFollower>();
  Transform& t = train->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 3)) << "the train offers its button";
  {
    // Clear of the radio, which a driver who comes by in a vehicle has at the foot of the screen: it is laid out
    // on show for the measure and put away again.
    SceneObject* radio = SceneObject::Find("RadioPanel", true);
    ASSERT_NE(radio, nullptr);
    const bool shown = radio->ActiveSelf();
    radio->SetActive(true);
    Ui::Current()->UpdateLayout();
    Rect a = SceneObject::Find("TrainButton")->Get<RectTransform>()->ScreenRect();
    Rect b = radio->Get<RectTransform>()->ScreenRect();
    radio->SetActive(shown);
    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
        << "the train button lies under the radio";
  }
  Shot(driver, "train_offer");
  Press(Key::F);
  EXPECT_TRUE(hub->getInTrain);
  EXPECT_EQ(hero->GetTransform().Parent(), &hub->trainSpecific->driver->transform) << "seated in the cab";
  EXPECT_FALSE(Shows("TrainButton")) << "hidden while the hero settles";
  EXPECT_TRUE(Shows("TrainAccelerator")) << "the driver's panel";
  EXPECT_FALSE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 2.5f)) << "the button is back after 1.5 s";
  ASSERT_NE(hub->trainGetInLabel.Get(), nullptr);
  EXPECT_EQ(hub->trainGetInLabel->text, "LEAVE") << "while riding, the button says a tap leaves";
  {
    // Where every vehicle's get-out button stands, off the train in the middle of the view and clear of its panel.
    // That button is hidden in the train: it is laid out on show for the measure and put away again.
    SceneObject* out = SceneObject::Find("GetOutVehicle", true);
    ASSERT_NE(out, nullptr);
    std::vector<SceneObject*> hidden;
    for (SceneObject* o = out; o; o = o->Parent())
      if (!o->ActiveSelf()) {
        hidden.push_back(o);
        o->SetActive(true);
      }
    Ui::Current()->UpdateLayout();
    Rect exit = out->Get<RectTransform>()->ScreenRect();
    for (SceneObject* o : hidden) o->SetActive(false);
    Rect leave = SceneObject::Find("TrainButton")->Get<RectTransform>()->ScreenRect();
    EXPECT_NEAR(leave.x + leave.width / 2, exit.x + exit.width / 2, 1) << "LEAVE stands over the train";
    EXPECT_NEAR(leave.y + leave.height / 2, exit.y + exit.height / 2, 1) << "LEAVE stands over the train";
    for (const char* name : {"TrainEngine", "TrainAccelerator", "TrainBrake", "TrainReverse", "TrainHorn"}) {
      Rect b = SceneObject::Find(name)->Get<RectTransform>()->ScreenRect();
      EXPECT_FALSE(leave.x < b.x + b.width && b.x < leave.x + leave.width && leave.y < b.y + b.height &&
                   b.y < leave.y + leave.height)
          << "LEAVE lies over " << name;
    }
  }

  float start = track.Distance();
  Press(Key::W);
  driver.Wait(10);
  EXPECT_NEAR(track.speed, 19, 1.5f) << "ten seconds of accelerator give about 19 of 30";
  EXPECT_GT(track.Distance() - start, 60);
  EXPECT_LT(Distance(hero->GetTransform().Position(), t.Position()), 8) << "rides along";
  const MarkForMiniMap* onMap = train->GetInChildren<MarkForMiniMap>(true);
  ASSERT_NE(onMap, nullptr) << "the map shows where the train stands";
  EXPECT_LT(Distance(onMap->GetTransform().Position(), t.Position()), 0.5f) << "and its mark runs with it";
  Press(Key::H);
  EXPECT_TRUE(hub->trainSpecific->audioSource->IsPlaying()) << "the horn";
  Shot(driver, "train_ride");
  Press(Key::S);
  driver.Wait(2);
  EXPECT_LT(track.speed, 12) << "brakes";

  Press(Key::F);
  EXPECT_FALSE(hub->getInTrain);
  EXPECT_EQ(hub->trainGetInLabel->text, "TRAIN") << "beside the train again, a tap boards";
  EXPECT_EQ(track.speed, 0) << "stops dead";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  float stopped = track.Distance();
  driver.Wait(2);
  EXPECT_NEAR(track.Distance(), stopped, 0.01f);
  EXPECT_TRUE(Shows("TrainButton")) << "standing beside it, he is offered the train again";
  EXPECT_TRUE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  EXPECT_FALSE(Shows("TrainAccelerator"));
  Vec3 off = hero->GetTransform().Position();
  EXPECT_GT(Distance(off, t.Position()), 1.5f) << "beside the track, not in the cab";
  Hold(Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 1.5f) << "walks again";
  Shot(driver, "train_left");
}

// Killed at the train's controls: once the death has run its course he stands on foot with his own controls, and
// the train's button boards it again rather than leaving it.
TEST_F(PlayVehicles, DyingOnTheTrainGivesBackTheOnFootControls) {
  SceneObject* train = SceneObject::Find("RailTrain", true);
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(train, nullptr);
  ASSERT_NE(hub, nullptr);
  Transform& t = train->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 3));
  Press(Key::F);
  ASSERT_TRUE(hub->getInTrain);
  driver.Wait(2);
  Press(Key::W);
  driver.Wait(3);
  hero->Die();
  ASSERT_TRUE(driver.WaitUntil([] { return Time::Scale() == 0; }, 3)) << "the revive offer";
  GameManager::ShowPlayerHealthInterstatialVideo();  // the decline button
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->Dead; }, 8)) << "back on his feet";
  driver.Wait(2);
  EXPECT_FALSE(hub->getInTrain);
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  EXPECT_FALSE(Shows("TrainAccelerator")) << "the driver's panel went with the death";
  EXPECT_EQ(hub->trainGetInLabel->text, "TRAIN");
  Vec3 off = hero->GetTransform().Position();
  Hold(Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 1.5f) << "walks again";
}

// The robot suit runs out while the robot drives the train: the hero who takes over is off the train, on foot with
// his own controls, and the train stops, rather than running on with its panel up and the game still counting him
// as its driver.
TEST_F(PlayVehicles, TheSuitRunningOutOnTheTrainSetsTheHeroDownOffIt) {
  SceneObject* train = SceneObject::Find("RailTrain", true);
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(train, nullptr);
  ASSERT_NE(hub, nullptr);
  SplineFollower& track = *train->Get<SplineFollower>();
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_TRUE(robot && robot != hero) << "the robot is in control";
  Transform& t = train->transform;
  robot->GetTransform().SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 3));
  Press(Key::F);
  ASSERT_TRUE(hub->getInTrain);
  ASSERT_EQ(robot->GetTransform().Parent(), &hub->trainSpecific->driver->transform) << "the robot drives";
  driver.Wait(2);
  Press(Key::W);
  driver.Wait(3);
  ASSERT_GT(track.speed, 1) << "under way";

  for (GameItemPlayerChanger* suit : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (suit->ID == content::item_ids::kRobotSuit) suit->Deactivate();
  driver.Wait(0.5f);
  ASSERT_EQ(PlayerManager::Instance()->GetPlayer(), hero);
  EXPECT_FALSE(hub->getInTrain);
  EXPECT_EQ(track.speed, 0) << "the train stops as he steps off";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(hero->Enabled());
  EXPECT_TRUE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  EXPECT_FALSE(Shows("TrainAccelerator"));
  EXPECT_EQ(hub->trainGetInLabel->text, "TRAIN");
  EXPECT_GT(Distance(hero->GetTransform().Position(), t.Position()), 1.5f) << "beside the track, not in the cab";
  Vec3 off = hero->GetTransform().Position();
  Hold(Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 1.5f) << "walks again";
}

/// A kind of ride, the spot it stands at (none: the parked car by the spawn), and where he stands to board it: right,
/// up and forward of it (m).
struct Ride {
  const char* spot;
  VehicleType kind;
  Vec3 door;
};

class PlayVehiclesStepOff : public PlayVehicles, public ::testing::WithParamInterface<Ride> {
 protected:
  /// The ride of the case, boarded by the button from beside it and come to rest with the get-out offered.
  SceneObject* Board() {
    const Ride& ride = GetParam();
    SceneObject* v = ride.spot ? KindAtSpot(ride.spot, ride.kind) : car;
    if (!v) return nullptr;
    Transform& t = v->transform;
    hero->GetTransform().SetPosition(t.Position() + t.Right() * ride.door.x + Vec3(0, ride.door.y, 0) +
                                     t.Forward() * ride.door.z);
    if (!driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) return nullptr;
    Press(Key::F);
    if (!driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) return nullptr;
    // The ride of the case, not another standing nearer to where he stood.
    if (interactions->LastDrivableVehicle->GetVehicleType() != ride.kind) return nullptr;
    if (!driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 8)) return nullptr;
    driver.Wait(1);
    return v;
  }
  /// Presses the get-out and waits until he stands free of the ride; false when he does not within 4 s.
  bool StepOff() {
    AnimationController* motor = hero->animController.Get();
    Press(Key::F);
    return driver.WaitUntil(
        [&] {
          return !interactions->inVehicle && !motor->IsGettingInOrOut() && hero->IsActiveAndEnabled() &&
                 hero->GetTransform().Parent() == nullptr;
        },
        4);
  }
};

// Stepped off at a standstill, every kind hands the hero back to the keys once the get-out clip has mostly played
// (0.7 of it), the same for all: not after a share of whatever clip the seated body happened to play. Then the
// stick walks him off at once, out of the rest of the clip.
TEST_P(PlayVehiclesStepOff, AtRestTheHeroIsFreeAsTheGetOutClipEndsAndWalksOffAtOnce) {
  ASSERT_NE(hero->animController.Get(), nullptr);
  const float getOut = SharedHumanoidClip("GetOut")->length;
  SceneObject* v = Board();
  ASSERT_NE(v, nullptr) << "boarded";
  ASSERT_LT(BodySpeed(*v), 0.5f) << "at rest";
  const double pressed = Time::Now();
  ASSERT_TRUE(StepOff()) << "off again";
  EXPECT_NEAR(Time::Now() - pressed, AnimationController::ExitTimeMultipler * getOut, 0.1);
  const Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 0.3f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 0.2f) << "walks off";
}

// Stepped off beside it, the ride he left is offered again as soon as he stands on his own feet, and the next press
// of the same key boards it: no dead wait with nothing on the button, no press spent on bringing the button back.
TEST_P(PlayVehiclesStepOff, TheRideHeLeftIsOfferedAgainAsHeStandsAndOnePressBoardsIt) {
  ASSERT_NE(Board(), nullptr) << "boarded";
  const DrivableVehicle* ridden = interactions->LastDrivableVehicle.Get();
  ASSERT_TRUE(StepOff()) << "off";
  EXPECT_FALSE(play::Shows("GetOutVehicle"));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 0.5f)) << "offered again once he stands";
  EXPECT_EQ(interactions->LastDrivableVehicle.Get(), ridden);
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "one press boards it again";
  EXPECT_EQ(interactions->LastDrivableVehicle.Get(), ridden);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayVehiclesStepOff,
                         ::testing::Values(Ride{nullptr, VehicleType::Car, {-2.6f, -0.3f, 1.5f}},
                                           Ride{"MotorbikeSpot", VehicleType::Motorbike, {-1.6f, -0.2f, 0}},
                                           Ride{"BicycleSpot", VehicleType::Bicycle, {1.6f, -0.2f, 0}},
                                           Ride{"HelicopterSpot", VehicleType::Copter, {-2.4f, 0.1f, 0.6f}}),
                         [](const auto& info) {
                           return std::string(info.param.spot ? info.param.spot : "ParkedCar");
                         });

// The park's and the yard's vehicles stand at their spots however long the hero stays away: nothing sends them
// home while their sector sleeps.
TEST_F(PlayVehicles, ParkedKindsWaitAtTheirSpotsWhileTheHeroIsAway) {
  driver.Wait(25);
  struct Case {
    const char* spot;
    VehicleType kind;
  } cases[] = {{"TankSpot", VehicleType::Tank},         {"HelicopterSpot", VehicleType::Copter},
               {"MotorbikeSpot", VehicleType::Motorbike}, {"BicycleSpot", VehicleType::Bicycle},
               {"MechBigfootSpot", VehicleType::Mech}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    EXPECT_NE(KindAtSpot(c.spot, c.kind), nullptr);
  }
}

// Thrown off the scooter afloat by its berth, as anything brushing him does, or jumping off it at speed, the rider
// goes over its side into the water and swims. Before, he was put out where the scooter itself is and was left
// standing on its deck.
class ScooterLeftAfloat : public PlayVehicles, public testing::WithParamInterface<bool> {};

TEST_P(ScooterLeftAfloat, PutsTheRiderInTheWaterBesideIt) {
  const bool thrown = GetParam();
  SceneObject* boat = BoardTheMooredScooter();
  ASSERT_NE(boat, nullptr) << "got on the moored scooter";
  Transform& b = boat->transform;
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  if (thrown) {
    boat->Get<DrivableVehicle>()->controller->DropFrom();  // as the trigger round him does when it brushes anything
  } else {
    driver.SetKey(Key::W, true);
    ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*boat) > PlayerInteractionsManager::DropFromSpeedMoto + 1; }, 6)) << "up to speed";
    Press(Key::F);
    driver.SetKey(Key::W, false);
  }
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 1)) << "off the scooter";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "swims";
  Shot(driver, thrown ? "boat_thrown_afloat" : "boat_jumped_off");
  const Vec3 off = hero->GetTransform().Position() - b.Position();
  EXPECT_LT(off.y, 0) << "in the water, not on the deck";
  EXPECT_GT(Length(Vec3(off.x, 0, off.z)), 0.5f) << "beside the hull";
  EXPECT_LT(Length(off), 4);
  EXPECT_EQ(hero->CurrentRagdoll(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScooterLeftAfloat, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Thrown" : "JumpedOffAtSpeed"; });

// Killed aboard the scooter, he falls into the sea and his body floats there through the death screen. Before, his
// own water sensor, off while he rode, knew no water, and the body sank to the sea bed.
TEST_F(PlayVehicles, KilledOnTheScooterHisBodyFloats) {
  SceneObject* boat = BoardTheMooredScooter();
  ASSERT_NE(boat, nullptr) << "got on the moored scooter";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Transform* hips = DieToTheBody();
  ASSERT_NE(hips, nullptr) << "falls at once";
  float lowest = hips->Position().y;
  for (int i = 0; i < 25 && hero->CurrentRagdoll(); ++i) {
    driver.Wait(0.1f);
    lowest = std::min(lowest, hips->Position().y);
    if (i == 8) Shot(driver, "boat_death");  // before the death screen fades out
  }
  EXPECT_GT(lowest, CityPlan::kSeaLevel - 2) << "afloat, not sunk";
  EXPECT_LT(hips->Position().y, CityPlan::kSeaLevel + 0.5f) << "in the water, not on the deck";
}

// Killed aboard the scooter with a quay or a boat alongside the side he steps off by, his body goes over the other
// side into the open water. Before, it went over that side whatever stood there, into the quay or onto the boat.
class ScooterDeathBeside : public PlayVehicles, public testing::WithParamInterface<int> {};

TEST_P(ScooterDeathBeside, PutsTheBodyOverTheOpenSide) {
  SceneObject* boat = BoardTheMooredScooter();
  ASSERT_NE(boat, nullptr) << "got on the moored scooter";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Transform& b = boat->transform;
  const auto& spots = boat->Get<DrivableVehicle>()->VehiclePoints.EnterFromPositions;
  ASSERT_FALSE(spots.empty());
  const auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  // Its near face a hand's breadth inside the spot, clear of the hull.
  const Vec3 spot = spots[0]->transform.Position(), taken = Normalize(flat(spot - b.Position()));
  SceneObject& beside = SceneObject::Create("Alongside");
  beside.layer = GetParam();
  beside.transform.SetPositionAndRotation(Vec3(spot.x, CityPlan::kSeaLevel - 1, spot.z) + taken * 0.9f,
                                          LookRotation(flat(b.Forward())));
  beside.Add<BoxCollider>(Vec3(2, 5, 6), Vec3(0));
  driver.Step();
  Transform* hips = DieToTheBody();
  ASSERT_NE(hips, nullptr) << "falls at once";
  driver.Wait(0.8f);
  Shot(driver, "boat_death_beside");
  driver.Wait(1.2f);
  EXPECT_LT(Dot(hips->Position() - b.Position(), taken), -0.3f) << "over the open side";
  EXPECT_LT(hips->Position().y, CityPlan::kSeaLevel + 0.5f) << "in the water, not on the deck";
}

INSTANTIATE_TEST_SUITE_P(Alongside, ScooterDeathBeside, testing::Values(layers::kTerrain, layers::kBigDynamic),
                         [](const testing::TestParamInfo<int>& i) {
                           return i.param == layers::kTerrain ? "Quay" : "Boat";
                         });

}  // namespace
}  // namespace bay
