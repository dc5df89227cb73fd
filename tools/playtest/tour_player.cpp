// The hero's moves in the city, one picture each: run, jump, glide from a roof, the hard landing and the get-up,
// the rope's flight to a facade and the cling there, flight, the health bar over a hurt passer-by, swimming and
// wading out at the beach. The hero is placed at each start; what he does from there is keys.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/player_hands.h"
#include "camera_input/utils/camera_math.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "economy/items/game_item_power_up.h"
#include "economy/shop/shop_manager.h"
#include "platform/animation/animator.h"
#include "player/managers/player_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/surface_sensor.h"
#include "playtest_commands.h"
#include "tour_support.h"
#include "population/npc/base_npc.h"
#include "platform/physics/rigidbody.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

namespace {

using AnimState = AnimationController::AnimState;

/// Traffic cars tried in turn for the car-jack picture: one may swerve round the hero or be held up elsewhere.
constexpr int kCarTakeAttempts = 6;

/// Height of the roof over a wall point: the first ground hit straight down from high above, just inside the face.
float RoofOver(const Vec3& wallPoint, const Vec3& normal) {
  RaycastHit hit;
  const Vec3 above = wallPoint - normal * 1.0f + Vec3(0, 150, 0);
  if (!Physics::Raycast(above, kVec3Down, &hit, 200, static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore))
    return 0;
  return hit.point.y;
}

/// The face of the nearest building of 10 to 25 m to `from`, found by a ray from its street side at chest height:
/// the point and its outward normal.
bool NearestWall(const Vec3& from, float range, Vec3* point, Vec3* normal) {
  const CityPlan& plan = SharedCityPlan();
  float best = range;
  bool found = false;
  for (const Lot& lot : plan.lots) {
    if (lot.height < 10 || lot.height > 25) continue;
    const GroundRect walls = lot.Footprint();
    const Vec2 c = walls.Center();
    const Vec3 outside(c.x, CityPlan::kGroundHeight + 1.5f, walls.min.y - 4);
    bool nearAPlace = false;
    for (const Landmark& l : plan.places) nearAPlace = nearAPlace || glm::distance(l.position, Vec2(c.x, walls.min.y)) < 25;
    if (nearAPlace || lot.shopFront) continue;
    const float d = Distance(Vec3(from.x, 0, from.z), Vec3(outside.x, 0, outside.z));
    if (d >= best) continue;
    RaycastHit hit;
    if (!Physics::Raycast(outside, Vec3(0, 0, 1), &hit, walls.Size().y,
                          static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})), TriggerQuery::Ignore) ||
        std::fabs(hit.normal.y) > 0.2f || hit.distance < 2.5f || hit.distance > 5 || RoofOver(hit.point, Vec3(0, 0, -1)) < 8)
      continue;
    best = d;
    *point = hit.point;
    *normal = Normalize(Vec3(hit.normal.x, 0, hit.normal.z));
    found = true;
  }
  return found;
}

/// Drags a finger on the look pad by `pixels` across (and `tilt` up), so the view swings round the hero.
void SwingView(GameDriver& driver, float pixels, float tilt = 0) {
  const IVec2 screen = Camera::ScreenSize();
  Vec2 p{screen.x * 0.62f, screen.y * 0.55f};
  driver.Touch(6, InputEvent::Kind::FingerDown, p);
  driver.Step(1);
  for (int i = 0; i < 10; ++i) {
    p.x += pixels / 10;
    p.y += tilt / 10;
    driver.Touch(6, InputEvent::Kind::FingerMove, p);
    driver.Step(1);
  }
  driver.Touch(6, InputEvent::Kind::FingerUp, p);
  driver.Step(1);
}

bool Showing(const char* name) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  return w && w->reachable;
}

/// Taps away what stops play, as a player would: the timed ad break and the placeholder ad it shows, a reward card.
void ClearTheScreen(GameDriver& driver) {
  AnswerWhatCameUp(driver);
  for (int taps = 0; taps < 10; ++taps) {
    const char* holder = nullptr;
    for (const char* h : {"ContinueButton", "Close", "CompleteOkButton", "DialogPanel", "Later"})
      if (!holder && Showing(h)) holder = h;
    if (!holder) return;
    driver.Tap(holder);
    driver.Wait(0.3f);
  }
}

}  // namespace

