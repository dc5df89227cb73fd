// The rope in the city, by input only: the hero, with the rope and the wall climb equipped, is put in the street.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/core/time.h"
#include "play/vehicle_probe.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/drivable/vehicle_type.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "player/aiming/target_manager.h"
#include "player/motor/animation_controller.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {
namespace {

using RopeState = AnimationController::RopeShootState;

class PlayPlayerRopeInTheCity : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    for (int id : {content::item_ids::kWallClimb, content::item_ids::kRope}) {
      auto* power = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id));
      ASSERT_TRUE(power) << id;
      StuffManager::Instance()->EquipAbility(power, 0);  // the climb takes a passive slot, the rope an active one
    }
  }
  /// Stands the hero at `at` looking at `target`, lets the rope button come up and shoots with Q at `target`, the
  /// key going down in a frame without a physics step.
  bool ShootFrom(const Vec3& at, const Vec3& target, bool alongTheRope = false) {
    Vec3 to = target - at;
    to.y = 0;
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at, LookRotation(Normalize(to)));
    driver.Wait(1);
    // The button first: a view left a second without a finger on it swings back behind him, so he aims only once
    // he can shoot, and shoots as soon as the view holds on the mark.
    if (!driver.WaitUntil([] { return play::Shows("ShootRope"); }, 2)) return false;
    // A look up first, so the aim below starts from a view well off the mark and reads its tilt from a real move.
    play::DragOnTheLookPad(driver, Vec2(800, 400), Vec2(0, 60), 20);
    driver.Wait(0.3f);
    for (int settle = 0; settle < 3; ++settle) {  // the view follows the finger with a lag: aim again once it has
      if (play::AimAt(driver, target) == 0) break;
      driver.Wait(0.3f);
    }
    // The rope flies along the crosshair's ray, a little off the view's axis: for a small mark the view then aims
    // that much beside it.
    Vec3 mark = target;
    for (int settle = 0; alongTheRope && settle < 3; ++settle) {
      Camera* cam = Camera::Main();
      TargetManager* aim = TargetManager::Instance();
      if (!cam || !aim || aim->RopeAimPosition() == Vec3(0)) break;
      const Vec3 eye = cam->Owner().transform.Position();
      const Ray rope = cam->ScreenPointToRay(Vec2(aim->RopeAimPosition().x, aim->RopeAimPosition().y));
      mark += target - (rope.origin + rope.direction * Distance(target, rope.origin));
      mark = eye + Normalize(mark - eye) * Distance(target, eye);
      if (play::AimAt(driver, mark) == 0) break;
      driver.Wait(0.3f);
    }
    // Physics steps are longer than frames, so now and then a frame runs none. The tap goes down in such a frame,
    // found from the rhythm of the last two.
    auto stepless = [&] {
      const double clock = Time::FixedNow();
      driver.Step(1);
      return clock == Time::FixedNow();
    };
    while (!stepless()) {
    }
    int rhythm = 1;
    while (!stepless()) ++rhythm;
    driver.Step(rhythm - 1);
    play::Press(driver, Key::Q);
    return true;
  }
  AnimationController& Motor() { return *hero->animController; }
  Vec3 Position() { return hero->GetTransform().Position(); }
};

// The rope at a facade flies him up to it, where he clings, the figure taking to the wall from the rope's pose
// without a fall begun between and without a leap at the end; the stick then climbs it.
TEST_F(PlayPlayerRopeInTheCity, AtAFacadeItFliesHimToTheWallAndHeClimbsIt) {
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(Position(), &wall, &normal, &roof, 6)) << "a building on a street";
  ASSERT_GT(roof, 6);
  const Vec3 stand = Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 6.0f;
  const Vec3 aim = wall + Vec3(0, 2.5f, 0);
  ASSERT_TRUE(ShootFrom(stand, aim)) << "the rope button shows";
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().IsRopeFlying(); }, 0.1f)) << "Q shoots the rope";
  EXPECT_EQ(Motor().RopeState(), RopeState::FlyStarting) << "at a climbable wall";
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().RopeState() == RopeState::Flying; }, 0.6f)) << "takes off";
  Animator& figure = *Motor().MainAnimator;
  auto fallen = [&] {
    return figure.GetCurrentStateInfo(0).name == "Airborne" ||
           (figure.IsInTransition(0) && figure.GetNextStateInfo(0).name == "Airborne");
  };
  bool fell = false;
  const Transform& shown = Motor().CharacterModel->transform;
  Vec3 last = shown.Position();
  float leap = 0;  // the figure's longest move in one frame (m)
  ASSERT_TRUE(driver.WaitUntil([&] {
    fell = fell || fallen();
    leap = std::max(leap, Distance(shown.Position(), last));
    last = shown.Position();
    return figure.GetCurrentStateInfo(0).name == "WallClimb" && !figure.IsInTransition(0);
  }, 3)) << "lands on the wall";
  EXPECT_FALSE(fell) << "the figure began a fall as he reached the wall";
  EXPECT_LT(leap, 1.0f) << "m the figure leapt in one frame on the way";
  EXPECT_EQ(Motor().CurAnimState(), AnimationController::AnimState::WallClimb);
  EXPECT_FALSE(Motor().IsRopeFlying());
  EXPECT_LT(Dot(Position() - wall, normal), 0.8f) << "against the face";
  EXPECT_GT(Position().y, CityPlan::kKerbHeight + 1.5f) << "up on it, where the rope struck";
  const float clung = Position().y;
  driver.SetKey(Key::W, true);
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Position().y - clung, 0.8f) << "the stick climbs";
  EXPECT_EQ(Motor().CurAnimState(), AnimationController::AnimState::WallClimb);
}

