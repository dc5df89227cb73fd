// Rides astride in the real gameplay scene, by keys only: the motorbike leaning into its turns and throwing its
// rider, the bicycle and the horse.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "content/layers.h"
#include "economy/loadout/stuff_helper.h"
#include "platform/animation/animator.h"
#include "platform/core/wall_clock.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "play/drive_support.h"
#include "play/vehicles_fixture.h"
#include "platform/ui/image.h"
#include "population/traffic_probe.h"
#include "platform/physics/rigidbody.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using play::Shows;

/// Puts the two-wheeler out on the open street of the spawn, facing east: where a throw has room to tumble.
Vec3 PutOutOnTheOpenStreet(SceneObject& bike) {
  const Vec3 start = play::DownTheSpawnStreet(150, 4) + Vec3(0, 0.5f, 0);
  const Quat east = LookRotation(Vec3(1, 0, 0));
  bike.transform.SetPositionAndRotation(start, east);
  bike.Get<Rigidbody>()->Teleport(start, east, true);
  return start;
}

/// Throws the hero off the two-wheeler he rides at speed, as the trigger round him does when it brushes anything,
/// and checks that his body falls from where he sat, `seenAfter` seconds on at the vehicle's speed, and moves on at
/// that speed. `along` is the way he rode.
void ThrowFromTheSaddle(GameDriver& driver, Player& hero, PlayerInteractionsManager& interactions, SceneObject& bike,
                        float seenAfter, Vec3& along) {
  VehicleController* rider = bike.Get<DrivableVehicle>()->controller.Get();
  ASSERT_NE(rider, nullptr);
  Transform* hips = interactions.characterHips ? &interactions.characterHips->transform : nullptr;
  ASSERT_NE(hips, nullptr);
  const Vec3 sat = hips->Position();
  const Vec3 speed = bike.Get<Rigidbody>()->Velocity();
  rider->DropFrom();
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero.CurrentRagdoll() != nullptr; }, 1)) << "thrown off as a ragdoll";
  Transform* body = GameStat::FindHips(hero.CurrentRagdoll()->transform);
  ASSERT_NE(body, nullptr);
  Rigidbody* bodyHips = body->Owner().Get<Rigidbody>();
  ASSERT_NE(bodyHips, nullptr);
  along = Normalize(speed);
  EXPECT_LT(Distance(body->Position(), sat + speed * seenAfter), 0.5f) << "falls from where he sat";
  EXPECT_NEAR(Dot(bodyHips->Velocity(), along), Length(speed), 1.5f) << "at the vehicle's speed";
  EXPECT_FALSE(interactions.inVehicle);
}

// The motorbike in the park: get on, ride away, lean into a right turn, stop and get off.
TEST_F(PlayVehicles, RidesTheMotorbikeLeaningIntoTheTurn) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr) << "a motorbike stands in the city";
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);  // the offer moves on from the bicycle beside it
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  ASSERT_EQ(hero->GetTransform().Parent(), &b) << (hero->GetTransform().Parent() ? hero->GetTransform().Parent()->Owner().Name() : "none");
  driver.Wait(0.5f);
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Moto);
  EXPECT_TRUE(Shows("Lean"));
  Shot(driver, "moto_seated");

  // Pull away, then swing right; the lean grows with the speed.
  Vec3 start = b.Position();
  Vec3 heading = b.Forward();
  Hold(Key::W, 2.8f);
  EXPECT_GT(BodySpeed(*bike), 6) << "pulls away";
  StuffHelper* body = hero->Owner().Get<StuffHelper>();
  ASSERT_TRUE(body && body->LeftUpperArm);
  Transform& chest = *body->LeftUpperArm->transform.Parent()->Parent();
  const Quat upright = chest.LocalRotation();
  EXPECT_GT(Dot(b.Position() - start, heading), 8) << "along its nose";
  EXPECT_GT(b.Up().y, 0.95f) << "upright on the straight";
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::D, true);
  driver.Wait(0.7f);
  EXPECT_LT(b.Right().y, -0.05f) << "leans into the right turn";
  EXPECT_LT(std::fabs(glm::dot(chest.LocalRotation(), upright)), 0.9999f) << "the rider bends with the bar";
  // The bar swings round its steering column, its right grip coming back; before, it rolled about the bike's length,
  // one grip rising and the other falling.
  Transform* bar = b.FindDeep("Handlebar");
  ASSERT_NE(bar, nullptr);
  const Vec3 across = b.InverseTransformDirection(bar->Right());
  EXPECT_LT(across.z, -0.1f) << "turned right";
  EXPECT_GT(across.x, 0.9f) << "across the bike";
  EXPECT_LT(std::fabs(across.y), std::fabs(across.z) * 0.6f) << "about its raked column, not rolled";
  Shot(driver, "moto_lean");
  driver.SetKey(Key::D, false);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Dot(Cross(heading, b.Forward()), Vec3(0, 1, 0)), 0.05f) << "turned right";
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) < 0.5f; }, 4)) << "the brakes stop it";
  driver.SetKey(Key::S, false);
  EXPECT_TRUE(interactions->inVehicle) << "still riding";
  play::TurnViewTowards(driver, b.Right());
  Shot(driver, "moto_rider_side");
  // Both hands hold the grips at the bar ends, which turn with the bar, and the feet rest on the pegs. Before,
  // seated down in the tank, he had his feet in the ground.
  StuffHelper* look = hero->Owner().Get<StuffHelper>();
  ASSERT_NE(look, nullptr);
  Transform* hips = interactions->characterHips ? &interactions->characterHips->transform : nullptr;
  ASSERT_NE(hips, nullptr);
  for (auto [end, rest] : {std::pair{&look->LeftHand->transform, "GripL"}, std::pair{&look->RightHand->transform, "GripR"},
                           std::pair{hips->FindDeep("foot.L"), "FootL"}, std::pair{hips->FindDeep("foot.R"), "FootR"}}) {
    Transform* held = b.FindDeep(rest);
    ASSERT_TRUE(end && held) << rest;
    EXPECT_LT(Distance(end->Position(), held->Position()), 0.05f) << rest;
  }

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 3) << "beside the bike";
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_GT(b.Up().y, 0.9f) << "the left bike stands";
}

