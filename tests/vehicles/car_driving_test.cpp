#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../platform/physics/physics_fixture.h"
#include "content/layers.h"
#include "camera_input/controls/control_panel.h"
#include "content/vehicles/car_templates.h"
#include "platform/audio/audio_source.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/layer_names.h"
#include "platform/ui/text.h"
#include "player/sensors/water_sensor.h"
#include "player/stats/character_stat.h"
#include "player/stats/stats_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/parts/car_parts.h"

namespace bay {
namespace {

/// Holds a stat set as the player does, so the cars find it.
struct StatsHolder : Component {
  StatsManager stats;
  CharacterStat stamina;
};

class CarDrivingTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    VirtualInput::Clear();
    VirtualInput::RegisterAxis(CarController::kSteerAxeName);
    VirtualInput::RegisterAxis(CarController::kThrottleAxeName);
    // Tiles rather than one huge box: a ray far from a box's centre loses precision.
    for (int x = -2; x < 2; ++x)
      for (int z = -2; z < 20; ++z)
        StaticBox("Track", Vec3((float(x) + 0.5f) * kTile, -0.5f, (float(z) + 0.5f) * kTile), Vec3(kTile, 1, kTile));
    kit = BuildCarKit();
  }
  void TearDown() override {
    VirtualInput::Clear();
    PhysicsFixture::TearDown();
  }
  DrivableCar& Place(const CarSpec& spec, const Vec3& at = Vec3(0, 0.5f, -50)) {
    SceneObject& car = Instantiate(BuildCar(kit, spec), at, kQuatIdentity);
    Steps(50);
    return *car.Get<DrivableCar>();
  }
  static void Axes(float throttle, float steer) {
    VirtualInput::SetAxis(CarController::kThrottleAxeName, throttle);
    VirtualInput::SetAxis(CarController::kSteerAxeName, steer);
  }
  float Seconds(float s) {
    int n = int(s / Time::FixedDelta());
    Steps(n);
    return s;
  }
  static constexpr float kTile = 50;  ///< m.
  CarKit kit;
};

CarSpec Saloon() { return CityCars().front(); }

TEST_F(CarDrivingTest, DrivenThroughTheAxesItAcceleratesCornersAndBrakes) {
  DrivableCar& car = Place(Saloon());
  Rigidbody& body = *car.MainRigidbody();
  EXPECT_TRUE(car.OnGround);
  EXPECT_LT(Length(body.Velocity()), 0.05f);  // the holding brake keeps a parked car still
  car.Drive(nullptr);
  ASSERT_TRUE(car.controller);
  auto* controller = dynamic_cast<CarController*>(car.controller.Get());
  ASSERT_NE(controller, nullptr);

  Axes(1, 0);
  Seconds(5);
  EXPECT_GT(car.Speed(), 70.0f);  // km/h: a brisk town car
  EXPECT_LT(car.Speed(), 110.0f);
  EXPECT_LT(std::abs(body.Velocity().x), 0.5f);
  EXPECT_GE(controller->currGear, 3);
  Seconds(5);
  EXPECT_NEAR(car.Speed(), car.MaxSpeed, 4.0f);  // holds near its top speed
  EXPECT_GT(body.GetTransform().Up().y, 0.97f);

  // Cornering at speed: turns right, stays upright, does not spin out.
  Axes(0.3f, 1);
  float heading = body.GetTransform().EulerAngles().y;
  Seconds(2);
  float turned = DeltaAngle(heading, body.GetTransform().EulerAngles().y);
  EXPECT_GT(turned, 25.0f);  // about 1 g sideways at 120 km/h
  EXPECT_LT(turned, 180.0f);
  EXPECT_GT(body.GetTransform().Up().y, 0.9f);
  Vec3 velocity = body.Velocity();
  EXPECT_GT(Dot(Normalize(velocity), body.GetTransform().Forward()), 0.9f);  // grips rather than slides

  // Braking: the throttle against the motion stops the car in a short distance, then it holds.
  Axes(0, 0);
  Seconds(1);
  Axes(-1, 0);
  Vec3 start = body.Position();
  float startSpeed = car.Speed();
  float t = 0;
  while (car.Speed() > 1 && t < 10) t += Seconds(0.1f);
  EXPECT_LT(t, 4.0f);
  EXPECT_LT(Distance(start, body.Position()), startSpeed * startSpeed / 3.6f / 3.6f / (2 * 5.0f));  // above 5 m/s²
  EXPECT_TRUE(controller->isBraking || car.Speed() <= 1);

  // Pulling back at a standstill reverses, capped at half the top speed.
  Seconds(10);
  EXPECT_LT(car.Speed(), -0.4f * car.MaxSpeed);
  EXPECT_GT(car.Speed(), -0.5f * car.MaxSpeed - 4);
}