// Flown to a facade by the rope, the hero clings there and the mouse looks round at once, as on foot: the view
// left behind by the rope's flight neither holds it behind him nor pulls its turns back. Climbing on, it still does.
TEST_F(PlayPlayerRopeInTheCity, OnTheWallTheRopeFliesHimToTheMouseLooksRoundAtOnce) {
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(Position(), &wall, &normal, &roof, 6)) << "a building on a street";
  ASSERT_TRUE(ShootFrom(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 6.0f, wall + Vec3(0, 2.5f, 0)));
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().CurAnimState() == AnimationController::AnimState::WallClimb; }, 3))
      << "clings to the wall";
  Input& in = *driver.App().GetInput();
  ASSERT_TRUE(in.CursorCaptured()) << "the mouse holds the view";
  auto yaw = [] {
    const Vec3 f = ViewForward();
    return std::atan2(f.x, f.z);
  };
  // 300 px of mouse turn the on-foot view 0.75 rad; the stick held or not meanwhile.
  auto turnedBy300 = [&](bool climbing) {
    const float before = yaw();
    driver.SetKey(Key::W, climbing);
    for (int i = 0; i < 10; ++i) {
      InputEvent move;
      move.kind = InputEvent::Kind::MouseMove;
      move.delta = Vec2(30, 0);
      in.Inject(move);
      driver.Step();
    }
    EXPECT_EQ(Motor().CurAnimState(), AnimationController::AnimState::WallClimb) << "still on the wall";
    driver.SetKey(Key::W, false);
    driver.Wait(1);  // the view settles where the mouse left it
    return std::fabs(std::remainder(yaw() - before, 2 * kPi));
  };
  EXPECT_NEAR(turnedBy300(false), 0.75f, 0.1f) << "rad turned as he clings";
  EXPECT_NEAR(turnedBy300(true), 0.75f, 0.1f) << "rad turned as he climbs";
}

// High on a facade, the player turns the view out across the street and shoots the rope: it strikes the face
// across the street, not the pavement below him, and flies him over to it.
TEST_F(PlayPlayerRopeInTheCity, FromAWallTheViewTurnedOutAcrossTheStreetFliesHimToTheFaceOpposite) {
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(Position(), &wall, &normal, &roof, 10)) << "a building on a street";
  ASSERT_GT(roof, 10);
  ASSERT_TRUE(ShootFrom(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 6.0f, wall + Vec3(0, 7.5f, 0)));
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().CurAnimState() == AnimationController::AnimState::WallClimb; }, 3))
      << "clings to the wall";
  const float high = Position().y;
  ASSERT_GT(high, CityPlan::kKerbHeight + 5);
  RaycastHit across;
  ASSERT_TRUE(Physics::Raycast(Position() + normal, normal, &across, 60, Motor().WallsLayerMask, TriggerQuery::Ignore))
      << "a face across the street";
  play::TurnViewTowards(driver, normal);
  driver.Wait(0.3f);
  ASSERT_GT(Dot(play::ViewForward(), normal), 0.7f) << "the view looks out from the wall";
  // He tilts his line onto the face across, below its roof: a drag on the look pad, its sense read from the first.
  CameraMode& view = *CameraManager::Instance()->GetCurrentCameraMode();
  auto lineError = [&] {
    const Vec3 eye = Camera::Main()->Owner().transform.Position();
    const Vec3 to = Normalize(across.point - eye), line = view.PlayersLine(Camera::Main()->Owner().transform.Forward());
    return std::asin(Clamp(to.y, -1.0f, 1.0f)) - std::asin(Clamp(line.y, -1.0f, 1.0f));
  };
  const float pixelsPerRadian = static_cast<float>(std::max(Camera::ScreenSize().x, Camera::ScreenSize().y)) / 8;
  float sense = 1;
  for (int settle = 0; settle < 4 && std::fabs(lineError()) > 0.02f; ++settle) {
    const float before = lineError();
    play::DragOnTheLookPad(driver, Vec2(800, 400), Vec2(0, sense * before * pixelsPerRadian), 10);
    driver.Wait(0.3f);
    if (std::fabs(lineError()) > std::fabs(before)) sense = -sense;
  }
  ASSERT_LT(std::fabs(lineError()), 0.03f) << "his line on the face across";
  EXPECT_LT(Camera::Main()->Owner().transform.Forward().y, -0.5f) << "the picture looks down over his head";
  play::Press(driver, Key::Q);
  // A miss ends the rope action within the step that fires it; a strike at a wall runs on into the flight.
  EXPECT_TRUE(driver.WaitUntil([&] { return Motor().RopeState() == RopeState::Flying; }, 1)) << "takes off";
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().CurAnimState() == AnimationController::AnimState::WallClimb; }, 6))
      << "clings again";
  EXPECT_GT(Dot(Position() - wall, normal), across.distance - 1) << "on the face across the street";
  EXPECT_GT(Position().y, CityPlan::kKerbHeight + 3) << "high up it, not down at the pavement";
}