// Left at speed, the motorbike is jumped off: the hero leaps on at its speed, lands on his feet (no ragdoll below
// 20 m/s) and runs the speed out, and the bike, its lean lock gone, rolls on without him.
TEST_F(PlayVehicles, JumpsOffAMotorbikeRiddenFastAndLandsOnHisFeet) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  ASSERT_TRUE(interactions->GetInButtonImage);
  EXPECT_EQ(interactions->GetInButtonImage->sprite, interactions->GetInSprites.Motorbike) << "the button shows a bike";
  EXPECT_NE(interactions->GetInSprites.Motorbike, interactions->GetInSprites.Car);
  Shot(driver, "moto_offered");
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  Rigidbody* body = bike->Get<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->Locks() & kLockRotationZ) << "held upright while ridden";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) >= 9; }, 6)) << "up to speed";
  Press(Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 2))
      << "jumped off";
  // He leaps on with the bike: held still where he left the saddle for the length of the jump, he stood in the air
  // while it rode away, and then dropped.
  const auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  const Vec3 leftAt = hero->GetTransform().Position(), bikeAt = b.Position();
  const float leftWith = BodySpeed(*bike);
  Rigidbody* feet = hero->MainRigidbody();
  ASSERT_TRUE(feet);
  driver.Wait(0.15f);
  EXPECT_GT(Length(flat(hero->GetTransform().Position() - leftAt)), 0.8f * Length(flat(b.Position() - bikeAt)))
      << "leaps on at the bike's speed";
  // Set down when the leap ends, he runs the speed out: before, he stopped dead in one step where he landed and
  // stood through the rest of stepping off.
  driver.Wait(0.15f);
  EXPECT_GT(Length(flat(feet->Velocity())), 0.6f * leftWith) << "runs on at most of the bike's speed";
  Shot(driver, "moto_jump_off");
  EXPECT_FALSE(body->Locks() & kLockRotationZ) << "the bike is let go";
  EXPECT_FALSE(hero->CurrentRagdoll()) << "below 20 m/s he stays on his feet";
  driver.Wait(0.3f);
  EXPECT_GT(Length(flat(feet->Velocity())), 0.2f * leftWith) << "and sheds it over the ground";
  driver.Wait(1.7f);
  EXPECT_LT(Length(flat(feet->Velocity())), 0.5f) << "until he stands";
  EXPECT_FALSE(hero->CurrentRagdoll());
  EXPECT_TRUE(hero->Owner().ActiveInHierarchy());
  EXPECT_GT(Distance(hero->GetTransform().Position(), b.Position()), 2) << "the bike rolled on without him";
  Shot(driver, "moto_jumped_off");
  EXPECT_EQ(Panel(), ControlsType::Character);
}