TEST_F(CarDrivingTest, BrakingStartsAtOneKilometreAnHourAndLightsTheTaillights) {
  DrivableCar& car = Place(Saloon());
  car.Drive(nullptr);
  auto* controller = dynamic_cast<CarController*>(car.controller.Get());
  ASSERT_TRUE(controller->carSpecific);
  SceneObject& taillight = *controller->carSpecific->Taillights.front();
  std::vector<WheelCollider*> wheels;
  car.CollectWheels(wheels);
  struct Case {
    float kmh;
    bool braking;
  } cases[] = {{0.9f, false}, {1.1f, true}, {20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    car.MainRigidbody()->SetVelocity(car.GetTransform().Forward() * (c.kmh / 3.6f));
    Axes(-1, 0);
    Steps(1);
    EXPECT_EQ(controller->isBraking, c.braking);
    EXPECT_EQ(taillight.ActiveSelf(), c.braking);
    EXPECT_EQ(wheels[0]->brakeTorque, c.braking ? CarController::kPullForce : 0.0f);
    EXPECT_LT(wheels[0]->motorTorque, c.braking ? 0.001f : -1.0f);
  }
}

// The engine plays the model's clip for the gear it is in, from the first touch of the throttle until the ride ends.
TEST_F(CarDrivingTest, TheEngineSoundsItsGearWhileDrivenAndStopsOnLeaving) {
  DrivableCar& car = Place(Saloon());
  car.Drive(nullptr);
  auto* controller = dynamic_cast<CarController*>(car.controller.Get());
  ASSERT_TRUE(controller->carSpecific);
  const auto& clips = controller->carSpecific->EngineSounds;
  ASSERT_GE(clips.size(), 3u);
  AudioSource& engine = *controller->EngineAudioSource;
  // It idles on its first gear's clip as soon as he takes the wheel; before, it stayed silent until the throttle.
  Seconds(0.2f);
  EXPECT_TRUE(engine.IsPlaying()) << "idles at a standstill";
  EXPECT_EQ(engine.clip, clips[0]);
  Axes(1, 0);
  Seconds(0.2f);
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_EQ(engine.clip, clips[size_t(std::min(controller->currGear, int(clips.size()) - 1))]);
  while (controller->currGear < 2 && car.Speed() < car.MaxSpeed) Seconds(0.1f);
  ASSERT_GE(controller->currGear, 2);
  EXPECT_EQ(engine.clip, clips[2]);
  const float pitch = engine.pitch;
  EXPECT_GT(pitch, controller->carSpecific->PitchOffset + 0.4f);
  Axes(0, 0);
  Seconds(0.5f);
  EXPECT_TRUE(engine.IsPlaying());  // idles off the throttle
  EXPECT_LT(engine.pitch, pitch);
  car.GetOut();
  EXPECT_FALSE(engine.IsPlaying());
}

TEST_F(CarDrivingTest, ASinkingCarTurnsItsEngineOffAndHoldsItsBrakes) {
  LayerNames::Set(layers::kWater, "Water");
  DrivableCar& car = Place(Saloon());
  ASSERT_TRUE(car.WaterSensor) << "the template's sensor reports the water";
  car.Drive(nullptr);
  auto* controller = dynamic_cast<CarController*>(car.controller.Get());
  Axes(1, 0);
  Seconds(1);
  EXPECT_EQ(car.waterDepth, DrivableVehicle::kNoWater);
  EXPECT_FALSE(car.DeepInWater);
  // The sea over the bonnet: a water volume whose object's height is the surface.
  float surface = car.GetTransform().Position().y + 2;
  SceneObject& sea = SceneObject::Create("Sea");
  sea.layer = layers::kWater;
  sea.transform.SetPosition(Vec3(car.GetTransform().Position().x, surface, car.GetTransform().Position().z));
  sea.Add<BoxCollider>(Vec3(60, 10, 60), Vec3(0, -5, 0)).SetTrigger(true);
  Seconds(1);
  EXPECT_NEAR(car.waterDepth, surface, 0.01f);
  EXPECT_TRUE(car.DeepInWater);
  EXPECT_FALSE(controller->engineEnabled);
  std::vector<WheelCollider*> wheels;
  car.CollectWheels(wheels);
  for (WheelCollider* w : wheels) {
    EXPECT_EQ(w->motorTorque, 0.0f);
    EXPECT_EQ(w->brakeTorque, CarController::kBrakeTorque);  // not overwritten by the same step's driving
  }
  sea.SetActive(false);  // the water drains away
  Seconds(1);
  EXPECT_EQ(car.waterDepth, DrivableVehicle::kNoWater);
  EXPECT_FALSE(car.DeepInWater);
  EXPECT_TRUE(controller->engineEnabled);
  EXPECT_GT(wheels[0]->motorTorque, 0.0f);
}

TEST_F(CarDrivingTest, LeavingTheCarStopsIt) {
  DrivableCar& car = Place(Saloon());
  car.Drive(nullptr);
  Axes(1, 0);
  Seconds(3);
  ASSERT_GT(car.Speed(), 20.0f);
  car.controller->StopVehicle(false);
  car.GetOut();
  EXPECT_FALSE(car.controller);
  Axes(1, 0);  // the axes no longer reach the car
  Seconds(8);
  EXPECT_LT(std::abs(car.Speed()), 0.5f);
  std::vector<WheelCollider*> wheels;
  car.CollectWheels(wheels);
  for (WheelCollider* w : wheels) EXPECT_EQ(w->motorTorque, 0.0f);
  Vec3 parked = car.GetTransform().Position();
  Seconds(5);
  EXPECT_LT(Distance(parked, car.GetTransform().Position()), 0.05f);
}

TEST_F(CarDrivingTest, FromTheScenesPoolsTheBusAndACarEachGetTheirOwnControllerWhicheverIsDrivenFirst) {
  DrivableCar& car = Place(Saloon(), Vec3(-6, 0.5f, -50));
  DrivableCar& bus = *Instantiate(BuildCityBus(), Vec3(6, 0.5f, -50), kQuatIdentity).Get<DrivableCar>();
  Steps(50);
  for (bool busFirst : {false, true}) {
    SCOPED_TRACE(busFirst ? "bus first" : "car first");
    SceneObject& pools = SceneObject::Create("Pools");
    pools.Add<PoolManager>();
    std::map<DrivableCar*, std::string> cameraSets;
    for (DrivableCar* driven : busFirst ? std::vector{&bus, &car} : std::vector{&car, &bus}) {
      driven->Drive(nullptr);
      ASSERT_TRUE(driven->controller);
      cameraSets[driven] = driven->controller->ConfigName;
      driven->controller->StopVehicle(false);
      driven->GetOut();
      Steps(5);
    }
    EXPECT_EQ(cameraSets[&bus], "Bus");
    EXPECT_EQ(cameraSets[&car], "Default");
    Engine::Current().DestroyNow(pools);
  }
}

TEST_F(CarDrivingTest, TheDrivingPanelReadsTheDrivenCarsSpeedInMilesPerHour) {
  SceneObject& panelObject = SceneObject::Create("CarPanel");
  auto& panel = panelObject.Add<CarControlPanel>();
  panel.SpeedReadout = SceneObject::Create("Readout", &panelObject).Add<Text>();
  DrivableCar& car = Place(Saloon());
  DrivableCar& parked = Place(Saloon(), Vec3(8, 0.5f, -50));
  car.Drive(nullptr);
  Axes(1, 0);
  Seconds(3);
  const float mph = Length(car.MainRigidbody()->Velocity()) * SpeedCalculator::kMilesPerHourPerMetrePerSecond;
  ASSERT_GT(mph, 20.0f);
  EXPECT_NEAR(std::stof(panel.SpeedReadout->text), mph, 1.0f);
  car.controller->StopVehicle(false);
  car.GetOut();
  Axes(0, 0);
  Seconds(0.2f);
  const std::string left = panel.SpeedReadout->text;
  // Another car on the move does not write to the readout.
  parked.MainRigidbody()->SetVelocity(Vec3(0, 0, 15));
  Seconds(0.5f);
  EXPECT_EQ(panel.SpeedReadout->text, left);
  EXPECT_FALSE(car.Owner().Get<SpeedCalculator>()->SpeedText);
}

// A race seats the hero while its fade hides the controls, so the driving panel may not have woken yet when the car
// takes him in: the readout still follows the car once it shows.
TEST_F(CarDrivingTest, TheReadoutFollowsACarBoardedWhileThePanelWasHidden) {
  SceneObject& controls = SceneObject::Create("Controls");
  controls.SetActive(false);
  SceneObject& panelObject = SceneObject::Create("CarPanel", &controls);
  auto& panel = panelObject.Add<CarControlPanel>();
  panel.SpeedReadout = SceneObject::Create("Readout", &panelObject).Add<Text>();
  DrivableCar& car = Place(Saloon());
  car.Drive(nullptr);
  controls.SetActive(true);
  Axes(1, 0);
  Seconds(3);
  const float mph = Length(car.MainRigidbody()->Velocity()) * SpeedCalculator::kMilesPerHourPerMetrePerSecond;
  ASSERT_GT(mph, 20.0f);
  EXPECT_NEAR(std::stof(panel.SpeedReadout->text), mph, 1.0f);
}

// A knock that rolls the driven car (a kerb, a rival's bumper) lifts one side; the anti-roll torque the car adds each
// step must answer the roll the last step left, or, a step late, it pumps the roll up and the car rocks from side to
// side on two wheels for as long as it is driven, without drive. Whether it runs straight or turns, it is down on
// all four wheels and still again within about a second.
TEST_F(CarDrivingTest, AKnockedCarSettlesOnAllFourWheelsWithinASecond) {
  const struct Case {
    float throttle, steer, rollKick;  // rad/s about the car's own long axis
  } cases[] = {{1, 0, 3}, {1, 0, 5}, {1, 1, 3}, {0, 1, 5}, {-1, 0, 5}, {-1, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "throttle " << c.throttle << " steer " << c.steer << " kick " << c.rollKick);
    DrivableCar& car = Place(Saloon());
    Rigidbody& body = *car.MainRigidbody();
    car.Drive(nullptr);
    std::vector<WheelCollider*> wheels;
    car.CollectWheels(wheels);
    Axes(1, 0);
    Seconds(1);  // about 70 km/h
    Axes(c.throttle, c.steer);
    Seconds(0.3f);
    body.SetAngularVelocity(body.AngularVelocity() + body.GetTransform().Forward() * c.rollKick);
    float unsettled = 0;
    for (float t = 0; t < 4; t += Time::FixedDelta()) {
      if (c.throttle < 0 && car.Speed() < 1) Axes(0, c.steer);  // braked to a stop, not reversing
      Steps(1);
      const bool four = std::all_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->IsGrounded(); });
      const float roll = std::abs(DeltaAngle(0, body.GetTransform().EulerAngles().z));
      if (!four || roll > 2 || std::abs(Dot(body.AngularVelocity(), body.GetTransform().Forward())) > 0.1f)
        unsettled = t;
    }
    EXPECT_LT(unsettled, 1.0f) << "seconds until it stays on four wheels";
    SceneObject::Destroy(car.Owner());
    Steps(1);
  }
}