// A rope flight cut short in the air with a jump, and flight taken up from there: flat out, the view stays as close
// behind him as flight's own view does, where the rope's view, left on, stood back metres.
TEST_F(PlayPlayerRopeInTheCity, FlightTakenUpOutOfARopeFlightHasFlightsOwnViewAtASprint) {
  constexpr float kFlightsView = 6;  // m from him that flight's own view stands flat out, with room to spare
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_TRUE(flight);
  StuffManager::Instance()->EquipAbility(flight, 1);
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(Position(), &wall, &normal, &roof, 10)) << "a building on a street";
  ASSERT_TRUE(ShootFrom(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 9.0f, wall + Vec3(0, 6.5f, 0)));
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().RopeState() == RopeState::Flying; }, 1)) << "takes off";
  play::Press(driver, Key::Space);
  ASSERT_FALSE(Motor().IsRopeFlying()) << "the jump cuts the flight short";
  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().IsSuperFlying; }, 1)) << "V takes up flight";
  driver.Wait(1);  // the take-off
  play::TurnViewTowards(driver, Cross(normal, kVec3Up));  // along the street
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(0.5f);
  ASSERT_GT(Length(Motor().Body()->Velocity()), Motor().SuperFlySprintSpeed - 1.5f) << "flat out";
  const CameraManager& rig = *CameraManager::Instance();
  float farthest = 0;
  for (int f = 0; f < 24; ++f) {
    driver.Step();
    farthest = std::max(farthest, Distance(rig.Camera().transform.Position(), Position()));
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_LT(farthest, kFlightsView) << "m the view stood behind him";
}

/// A loose prop with open pavement 7 m from it on some side, room to stand there, and a clear line from there (and
/// from the view behind) to it: the prop and where to stand.
bool LooseThingInTheOpen(const Vec3& near, PseudoDynamicObject** prop, Vec3* stand) {
  float best = 1e9f;
  for (PseudoDynamicObject* p : SceneObject::FindAllOfType<PseudoDynamicObject>()) {
    const Vec3 at = p->Owner().transform.Position();
    const float d = Distance(at, near);
    if (d >= best || d < 20) continue;  // away from the hero's start and what goes on round it
    for (int side = 0; side < 8; ++side) {
      const float a = side * 0.785398f;
      const Vec3 away(std::sin(a), 0, std::cos(a));
      const Vec3 foot = at + away * 7.0f;
      RaycastHit ground;
      if (!Physics::Raycast(foot + Vec3(0, 3, 0), kVec3Down, &ground, 4, static_cast<int32_t>(layers::kGroundMask),
                            TriggerQuery::Ignore) ||
          ground.normal.y < 0.95f || std::fabs(ground.point.y - CityPlan::kKerbHeight) > 0.05f)
        continue;
      // The ray above starts 3 m up and so cannot see a building it starts in: room to stand is asked for too.
      if (Physics::CheckCapsule(ground.point + Vec3(0, 0.4f, 0), ground.point + Vec3(0, 1.7f, 0), 0.35f,
                                LayerMask::kDefaultRaycast, TriggerQuery::Ignore))
        continue;
      bool clear = true;
      for (const Vec3& eye : {foot + Vec3(0, 1.5f, 0), foot + away * 4.0f + Vec3(0, 2.5f, 0)}) {
        const Vec3 centre = at + Vec3(0, 0.4f, 0);
        RaycastHit first;
        clear = clear && Physics::Raycast(eye, Normalize(centre - eye), &first, Distance(centre, eye) + 1,
                                          static_cast<int32_t>(layers::kShotMask), TriggerQuery::Ignore) &&
                first.object == &p->Owner();
      }
      if (!clear) continue;
      best = d;
      *prop = p;
      *stand = ground.point;
      break;
    }
  }
  return best < 1e9f;
}