// Full throttle east across the park from 25 m behind the bike's spot, so it is past the drop speed when it meets
// the first building: that throws the rider off as a ragdoll, and the bike is left behind.
// Ridden out onto open ground and round a full circle to the right, pulled up, and round to the left, the motorbike
// leans into the turn whichever way its nose points, and stands up again between: its roll is held about its own long
// axis, not the world's. The circles are ridden on a flat deck over the city, as the park's lawn has its trees
// within a circle's reach and the ride that met one turned aside.
TEST_F(PlayVehicles, TheMotorbikeLeansIntoItsTurnAtEveryHeadingBothWays) {
  constexpr float kOutOnTheDeck = 16, kTurningPace = 7;  // m from the start, m/s
  constexpr float kDeckHeight = 150, kDeckSize = 200;     // m: over every roof, and room for both circles
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  SceneObject& deck = SceneObject::Create("TestDeck");
  deck.layer = layers::kSimpleStaticObject;
  deck.transform.SetPosition(Vec3(b.Position().x, kDeckHeight - 0.5f, b.Position().z));
  deck.Add<BoxCollider>(Vec3(kDeckSize, 1, kDeckSize), Vec3(0));
  const Vec3 onDeck(b.Position().x, kDeckHeight + 0.4f, b.Position().z);
  b.SetPosition(onDeck);
  bike->Get<Rigidbody>()->Teleport(onDeck, b.Rotation(), true);
  driver.Wait(0.5f);
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  driver.Wait(0.5f);
  // Out along the deck and slowed to a turning pace.
  const Vec3 start = b.Position();
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return Distance(b.Position(), start) > kOutOnTheDeck; }, 8)) << "rides out";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*bike) < kTurningPace; }, 3);
  driver.SetKey(Key::S, false);
  for (Key turn : {Key::D, Key::A}) {
    SCOPED_TRACE(turn == Key::D ? "right" : "left");
    const float side = turn == Key::D ? 1.0f : -1.0f;
    driver.SetKey(Key::W, true);
    driver.SetKey(turn, true);
    driver.Wait(0.6f);  // into the lean
    bool leanedAt[4] = {};  // heading quarters in which it was seen leaning into the turn
    float turned = 0, lowest = 1, last = b.EulerAngles().y;
    for (int frame = 0; frame < 60 * 12 && turned < 360; ++frame) {
      driver.Step();
      const float now = b.EulerAngles().y;
      turned += side * DeltaAngle(last, now);
      last = now;
      if (-side * b.Right().y > 0.15f) leanedAt[int(std::fmod(now + 360.0f, 360.0f) / 90.0f) % 4] = true;
      EXPECT_LT(side * b.Right().y, 0.02f) << "never leaning out of the turn";
      lowest = std::min(lowest, b.Up().y);
    }
    driver.SetKey(turn, false);
    driver.SetKey(Key::W, false);
    EXPECT_GE(turned, 360) << "a full circle";
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(leanedAt[q]) << "leaning into the turn heading " << q * 90 << " to " << q * 90 + 90;
    EXPECT_GT(lowest, 0.7f) << "never down on its side";
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] { return BodySpeed(*bike) < 0.5f; }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(0.5f);
    Shot(driver, turn == Key::D ? "moto_circled_right" : "moto_circled_left");
    EXPECT_LT(std::fabs(b.Right().y), 0.05f) << "upright again once pulled up";
  }
  EXPECT_TRUE(interactions->inVehicle) << "still riding";
}

TEST_F(PlayVehicles, AMotorbikeRiddenHardIntoSomethingThrowsItsRider) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  BackUpForARunUp(*bike, 25);  // a longer run-up than the spot gives, clear of trees
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  driver.Wait(0.5f);
  float fastest = 0;
  driver.SetKey(Key::W, true);
  const bool thrown = driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, BodySpeed(*bike));
        return !interactions->inVehicle;
      },
      25);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(thrown) << "the ride ends against something";
  EXPECT_GT(fastest, 15) << "at speed";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 1)) << "thrown off as a ragdoll";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(bike->Get<DrivableVehicle>()->controller) << "the bike is left riderless";
  Shot(driver, "moto_thrown");
}