TEST_F(CarDrivingTest, EveryCarDrivenHeadOnIntoAWallNearItsTopSpeedBurstsItsFrontTyresAndAtTownSpeedNone) {
  std::vector<CarSpec> specs = CityCars();
  specs.push_back(CityBus());
  StaticBox("Wall", Vec3(0, 1.5f, 0), Vec3(20, 3, 1));
  for (const CarSpec& spec : specs)
    for (float share : {0.95f, 0.4f}) {
      SCOPED_TRACE(testing::Message() << spec.name << " at " << share << " of its top speed");
      DrivableCar& car = Place(spec, Vec3(0, 0.5f, -30));
      Rigidbody& body = *car.MainRigidbody();
      car.Drive(nullptr);
      Axes(1, 0);
      const float speed = car.MaxSpeed * share / 3.6f;
      while (body.Position().z < -12) {
        body.SetVelocity(Vec3(0, body.Velocity().y, speed));
        Steps(1);
      }
      Seconds(1.5f);
      std::vector<TireDamageScript*> sensors;
      car.Owner().GetAllInChildren<TireDamageScript>(sensors, true);
      ASSERT_EQ(sensors.size(), 4u);
      int front = 0, rear = 0;
      for (TireDamageScript* s : sensors)
        if (!s->Owner().ActiveSelf()) ++(s->Owner().transform.LocalPosition().z > 0 ? front : rear);
      EXPECT_EQ(front, share > 0.5f ? 2 : 0);
      EXPECT_EQ(rear, 0);
      car.GetOut();
      SceneObject::Destroy(car.Owner());
      Steps(1);
    }
}