void TurnView(GameDriver& driver, const Vec3& direction) {
  const IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const Vec3 f = ViewForward();
    const float error = Math::WrapPi(std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z));
    if (std::fabs(error) < 0.03f) return;
    SwingView(driver, error * pixelsPerRadian);
    driver.Step(1);
  }
  ClearTheScreen(driver);
}

bool PlaytestRunner::RunPlayer(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "player_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  auto fail = [&](const char* what) {
    const Vec3 at = hero->GetTransform().Position();
    std::fprintf(stderr, "tour: %s (hero at %.1f %.1f %.1f, state %d, on ground %d, time scale %.2f, motor %d)\n",
                 what, at.x, at.y, at.z, static_cast<int>(hero->animController->CurAnimState()),
                 hero->animController->AnimOnGround, Time::Scale(), hero->animController->Enabled());
    ok = false;
  };
  WearEveryPower();
  AnimationController* motor = hero->animController.Get();
  Transform& body = hero->GetTransform();
  const Vec3 start = body.Position();
  const Quat startFacing = body.Rotation();  // down the street from the spawn, clear of the weapon booth beside it

  // Each move starts from his feet: a knock-down on the way is waited out.
  auto standing = [&] {
    if (!driver.WaitUntil([&] { return hero->Owner().ActiveInHierarchy() && motor->AnimOnGround; }, 12))
      fail("the hero never stood again");
    driver.Wait(0.3f);
  };
  // Moved as the game's own teleport moves him, so the jump is not taken for a blow.
  auto place = [&](const Vec3& at, const Quat& facing) {
    if (PlayerInteractionsManager* m = PlayerInteractionsManager::Instance()) m->TeleportPlayerToPosition(at, facing);
    driver.Wait(0.5f);
    standing();
  };
  // A run down the street, then a jump, seen from a little aside.
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1.2f);
  SwingView(driver, 140);
  driver.Wait(0.3f);
  shot("sprint");
  driver.SetKey(Key::LeftShift, false);
  Press(driver, Key::Space);
  driver.Wait(0.3f);
  shot("jump");
  driver.SetKey(Key::W, false);
  driver.Wait(1.5f);
  standing();

  // Off a roof in a glide, the hard landing and the get-up.
  Vec3 wall(0), normal(0, 0, 1);
  const bool haveWall = NearestWall(body.Position(), 200, &wall, &normal);
  if (haveWall) {
    const float roof = RoofOver(wall, normal);
    if (roof > 8) {
      place(Vec3(wall.x, roof + 0.3f, wall.z) - normal * 1.5f, LookRotation(normal, kVec3Up));
      TurnView(driver, normal);
      driver.Wait(0.5f);
      driver.SetKey(Key::W, true);
      driver.WaitUntil([&] { return !motor->AnimOnGround; }, 3);
      driver.SetKey(Key::W, false);
      driver.Wait(0.6f);
      shot("glide");
      if (driver.WaitUntil([&] { return !hero->Owner().ActiveInHierarchy(); }, 6)) {
        driver.Wait(0.8f);
        shot("hard_landing");
        if (driver.WaitUntil([&] { return hero->Owner().ActiveInHierarchy(); }, 8)) {
          driver.Wait(0.5f);
          shot("get_up");
        } else {
          fail("the hero never got up");
        }
      } else {
        fail("the drop from the roof did not knock the hero down");
      }
    } else {
      fail("no roof over the wall");
    }
  } else {
    fail("no building near the start");
  }

  // The rope shot from the street at that facade: he flies up along the line to the wall and clings to it.
  if (haveWall) {
    standing();
    place(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 6.0f, LookRotation(-normal, kVec3Up));
    TurnView(driver, -normal);
    SwingView(driver, 0, 120);  // the view raised, so the rope strikes high up the face
    if (!driver.WaitUntil([] { return Showing("ShootRope"); }, 3)) fail("the rope button never showed");
    Press(driver, Key::Q);
    if (driver.WaitUntil([&] { return motor->RopeState() == AnimationController::RopeShootState::Flying; }, 1)) {
      driver.Step(2);  // just off, the line taut to the wall
      shot("rope_flight");
      if (driver.WaitUntil([&] { return motor->CurAnimState() == AnimState::WallClimb; }, 3)) {
        driver.Wait(0.4f);
        SwingView(driver, 120);
        shot("rope_cling");
      } else {
        fail("the rope flight never reached the wall");
      }
      Press(driver, Key::Space);  // off the wall again
      driver.Wait(1.5f);
    } else {
      fail("the rope at the facade never took off");
    }
  }

  // Flight: up and away over the street.
  standing();
  place(start + Vec3(0, 0.3f, 0), startFacing);
  Press(driver, Key::V);
  // Up first, over the weapon booth's awning down the pavement, then on along the street.
  driver.SetKey(Key::Space, true);
  driver.Wait(1.5f);
  driver.SetKey(Key::W, true);
  driver.Wait(0.5f);
  driver.SetKey(Key::Space, false);
  driver.Wait(1);
  SwingView(driver, 160);
  shot("flight");
  driver.SetKey(Key::W, false);
  Press(driver, Key::V);
  driver.WaitUntil([&] { return motor->AnimOnGround && hero->Owner().ActiveInHierarchy(); }, 15);
  driver.Wait(2);

  // A passer-by hurt by a punch carries his health bar and its percent.
  standing();
  place(start + Vec3(0, 0.3f, 0), body.Rotation());
  BaseNPC* nearest = nullptr;
  auto findNearest = [&] {
    nearest = nullptr;
    // The nearest wherever he is: at the default level the city has only a few walkers, and all of them may be a
    // street or two away. One on foot: a driver rides on out of the picture with his bar.
    float best = 1e9f;
    for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
      if (!npc->Owner().ActiveInHierarchy() || npc->CurrentControllerType() != NPCControllerType::Pedestrian) continue;
      const float d = Distance(npc->GetTransform().Position(), body.Position());
      if (d < best) best = d, nearest = npc;
    }
    return nearest != nullptr;
  };
  // The streets fill again after the flight took the camera away.
  driver.WaitUntil(findNearest, 20);
  if (nearest) {
    Transform& t = nearest->GetTransform();
    if (auto* entity = nearest->Owner().GetInChildren<HitEntity>()) entity->Health.Change(-entity->Health.Max * 0.62f);
    body.SetPositionAndRotation(t.Position() - t.Forward() * 3.0f + Vec3(0, 0.3f, 0), LookRotation(t.Forward(), kVec3Up));
    driver.Wait(0.2f);
    TurnView(driver, t.Forward());
    SwingView(driver, 120);
    shot("health_bar");
  } else {
    fail("no passer-by near the start");
  }
  // A traffic car nearby taken: it stops for him in its lane, get-in drags its driver out and the hero takes the
  // wheel; after the get-out button comes he steps out again.
  standing();
  place(start + Vec3(0, 0.3f, 0), body.Rotation());
  auto drivenCar = [&]() -> DrivableVehicle* {
    TrafficManager* traffic = TrafficManager::TryInstance();
    if (!traffic) return nullptr;
    for (const auto& v : traffic->spawnedVehicle) {
      DrivableVehicle* vehicle = v.Get();
      auto* seat = vehicle ? vehicle->Owner().GetInChildren<DummyDriver>() : nullptr;
      Rigidbody* rb = vehicle ? vehicle->MainRigidbody() : nullptr;
      if (seat && seat->HaveDriver() && vehicle->Owner().GetInChildren<TrafficDriver>() && rb && Length(rb->Velocity()) > 3 &&
          Distance(vehicle->GetTransform().Position(), body.Position()) < 60)
        return vehicle;
    }
    return nullptr;
  };
  DrivableVehicle* taken = nullptr;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // A car that swerves round him or is held up elsewhere is let go, and the next one that comes by is tried.
  bool aboard = false;
  std::optional<BusyTraffic> busy(std::in_place);
  // The timed ad break may come due during a try: every wait answers it, for a car seen moving while the game
  // stands still would be waited for in vain and the key pressed under the break's card.
  for (int attempt = 0; attempt < kCarTakeAttempts && interactions && !aboard; ++attempt) {
    AnswerWhatCameUp(driver);
    if (attempt > 0) place(start + Vec3(0, 0.3f, 0), body.Rotation());
    // Four cars roam the waking part of the city, coming out of sight of the camera: one may take a while to pass.
    if (!WaitAnswering(driver, [&] { return (taken = drivenCar()) != nullptr; }, attempt == 0 ? 60 : 15)) break;
    Ref<DrivableVehicle> car(*taken);
    Transform& c = taken->GetTransform();
    interactions->TeleportPlayerToPosition(c.Position() + c.Forward() * 12.0f, LookRotation(-c.Forward(), kVec3Up));
    WaitAnswering(driver, [&] { return car && car->MainRigidbody() && Length(car->MainRigidbody()->Velocity()) < 0.3f; }, 6);
    WaitAnswering(driver, [] { return false; }, 3);
    WaitAnswering(driver, [&] { return car && interactions->LastDrivableVehicle.Get() == car.Get(); }, 2);
    AnswerWhatCameUp(driver);
    Press(driver, Key::F);
    aboard = WaitAnswering(driver, [&] { return interactions->inVehicle; }, 8);
  }
  busy.reset();
  if (taken && interactions) {
    if (aboard) {
      driver.Wait(1.2f);
      SwingView(driver, -160);
      shot("car_jack");
      driver.WaitUntil([&] { return interactions->IsPossibleGetOut(); }, 8);
      driver.Wait(5.5f);
      // Out again before the next picture; a press while the car still rolls is refused, so it is tried again.
      for (int tries = 0; tries < 4 && interactions->inVehicle; ++tries) {
        ClearTheScreen(driver);  // a rating card or an ad break may hold the game just now
        driver.WaitUntil([&] { return interactions->IsPossibleGetOut(); }, 4);
        Press(driver, Key::F);
        driver.WaitUntil([&] { return !interactions->inVehicle; }, 4);
      }
      if (interactions->inVehicle) fail("the hero never got out of the taken car");
      driver.Wait(1.5f);
    } else {
      fail("the traffic car was never taken");
    }
  } else {
    fail("no traffic car with its driver came by");
  }
  // A jump at a warehouse's loading dock climbs onto it, seen from aside.
  standing();
  const GroundRect* dock = nullptr;
  for (const GroundRect& d : SharedCityPlan().loadingDocks)
    if (!dock || Distance(Vec3(d.Center().x, 0, d.Center().y), start) <
                     Distance(Vec3(dock->Center().x, 0, dock->Center().y), start))
      dock = &d;
  if (dock) {
    place(Vec3(dock->Center().x, CityPlan::kKerbHeight, dock->min.y - 1.45f), LookRotation(Vec3(0, 0, 1), kVec3Up));
    TurnView(driver, Vec3(0, 0, 1));
    SwingView(driver, 100);
    Press(driver, Key::Space);
    driver.Wait(0.45f);
    shot("dock_climb");
    if (!driver.WaitUntil([&] { return motor->CurAnimState() == AnimState::Move; }, 3)) fail("the climb never ended");
    driver.Wait(0.8f);
    shot("on_the_dock");
  } else {
    fail("no loading dock in the city");
  }
  // Swimming in the sea past the port.
  standing();
  if (const Landmark* port = SharedCityPlan().FindLandmark("Port1")) {
    for (float off = 8; off < 80; off += 4) {
      const Vec3 p(port->position.x, 5, port->position.y - off);
      RaycastHit hit;
      if (Physics::Raycast(p, kVec3Down, &hit, 20, static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore) &&
          hit.point.y > CityPlan::kSeaLevel - 2.5f)
        continue;
      body.SetPosition(Vec3(p.x, CityPlan::kSeaLevel - 0.6f, p.z - 6));
      driver.Wait(1);
      driver.WaitUntil([&] { return hero->Owner().ActiveInHierarchy() && hero->IsSwiming; }, 12);
      TurnView(driver, Vec3(0, 0, -1));
      driver.SetKey(Key::W, true);
      driver.Wait(1.2f);
      SwingView(driver, 200);
      shot("swim");
      driver.SetKey(Key::W, false);
      break;
    }
  }
  if (!hero->IsSwiming) {
    if (SurfaceSensor* s = hero->Sensor())
      std::fprintf(stderr, "tour: out of the water? in water %d, surface at %.2f, above ground %d\n", s->InWater(),
                   s->CurrWaterSurfaceHeight(), s->AboveGround());
    fail("the hero never swam");
  }
  ClearTheScreen(driver);
  // Off the beach the sand shelves under the water: swimming in, he finds his feet and wades out.
  if (const Landmark* beach = SharedCityPlan().FindLandmark("Beach"); beach && PlayerInteractionsManager::Instance()) {
    const Vec3 off(beach->position.x, CityPlan::kSeaLevel - 0.6f, beach->position.y - 24);
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(off, LookRotation(Vec3(0, 0, 1), kVec3Up));
    driver.WaitUntil([&] { return hero->Owner().ActiveInHierarchy() && hero->IsSwiming; }, 5);
    TurnView(driver, Vec3(0, 0, 1));
    driver.SetKey(Key::W, true);
    if (driver.WaitUntil([&] { return !hero->IsSwiming && hero->animController->AnimOnGround; }, 15)) {
      driver.Wait(0.6f);
      SwingView(driver, 160);
      shot("wade_out");
    } else {
      fail("the hero never waded out of the sea at the beach");
    }
    driver.SetKey(Key::W, false);
  }

  // In the robot suit a punch is a smash: both fists down and a blast ahead. Then back to the hero.
  GameItemPlayerChanger* suit = nullptr;
  for (GameItemPlayerChanger* item : SceneObject::FindAllOfType<GameItemPlayerChanger>())
    if (item->ID == content::item_ids::kRobotSuit) suit = item;
  if (suit && PlayerManager::Instance()) {
    ShopManager::Give(suit, true);
    ShopManager::Equip(suit, false);
    driver.Wait(1);
    Player* robot = PlayerManager::Instance()->GetPlayer();
    if (PlayerInteractionsManager* m = PlayerInteractionsManager::Instance())
      m->TeleportPlayerToPosition(start + Vec3(0, 0.3f, 0), LookRotation(Vec3(1, 0, 0), kVec3Up));
    driver.Wait(1.5f);
    TurnView(driver, Vec3(1, 0, 0));
    SwingView(driver, 150);
    ClearTheScreen(driver);  // a rating card or an ad break would hold the blow
    driver.SetKey(Key::X, true);
    if (robot && robot->animController &&
        driver.WaitUntil([&] {
          Animator* a = robot->animController->MainAnimator.Get();
          return a && a->GetCurrentStateInfo(1).name == "Smash" && a->GetCurrentStateInfo(1).normalizedTime > 0.45f;
        }, 4)) {
      shot("robot_smash");
    } else {
      if (robot && robot->animController) {
        Animator* a = robot->animController->MainAnimator.Get();
        const Vec3 r = robot->GetTransform().Position();
        std::fprintf(stderr, "tour: the robot (switched %d) at %.1f %.1f %.1f, arms in %s at %.2f, blow %d, robot ahead %d, "
                     "smash %d\n",
                     robot != hero, r.x, r.y, r.z, a ? a->GetCurrentStateInfo(1).name.c_str() : "-",
                     a ? a->GetCurrentStateInfo(1).normalizedTime : -1.0f,
                     static_cast<int>(robot->CurrentAttackState().meleeAttackState),
                     robot->animController->HasRobotInFront(), bool(robot->animController->SmashPrefab));
      }
      fail("the robot never smashed");
    }
    driver.SetKey(Key::X, false);
    driver.Wait(1);
    PlayerManager::Instance()->ResetPlayer();
    driver.Wait(1);
  } else {
    fail("no robot suit in the shop");
  }

  return ok;
}

}  // namespace bay