// Thrown off the motorbike at speed, as anything brushing the rider does, he falls from its saddle and tumbles on at
// the bike's speed, then gets up. Before, he went through the car's jump-out: his body stood up a metre over the
// saddle first and only its hips were flung, at three times the bike's speed.
TEST_F(PlayVehicles, AMotorbikeRiderThrownAtSpeedFallsFromTheSaddleAtItsSpeedAndGetsUp) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  const Vec3 start = PutOutOnTheOpenStreet(*bike);
  driver.Wait(1);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 8)) << "seated";
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) > 10; }, 10)) << "up to speed";
  Vec3 along;
  ThrowFromTheSaddle(driver, *hero, *interactions, *bike, 0, along);  // thrown at once, seen as he leaves
  if (HasFatalFailure()) return;
  Shot(driver, "moto_thrown");
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Owner().ActiveSelf() && !hero->CurrentRagdoll(); }, 12))
      << "gets up";
  EXPECT_GT(Dot(hero->GetTransform().Position() - start, along), 6) << "up where he tumbled to";
  Shot(driver, "moto_thrown_up");
}

// An NPC seated on the park's motorbike as the traffic seats its drivers. A punch throws him off as a ragdoll who
// gets up again, a killing shot throws him off dead, and either way the riderless bike is let fall.
TEST_F(PlayVehicles, AHitThrowsAnNpcRiderOffTheMotorbikeAndTheBikeFalls) {
  struct Case {
    const char* what;
    DamageType type;
    float damage;
    bool getsUp;
  };
  std::vector<const SceneObject*> earlier;
  const Case cases[] = {{"a punch", DamageType::MeleeHit, 10, true}, {"a killing shot", DamageType::Bullet, 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
    ASSERT_NE(bike, nullptr);
    auto* moto = bike->Get<DrivableMotorcycle>();
    ASSERT_NE(moto, nullptr);
    TrafficManager* traffic = TrafficManager::TryInstance();
    ASSERT_TRUE(traffic && traffic->VehicleDriversWeight && traffic->VehicleDriversWeight->DefaultDriver);
    Transform& b = bike->transform;
    const SceneObject& riderTemplate = traffic->VehicleDriversWeight->DefaultDriver->Owner();
    SceneObject* seat = PoolManager::Instance().GetFromPool(riderTemplate, b.Position(), b.Rotation());
    ASSERT_NE(seat, nullptr);
    seat->SetParent(bike, true);
    DummyDriver* rider = seat->Get<DummyDriver>();
    rider->InitDriver(*moto);
    moto->ConstraintsSetup(true);  // upright under its rider, as the traffic holds a bike it steers
    ASSERT_TRUE(rider->Status());
    ASSERT_EQ(moto->DummyDriver.Get(), rider);
    driver.Step(2);

    // The blow as the hero's weapons hand it to whoever they strike.
    rider->Status()->OnHit(c.type, hero, c.damage, rider->GetTransform().Position(), b.Right(), 0);
    driver.Step(2);
    EXPECT_FALSE(moto->DummyDriver) << "nobody sits on the bike";
    EXPECT_EQ(bike->Get<Rigidbody>()->Locks() & kLockRotationZ, 0u) << "its roll is free, so it tips over";
    const SceneObject* thrown = nullptr;
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>(true))  // his body hides under it
      if (const SceneObject* ragdoll = npc->CurrentRagdoll();
          ragdoll && ragdoll->ActiveInHierarchy() && std::ranges::find(earlier, ragdoll) == earlier.end() &&
          Distance(npc->GetRagdollHips()->transform.Position(), b.Position()) < 4) {
        thrown = ragdoll;
        const auto* living = ragdoll->Get<RagdollStatus>();
        EXPECT_EQ(living && living->IsLiving(), c.getsUp) << "alive he will get up; shot dead he stays down";
      }
    ASSERT_NE(thrown, nullptr) << "he lies beside it as a ragdoll";
    earlier.push_back(thrown);
    if (c.getsUp) {
      driver.Wait(2);
      EXPECT_GT(std::fabs(b.Right().y), 0.5f) << "the bike has fallen on its side";
    }
    Shot(driver, c.getsUp ? "moto_npc_punched_off" : "moto_npc_shot_off");
  }
}

/// Gets on the bicycle from its left; nullptr when there is none or he did not get on.
SceneObject* GetOnTheBicycle(SceneObject* bike, Player& hero, GameDriver& driver,
                             PlayerInteractionsManager& interactions) {
  if (!bike) return nullptr;
  Transform& b = bike->transform;
  hero.GetTransform().SetPosition(b.Position() - b.Right() * 1.4f - Vec3(0, 0.2f, 0));
  if (!driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) return nullptr;
  Press(driver, Key::F);
  return driver.WaitUntil([&] { return interactions.inVehicle; }, 8) ? bike : nullptr;
}