// The rope at a loose prop: half a second after the shot it is pulled in, towards him and up, and lands nearer.
TEST_F(PlayPlayerRopeInTheCity, AtALooseThingItPullsItIn) {
  PseudoDynamicObject* found = nullptr;
  Vec3 stand(0);
  ASSERT_TRUE(LooseThingInTheOpen(Position(), &found, &stand)) << "a loose prop in the open";
  SceneObject& prop = found->Owner();
  const Vec3 before = prop.transform.Position();
  ASSERT_TRUE(ShootFrom(stand, before + Vec3(0, 0.4f, 0), true)) << "the rope button shows";
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().RopeState() == RopeState::DragStarting; }, 0.1f))
      << "Q shoots the rope at it";
  driver.Wait(0.3f);
  EXPECT_LT(Distance(prop.transform.Position(), before), 0.05f) << "untouched until the pull";
  Rigidbody* body = nullptr;
  float towards = 0, up = 0;
  for (int frame = 0; frame < 30; ++frame) {
    driver.Step(1);
    if (!body) body = prop.Get<Rigidbody>();
    if (!body || body->IsKinematic()) continue;
    const Vec3 to = Normalize(Position() - prop.transform.Position());
    towards = std::max(towards, Dot(Vec3(body->Velocity().x, 0, body->Velocity().z), Vec3(to.x, 0, to.z)));
    up = std::max(up, body->Velocity().y);
  }
  ASSERT_TRUE(body) << "the pull turns it into a loose body";
  EXPECT_GT(towards, 5) << "drawn towards him";
  EXPECT_GT(up, 1) << "and lifted";
  EXPECT_FALSE(Motor().IsRopeFlying());
  driver.Wait(2);
  EXPECT_LT(Distance(prop.transform.Position(), Position()), Distance(before, Position()) - 3) << "it came nearer";
}

// The rope at a ridden motorbike: the pull drags the rider off, and the bike, let go, comes towards the hero.
TEST_F(PlayPlayerRopeInTheCity, AtARiddenMotorbikeItPullsTheRiderOff) {
  SceneObject* spot = SceneObject::Find("MotorbikeSpot", true);
  ASSERT_NE(spot, nullptr);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(spot->transform.Position() + Vec3(-8, 0.3f, 0),
                                                                  hero->GetTransform().Rotation());
  SceneObject* bike = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] {
    bike = NearestOfKind(spot->transform.Position(), VehicleType::Motorbike);
    return bike && Distance(bike->transform.Position(), spot->transform.Position()) < 3;
  }, 5)) << "the park's motorbike";
  auto* vehicle = bike->Get<DrivableVehicle>();
  ASSERT_NE(vehicle, nullptr);
  const Vec3 before = bike->transform.Position();
  // A rider seated as the traffic seats its drivers.
  VehicleDriversWeight* drivers = TrafficManager::Instance().VehicleDriversWeight.Get();
  DummyDriver* pattern = drivers ? drivers->GetVehicleDriver(*bike) : nullptr;
  ASSERT_NE(pattern, nullptr);
  SceneObject* seat = PoolManager::Instance().GetFromPool(pattern->Owner(), before, bike->transform.Rotation());
  ASSERT_TRUE(seat && seat->Get<DummyDriver>());
  seat->SetParent(bike, true);
  seat->Get<DummyDriver>()->InitDriver(*vehicle);
  DummyDriver* rider = vehicle->DummyDriver.Get();
  ASSERT_TRUE(rider && rider->HaveDriver() && rider->driverOnVehicle) << "a rider on it";
  Rigidbody* body = bike->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(ShootFrom(before + Vec3(-8, 0, 0), before + Vec3(0, 0.5f, 0), true)) << "the rope button shows";
  ASSERT_TRUE(driver.WaitUntil([&] { return Motor().RopeState() == RopeState::DragStarting; }, 0.1f))
      << "Q shoots the rope at it";
  driver.Wait(0.8f);
  EXPECT_FALSE(rider->driverOnVehicle) << "pulled off his bike";
  EXPECT_EQ(body->Locks(), kLockNone) << "the bike is free to fall over";
  EXPECT_LT(Distance(bike->transform.Position(), Position()), Distance(before, Position()) - 1) << "it came nearer";
}

}  // namespace
}  // namespace bay
