/*
 * Checks who loses health when vehicles touch, how much, and which sounds and sparks the contact
 * brings. The fixture builds one car template and one sound manager. The tests place cars from
 * that template, let them settle, then either set a velocity and let physics make the contact, or
 * hand a made-up contact straight to OnCollisionEnter. The first way gives results within a
 * margin, the second exact ones. Health is compared before and after, and sounds are read back
 * from the manager by the kind number in their clip names.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "content/vehicles/car_templates.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/input/virtual_input.h"
#include "player/character/player.h"
#include "vehicles/car/car_controller.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

class VehicleCollisionTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(100);
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject& soundObject = SceneObject::CreateTemplate("PointSound");
    soundObject.Add<AudioSource>();
    AudioClipData beep{.name = "Beep", .sampleRate = 8000, .channels = 1, .samples = std::vector<float>(800, 0.1f)};
    auto clip = AudioClip::Create(beep);
    // The manager is filled while it is still a template, so the copy instantiated below starts
    // out with its clips; `sounds` points at that copy, not at this one.
    SceneObject& holder = SceneObject::CreateTemplate("Sounds");
    PointSoundManager& manager = holder.Add<PointSoundManager>();
    manager.pointSound = soundObject;
    manager.Volume = 1;
    // Each kind under its number, so the test reads which kinds played.
    for (int kind = 0; kind < kTypeOfSoundCount; ++kind)
      manager.AudioClips.push_back({fmt::format("#{}", kind), {}, clip, 1, static_cast<TypeOfSound>(kind)});
    sounds = Instantiate(holder).Get<PointSoundManager>();
    kit = BuildCarKit();
    carTemplate = &BuildCar(kit, CityCars().front());
  }
  // Only places the car; the caller steps the physics afterwards so that it has settled before
  // health or speed is measured.
  DrivableCar& Place(const Vec3& at) {
    SceneObject& o = Instantiate(*carTemplate, at, kQuatIdentity);
    return *o.Get<DrivableCar>();
  }
  static float Health(DrivableVehicle& v) { return v.GetVehicleStatus()->Health.Current; }
  // Finds a sound by the "#number" name SetUp gave its clip. The tests do not empty the list
  // between contacts, so a check that a kind did not play has to come before any contact that may
  // play it.
  bool Played(TypeOfSound sound) const {
    for (const auto& p : sounds->PlayedSounds())
      if (p.clip == fmt::format("#{}", int(sound))) return true;
    return false;
  }
  PointSoundManager* sounds = nullptr;
  CarKit kit;
  SceneObject* carTemplate = nullptr;
};

TEST_F(VehicleCollisionTest, RammingDamagesTheOtherCarBySpeed) {
  DrivableCar& parked = Place(Vec3(0, 0.4f, 0));
  DrivableCar& rammer = Place(Vec3(0, 0.4f, -6));
  Steps(30);
  // Read after the settling steps, so nothing the drop onto the ground might cost is counted as
  // ramming damage.
  float full = Health(parked);
  rammer.MainRigidbody()->SetVelocity(Vec3(0, 0, 12));
  Steps(40);
  float dealt = full - Health(parked);
  EXPECT_NEAR(dealt, 12 * parked.DamagePerSpeed, 15);  // 12 m/s at 10 a metre per second, less the rolling lost
  EXPECT_GT(dealt, 80);
  EXPECT_NEAR(full - Health(rammer), dealt, 1);  // each car's contact hurts the other, never itself
  EXPECT_TRUE(Played(TypeOfSound::CarHitCar));
}

// At 15 m/s and 10 health per metre per second the loss must lie between 90 and 151; without
// self-damage, or at 5 m/s, it must be exactly zero.
TEST_F(VehicleCollisionTest, WallsHurtOnlyWhenSelfDamageIsOnAndFastEnough) {
  struct Case {
    bool selfDamage;
    float speed;
    bool hurt;
  } cases[] = {{false, 15, false}, {true, 15, true}, {true, 5, false}};
  // Cars and walls of earlier cases are left standing, so each case moves 20 m along to have its
  // own.
  float x = -40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SceneObject& wall = StaticBox("Wall", Vec3(x, 1, 5), Vec3(3, 2, 0.5f));
    wall.layer = layers::kSimpleStaticObject;
    DrivableCar& car = Place(Vec3(x, 0.4f, 0));
    Steps(30);
    car.DamagingFromCollision = c.selfDamage;
    float full = Health(car);
    car.MainRigidbody()->SetVelocity(Vec3(0, 0, c.speed));
    Steps(40);
    float lost = full - Health(car);
    if (c.hurt) {
      EXPECT_GT(lost, 0.6f * c.speed * car.DamagePerSpeed);
      EXPECT_LE(lost, c.speed * car.DamagePerSpeed + 1);
    } else {
      EXPECT_EQ(lost, 0);
    }
    x += 20;
  }
  // The list covers all three cases together, so this shows that at least one of them rang, not
  // which.
  EXPECT_TRUE(Played(TypeOfSound::CarHit));
}

// A driven car that slides along a wall throws sparks there for a second; one that meets it head-on does not.
TEST_F(VehicleCollisionTest, ADrivenCarScrapingAWallThrowsSparksAndAHeadOnBlowDoesNot) {
  VirtualInput::RegisterAxis(CarController::kSteerAxeName);
  VirtualInput::RegisterAxis(CarController::kThrottleAxeName);
  // The spark template is also the key under which the pool manager is asked how many sparks are
  // out.
  auto* scratch = kit.controller->Get<CarController>()->ScratchParticles.Get();
  ASSERT_NE(scratch, nullptr);
  struct Case {
    const char* name;
    Vec3 wallAt, wallSize;
    float heading;  ///< Degrees right of the wall's line; the car runs at 12 m/s that way.
    bool sparks;
  } cases[] = {{"scrape", Vec3(2.6f, 1, 0), Vec3(0.5f, 2, 60), 20, true},
               {"head-on", Vec3(0, 1, 6), Vec3(6, 2, 0.5f), 0, false}};
  float x = -40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& wall = StaticBox("Wall", c.wallAt + Vec3(x, 0, 0), c.wallSize);
    wall.layer = layers::kSimpleStaticObject;
    // At 20 degrees the 12 m/s split into about 11.3 along the wall and 4.1 into it, which makes a
    // scrape; at 0 degrees the second wall stands square across the way.
    const Quat heading = QuatFromEuler(Vec3(0, c.heading, 0));
    DrivableCar& car = *Instantiate(*carTemplate, Vec3(x, 0.4f, 0), heading).Get<DrivableCar>();
    Steps(30);
    car.Drive(nullptr);
    car.MainRigidbody()->SetVelocity(heading * Vec3(0, 0, 12));
    // The highest count over the run is kept, because sparks may be back in their pool before the
    // loop ends. A pool that does not exist yet counts as none in use.
    int most = 0;
    for (int i = 0; i < 40; ++i) {
      Steps(1);
      const PoolManager::PoolConfig* pool = PoolManager::Instance().GetConfig(*scratch);
      most = std::max(most, pool ? pool->ItemsInUse : 0);
    }
    EXPECT_EQ(most > 0, c.sparks);
    // Stopped first, so that no further scraping throws new sparks while the old ones run out.
    car.MainRigidbody()->SetVelocity(kVec3Zero);
    car.GetOut();
    Steps(55);  // a second on, the sparks are back in their pool
    const PoolManager::PoolConfig* pool = PoolManager::Instance().GetConfig(*scratch);
    EXPECT_EQ(pool ? pool->ItemsInUse : 0, 0);
    x += 30;
  }
  VirtualInput::Clear();
}

// A contact handed straight to the vehicle: the other side closes on it at `closing` m/s (negative: moves away).
Collision ContactWith(SceneObject& other, float closing) {
  // With the normal at (0, 0, -1), a relative velocity of (0, 0, -closing) has exactly `closing`
  // as its part along the normal: 12 gives 12, and -12 gives -12, a parting contact.
  Collision c;
  c.object = &other;
  c.collider = other.Get<Collider>();
  c.relativeVelocity = Vec3(0, 0, -closing);
  c.contacts.push_back(ContactPoint{.point = other.transform.Position(), .normal = Vec3(0, 0, -1)});
  return c;
}

// No rolling comes between the set speed and the contact, so the losses are exact: 12 m/s times 10
// is 120. The car hurts the other car but not itself, even with self-damage on, and at the wall it
// is the one that pays.
TEST_F(VehicleCollisionTest, OnlyAClosingContactDealsDamage) {
  DrivableCar& car = Place(Vec3(0, 0.4f, 0));
  DrivableCar& parked = Place(Vec3(10, 0.4f, 0));
  SceneObject& wall = StaticBox("Wall", Vec3(-10, 1, 0), Vec3(3, 2, 0.5f));
  wall.layer = layers::kSimpleStaticObject;
  Steps(5);
  car.DamagingFromCollision = true;
  VehicleStatus& own = *car.GetVehicleStatus();
  VehicleStatus& rammed = *parked.GetVehicleStatus();
  own.Health.Current = rammed.Health.Current = 500;
  struct Case {
    SceneObject* other;
    float closing;
    float ownLoss, rammedLoss;
  } cases[] = {{&parked.Owner(), 12, 0, 120}, {&parked.Owner(), -12, 0, 0},
               {&wall, 12, 120, 0},           {&wall, -12, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.other->Name() << " " << c.closing);
    // Health carries over from case to case, so each loss is taken from the value just before its
    // own contact.
    float ownBefore = own.Health.Current, rammedBefore = rammed.Health.Current;
    car.OnCollisionEnter(ContactWith(*c.other, c.closing));
    EXPECT_FLOAT_EQ(ownBefore - own.Health.Current, c.ownLoss);
    EXPECT_FLOAT_EQ(rammedBefore - rammed.Health.Current, c.rammedLoss);
  }
}

TEST_F(VehicleCollisionTest, APersonRingsLikeFleshAndTheHeroInTheRobotFormLikeACar) {
  DrivableCar& car = Place(Vec3(0, 0.4f, 0));
  SceneObject& walker = SceneObject::Create("Walker");
  walker.layer = layers::kCharacter;
  car.OnCollisionEnter(ContactWith(walker, 8));
  EXPECT_TRUE(Played(TypeOfSound::CarHitHuman));
  EXPECT_FALSE(Played(TypeOfSound::CarHitCar));

  // Same layer and same speed as the walker; the tag and the transformer flag are what set this
  // one apart. It has to come second, since the check above needs a list without CarHitCar.
  SceneObject& robot = SceneObject::Create("Robot");
  robot.layer = layers::kCharacter;
  robot.tag = "Player";
  robot.Add<Player>().IsTransformer = true;
  car.OnCollisionEnter(ContactWith(robot, 8));
  EXPECT_TRUE(Played(TypeOfSound::CarHitCar));
}

TEST_F(VehicleCollisionTest, ImpactSpeedIsTheClosingSpeedAlongTheNormal) {
  Collision c;
  // The 3 m/s sideways must not count: the whole vector is about 8.5 long, but only 8 of it runs
  // along the normal. Without contacts there is no normal, and the speed is 0.
  c.relativeVelocity = Vec3(3, 0, -8);
  c.contacts.push_back(ContactPoint{.point = Vec3(0), .normal = Vec3(0, 0, -1)});
  EXPECT_FLOAT_EQ(DrivableVehicle::ImpactSpeed(c), 8);
  c.contacts.clear();
  EXPECT_FLOAT_EQ(DrivableVehicle::ImpactSpeed(c), 0);
}

}  // namespace
}  // namespace bay