// The bicycle in the park: pedal off once seated, and a jump costs stamina; a rider worn down to 10 stamina can
// pedal no more.
TEST_F(PlayVehicles, PedalsTheBicycleAndJumps) {
  SceneObject* bike = GetOnTheBicycle(KindAtSpot("BicycleSpot", VehicleType::Bicycle), *hero, driver, *interactions);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  EXPECT_EQ(Panel(), ControlsType::Bike);
  driver.Wait(1.5f);  // seated
  Vec3 start = b.Position();
  Hold(Key::W, 2.5f);
  Shot(driver, "bicycle_ride");
  EXPECT_GT(Dot(b.Position() - start, b.Forward()), 3) << "pedals forward";
  EXPECT_GT(b.Up().y, 0.95f) << "upright while a wheel is down";
  float stamina = hero->Stamina.Current;
  Press(Key::Space);
  EXPECT_NEAR(hero->Stamina.Current, stamina - 3, 0.2f) << "the jump costs 3 stamina";
  driver.Wait(1);

  // Pedalling costs a unit a second: held on, he runs down to 10 and the bicycle rolls to a stop. A long ride has
  // left him with 14.
  hero->Stamina.Set(14);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Stamina.Current <= 10; }, hero->Stamina.Current + 5))
      << "pedalling wears him out";
  driver.Wait(4);
  EXPECT_LT(BodySpeed(*bike), 1.5f) << "too tired to pedal";
  Shot(driver, "bicycle_tired");
  driver.SetKey(Key::W, false);
  const float tired = hero->Stamina.Current;
  driver.Wait(3);
  EXPECT_GT(hero->Stamina.Current, tired) << "let go, he gets his breath back";
}

// Stepped off at its spot, the bicycle stays on its stand: the hero walks from its far side across to the motorbike
// beside it, brushing past it, and gets on, and the bicycle stands. Before, the ride left its roll free, and it fell
// flat at the first brush.
TEST_F(PlayVehicles, ABicycleSteppedOffStandsAsTheHeroBrushesPastItToTheMotorbike) {
  SceneObject* bike = GetOnTheBicycle(KindAtSpot("BicycleSpot", VehicleType::Bicycle), *hero, driver, *interactions);
  ASSERT_NE(bike, nullptr);
  SceneObject* moto = NearestOfKind(bike->transform.Position(), VehicleType::Motorbike);
  ASSERT_NE(moto, nullptr);
  ASSERT_LT(Distance(moto->transform.Position(), bike->transform.Position()), 4) << "the motorbike stands beside it";
  driver.Wait(1.5f);  // seated
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  Transform& b = bike->transform;
  const Vec3 across = Normalize(moto->transform.Position() - b.Position());
  hero->GetTransform().SetPosition(b.Position() - across * 2.5f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  auto pastIt = [&] { return Dot(hero->GetTransform().Position() - b.Position(), across) > 0.8f; };
  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return moto->transform.Position(); },
      [&] { return pastIt() && interactions->LastDrivableVehicle.Get() == moto->Get<DrivableVehicle>(); }, 8))
      << "walked across to the motorbike";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on the motorbike";
  driver.Wait(1);
  EXPECT_GT(b.Up().y, 0.9f) << "the bicycle stands";
}