TEST_F(CarDrivingTest, PlayerStatsScaleTopSpeedAndMissingStatsStopTheCar) {
  struct Case {
    float maxSpeedStat, accelerationStat, expectTop;
  } cases[] = {{1, 1, 120}, {0.5f, 1, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxSpeedStat);
    SceneObject& statsObject = SceneObject::Create("Stats");
    auto& holder = statsObject.Add<StatsHolder>();
    holder.stats.upgradeValues = {{"Top speed", StatsList::DrivingMaxSpeed, {c.maxSpeedStat}},
                                  {"Acceleration", StatsList::CarAcceleration, {c.accelerationStat}}};
    holder.stats.Bind(holder, holder.stamina);
    holder.stats.Init();
    DrivableCar& car = Place(Saloon(), Vec3(c.expectTop * 0.5f - 60, 0.5f, -50));
    car.Drive(nullptr);
    auto* controller = dynamic_cast<CarController*>(car.controller.Get());
    EXPECT_FLOAT_EQ(controller->CalcMaxSpeed(false), c.expectTop);
    EXPECT_FLOAT_EQ(controller->CalcMaxSpeed(true), c.expectTop / 2);
    EXPECT_NEAR(controller->speedToNextGear, 0.14f * c.expectTop, 1e-3f);
    EXPECT_NEAR(controller->shiftGearTimeOut, 1 / 0.84f, 1e-3f);
    Axes(1, 0);
    Seconds(10);
    EXPECT_NEAR(car.Speed(), c.expectTop, 4.0f);
    Axes(0, 0);
    car.GetOut();
    SceneObject::Destroy(car.Owner());
    SceneObject::Destroy(statsObject);
    Steps(1);
  }
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST(CarGearBox, ShiftsUpAboveItsBandsAndDownBelowThem) {
  Time::Reset();
  CarController gears;
  gears.speedToNextGear = 14;  // a 100 km/h car
  gears.shiftGearTimeOut = 1 / 0.84f;
  struct Case {
    float speed;
    int gear;
  } climb[] = {{10, 0}, {15, 1}, {15, 2}, {27, 2}, {29, 3}, {43, 4},   {57, 5},   {69, 5},   {71, 6}, {90, 6},
               {64, 6}, {62, 5}, {50, 5}, {48, 4}, {40, 4}, {7.5f, 3}, {7.5f, 2}, {7.5f, 2}, {6, 1},  {-1, 0}};
  for (const Case& c : climb) {
    SCOPED_TRACE(c.speed);
    gears.speed = c.speed;
    gears.shiftGearTimer = 0;
    gears.ShiftGears(1);
    EXPECT_EQ(gears.currGear, c.gear);
  }
  // Under the cool-down, or coasting, nothing shifts.
  gears.speed = 30;
  gears.shiftGearTimer = 0.5f;
  gears.ShiftGears(1);
  EXPECT_EQ(gears.currGear, 0);
  gears.shiftGearTimer = 0;
  gears.ShiftGears(0.1f);
  EXPECT_EQ(gears.currGear, 0);
}

}  // namespace
}  // namespace bay