// Seated on the bicycle the rider holds the grips and has his feet on the pedals, which the crank carries round as
// he pedals; off it his limbs are his own again. Before, the seat pose alone placed him: his hands hung by the
// front wheel and one foot dangled to the ground.
TEST_F(PlayVehicles, TheBicycleRiderHoldsTheGripsAndPedals) {
  SceneObject* bike = GetOnTheBicycle(KindAtSpot("BicycleSpot", VehicleType::Bicycle), *hero, driver, *interactions);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  driver.Wait(1.5f);  // seated
  Transform* hips = interactions->characterHips ? &interactions->characterHips->transform : nullptr;
  ASSERT_NE(hips, nullptr);
  // Each hand or foot of the rider and the point on the bicycle that holds it.
  const std::pair<const char*, const char*> holds[] = {
      {"hand.L", "GripL"}, {"hand.R", "GripR"}, {"foot.L", "FootL"}, {"foot.R", "FootR"}};
  auto expectHeld = [&](const char* when) {
    for (const auto& [bone, point] : holds) {
      Transform* end = hips->FindDeep(bone);
      Transform* held = b.FindDeep(point);
      ASSERT_TRUE(end && held) << bone;
      EXPECT_LT(Distance(end->Position(), held->Position()), 0.05f) << bone << " " << when;
    }
  };
  expectHeld("standing");
  Shot(driver, "bicycle_rider");

  Transform* pedal = b.FindDeep("FootR");
  ASSERT_NE(pedal, nullptr);
  const Vec3 pedalBefore = b.InverseTransformPoint(pedal->Position());
  Hold(Key::W, 1.5f);
  EXPECT_GT(Distance(b.InverseTransformPoint(pedal->Position()), pedalBefore), 0.05f) << "the crank turns";
  expectHeld("pedalling");
  Shot(driver, "bicycle_pedalling");

  // The bar turns with the front wheel, the hands on its grips going round with it, and comes back straight. Before,
  // it stood fixed in the frame while the wheel below it turned.
  Transform* bar = b.FindDeep("Handlebar");
  ASSERT_NE(bar, nullptr);
  auto barTurn = [&] { return glm::degrees(std::asin(Clamp(Dot(Cross(b.Forward(), bar->Forward()), b.Up()), -1.0f, 1.0f))); };
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::D, true);
  driver.Wait(0.5f);
  EXPECT_GT(barTurn(), 20) << "turned right with the wheel";
  expectHeld("steering");
  Shot(driver, "bicycle_steering");
  driver.SetKey(Key::D, false);
  driver.Wait(0.3f);
  EXPECT_LT(std::fabs(barTurn()), 2) << "straight again";
  driver.SetKey(Key::W, false);

  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*bike) < 0.5f; }, 4);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4));
  driver.Wait(1);
  Transform* hand = hips->FindDeep("hand.R");
  Transform* grip = b.FindDeep("GripR");
  ASSERT_TRUE(hand && grip);
  EXPECT_GT(Distance(hand->Position(), grip->Position()), 0.3f) << "off the bicycle his hand is his own";
  EXPECT_EQ(interactions->skeletonOfCharacter->Parent(), hero->rootModel.Get()) << "and so is his skeleton";
}

// Thrown off the bicycle at speed, the rider falls from its saddle as he sat there and tumbles on at the bicycle's
// speed, then gets up on his own two feet. Before, his body was put two metres above the saddle and only his hips
// were flung, at three times the bicycle's speed; and seated, his skeleton stayed with his model beside the bicycle
// rather than riding in its rider place.
TEST_F(PlayVehicles, ABicycleRiderThrownAtSpeedFallsFromTheSaddleAtItsSpeedAndGetsUp) {
  SceneObject* bike = KindAtSpot("BicycleSpot", VehicleType::Bicycle);
  ASSERT_NE(bike, nullptr);
  const Vec3 start = PutOutOnTheOpenStreet(*bike);
  driver.Wait(1);
  ASSERT_EQ(GetOnTheBicycle(bike, *hero, driver, *interactions), bike);
  driver.Wait(1.5f);  // seated
  SceneObject* skeleton = interactions->skeletonOfCharacter.Get();
  ASSERT_TRUE(skeleton && interactions->skeletonInVehicle && hero->rootModel);
  EXPECT_EQ(skeleton->Parent(), interactions->skeletonInVehicle->Parent()) << "seated in the rider place";
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) > 6; }, 10)) << "pedalled up to speed";
  Vec3 along;
  constexpr float kSeenAfter = 0.1f;  // s: the throw waits 0.05 s, and the body is seen a frame or two on
  ThrowFromTheSaddle(driver, *hero, *interactions, *bike, kSeenAfter, along);
  if (HasFatalFailure()) return;
  Shot(driver, "bicycle_thrown");
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Owner().ActiveSelf() && !hero->CurrentRagdoll(); }, 12))
      << "gets up";
  EXPECT_EQ(skeleton->Parent(), hero->rootModel.Get()) << "his skeleton is his own again";
  EXPECT_LT(Length(skeleton->transform.LocalPosition()), 0.01f) << "standing in his model";
  EXPECT_GT(Dot(hero->GetTransform().Position() - start, along), 6) << "up where he tumbled to";
  driver.Wait(0.5f);
  Shot(driver, "bicycle_thrown_up");
}

// Killed riding a two-wheeler, the rider falls from its saddle as a dead body, as he sat there and on at the ride's
// speed, and the dead camera circles him. Before, a cyclist's body was taken only after getting off had put his
// skeleton back in its standing pose: it stood stiff a metre over the saddle before it toppled; and a motorcyclist's
// stopped dead in the air as the bike rolled on.
struct SaddleDeath {
  const char* spot;
  VehicleType kind;
  float speed;  ///< m/s ridden up to before the death.
};

class PlayVehiclesSaddleDeath : public PlayVehicles, public testing::WithParamInterface<SaddleDeath> {};

TEST_P(PlayVehiclesSaddleDeath, TheBodyFallsFromTheSaddleAtTheRidesSpeed) {
  const SaddleDeath& c = GetParam();
  SceneObject* bike = KindAtSpot(c.spot, c.kind);
  ASSERT_NE(bike, nullptr);
  PutOutOnTheOpenStreet(*bike);
  driver.Wait(1);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.5f - Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 8)) << "seated";
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) > c.speed; }, 10)) << "up to speed";
  KillToTheReviveOffer();
  driver.SetKey(Key::W, false);
  if (HasFatalFailure()) return;
  Transform* hips = interactions->characterHips ? &interactions->characterHips->transform : nullptr;
  ASSERT_NE(hips, nullptr);
  const Vec3 sat = hips->Position(), speed = bike->Get<Rigidbody>()->Velocity();
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 1)) << "falls as a body";
  Transform* body = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(body, nullptr);
  Rigidbody* bodyHips = body->Owner().Get<Rigidbody>();
  ASSERT_NE(bodyHips, nullptr);
  EXPECT_LT(Distance(body->Position(), sat), 0.3f) << "from where he sat, as he sat";
  EXPECT_NEAR(Dot(bodyHips->Velocity(), Normalize(speed)), Length(speed), 2) << "at the ride's speed";
  EXPECT_FALSE(interactions->inVehicle);
  CameraManager* rig = CameraManager::Instance();
  EXPECT_EQ(rig->GetCurrentCameraMode()->Type(), Modes::Type::Dead);
  EXPECT_EQ(rig->CameraTarget.Get(), &body->Owner()) << "the dead camera circles the body";
  driver.Wait(0.5f);
  Shot(driver, c.kind == VehicleType::Bicycle ? "bicycle_death" : "moto_death");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayVehiclesSaddleDeath,
                         testing::Values(SaddleDeath{"BicycleSpot", VehicleType::Bicycle, 6},
                                         SaddleDeath{"MotorbikeSpot", VehicleType::Motorbike, 10}),
                         [](const testing::TestParamInfo<SaddleDeath>& i) {
                           return i.param.kind == VehicleType::Bicycle ? "Bicycle" : "Motorbike";
                         });

// The bicycle pitched by its lean lever while pedalling rears up as fast whatever the frame rate: the lean is read
// each frame and pushed in every physics step. Before, it was pushed once a frame and so applied in one step only:
// at 20 frames a second the bicycle never reared 20 degrees, which it does in a fifth of a second at 60.
TEST_F(PlayVehicles, TheBicycleRearsUpAsFastAtAnyFrameRate) {
  SceneObject* bike = KindAtSpot("BicycleSpot", VehicleType::Bicycle);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  Rigidbody* body = bike->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.4f - Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  driver.Wait(1.5f);  // seated
  const Vec3 berth = b.Position();
  const Quat facing = b.Rotation();

  constexpr float kPedal = 1, kReared = 20;  // s of pedalling up to pace; degrees of the nose up
  constexpr float kLongest = 1.5f;           // s of the lean held at most
  constexpr float kAlike = 0.1f;             // s apart at most: two frames at 20 a second
  struct Rate {
    const char* name;
    std::vector<float> frames;  ///< Frame lengths (s), repeated in turn.
  };
  const Rate rates[] = {{"60 a second", {1.0f / 60}},
                        {"20 a second", {1.0f / 20}},
                        {"uneven", {0.025f, 0.04f, 0.035f}}};
  // Plays frames of the rate until `done` holds or `length` seconds have gone; returns the seconds played.
  auto play = [&](float length, const std::vector<float>& frames, const std::function<bool()>& done) {
    float played = 0;
    for (size_t i = 0; played < length && !done(); i = (i + 1) % frames.size()) {
      WallClock::Advance(static_cast<int64_t>(frames[i] * 1000.0f));
      driver.App().Frame(frames[i]);
      played += frames[i];
    }
    return played;
  };
  auto pitch = [&] { return std::asin(std::clamp(b.Forward().y, -1.0f, 1.0f)) * kRad2Deg; };
  auto rear = [&](const Rate& rate) {
    body->Teleport(berth, facing, true);
    hero->Stamina.Setup();
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
    const float level = pitch();
    driver.SetKey(Key::W, true);
    play(kPedal, rate.frames, [] { return false; });
    // Timed from the frame the lever first reads the key, since a key reaches it a frame or two late.
    driver.SetKey(Key::Down, true);
    play(kLongest, rate.frames, [] { return VirtualInput::GetAxis("Lean") != 0; });
    const float took = play(kLongest, rate.frames, [&] { return std::fabs(pitch() - level) >= kReared; });
    const float reared = std::fabs(pitch() - level);
    driver.SetKey(Key::Down, false);
    driver.SetKey(Key::W, false);
    play(1, rate.frames, [] { return false; });
    std::printf("frames %s: %.1f degrees up in %.2f s\n", rate.name, reared, took);
    return reared >= kReared ? took : kLongest;
  };
  const float fast = rear(rates[0]);
  ASSERT_LT(fast, 1) << "the lean rears the bicycle";
  for (const Rate& rate : rates) {
    if (&rate == &rates[0]) continue;
    SCOPED_TRACE(rate.name);
    EXPECT_NEAR(rear(rate), fast, kAlike) << "as fast as at 60 frames a second";
  }
}

// The horse gallops at its top speed, no faster; ridden round a sharp turn and pulled up, it has the view behind it
// again: the chase view follows it through the turn, rather than leaving the rider seen side-on once it stands.
TEST_F(PlayVehicles, TheHorseGallopsAtItsTopSpeedAndTheViewIsBehindItWhenItPullsUp) {
  SceneObject* stall = SceneObject::Find("HorseSpot", true);
  ASSERT_NE(stall, nullptr);
  hero->GetTransform().SetPosition(stall->transform.Position() + Vec3(-8, 0.3f, 0));
  auto horseOut = [] {
    for (DrivableAnimal* a : SceneObject::FindAllOfType<DrivableAnimal>())
      if (a->Owner().ActiveInHierarchy()) return a;
    return static_cast<DrivableAnimal*>(nullptr);
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return horseOut() != nullptr; }, 3)) << "no horse in the park";
  Transform& h = horseOut()->GetTransform();
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 1.6f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) << "the ride is not offered";
  driver.Wait(1);
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "never got on";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AnimalRideButton"); }, 4));
  auto offBehind = [&] {
    Vec3 view = ViewForward(), nose = h.Forward();
    view.y = nose.y = 0;
    return glm::degrees(std::acos(std::clamp(Dot(Normalize(view), Normalize(nose)), -1.0f, 1.0f)));
  };
  // Held on, the gallop rises to the horse's top speed and stays there.
  const float top = horseOut()->MaxSpeed;
  float fastest = 0;
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step();
    fastest = std::max(fastest, Length(horseOut()->MainRigidbody()->Velocity()) * 3.6f);
  }
  driver.SetKey(Key::W, false);
  EXPECT_GT(fastest, top * 0.9f) << "km/h: gallops up to its top speed";
  EXPECT_LT(fastest, top * 1.05f) << "km/h: and no faster";
  const float heading = h.EulerAngles().y;
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::D, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return std::abs(DeltaAngle(heading, h.EulerAngles().y)) > 90; }, 4))
      << "wheels round";
  driver.SetKey(Key::D, false);
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return Length(horseOut()->MainRigidbody()->Velocity()) < 0.5f; }, 4);
  driver.SetKey(Key::S, false);
  driver.Wait(1);
  Shot(driver, "horse_pulled_up");
  EXPECT_LT(offBehind(), 30) << "degrees between the view and the horse's head once it stands";
  // Held on the brake once it stands, it backs up at a walk, not at a car's half of its gallop; so slow, the view
  // stays behind it rather than swinging round to its face.
  auto* rider = dynamic_cast<CarController*>(horseOut()->controller.Get());
  ASSERT_NE(rider, nullptr);
  const float backLimit = top * rider->ReverseSpeedShare;
  float backing = 0, worstView = 0;
  driver.SetKey(Key::S, true);
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step();
    backing = std::max(backing, -Dot(horseOut()->MainRigidbody()->Velocity(), h.Forward()) * 3.6f);
    if (frame > 30) worstView = std::max(worstView, offBehind());
  }
  driver.SetKey(Key::S, false);
  EXPECT_GT(backing, backLimit * 0.6f) << "km/h: it does back up";
  EXPECT_LT(backing, std::min(backLimit * 1.2f, 8.0f)) << "km/h: at a walk";
  EXPECT_LT(worstView, 45) << "degrees between the view and the horse's head while it backs";
}

}  // namespace
}  // namespace bay
