// The vehicle pictures of the tour: the mechs on their yard, the train, the motorbike, the tank, the helicopter and
// the robot suit.

#include "playtest_commands.h"

#include <cstdio>

#include "app/player_hands.h"
#include "content/player/hero_template.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_power_up.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/transformer/transformer.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "runtime/hub/game_manager.h"
#include "tour_support.h"

namespace bay {

namespace {
// How long the steps of each staging may play at most (s): a timed break due within it is let come first.
constexpr float kBusStaging = 45;
constexpr float kBusSideStep = 2.8f;  ///< From the bus's middle out to beside its kerb side (m).
constexpr float kRobotStaging = 45;
}  // namespace

bool PlaytestRunner::RunVehicles(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "vehicles_", ok);
  SceneManager::Load("Game");
  driver.Wait(1.5f);
  SceneObject* hero = SceneObject::Find("Hero");
  SceneObject* spot = SceneObject::Find("MechBigfootSpot", true);
  if (hero && spot) {
    // The mechs come out with the yard's sector.
    hero->transform.SetPosition(spot->transform.Position() + Vec3(20, 0.3f, 5));
    driver.Wait(1);
  }
  SceneObject* bigfoot = nullptr;
  for (DrivableMech* m : SceneObject::FindAllOfType<DrivableMech>())
    if (m->carName == "MechBigfoot" && m->Owner().ActiveInHierarchy()) bigfoot = &m->Owner();
  if (!hero || !bigfoot) {
    std::fprintf(stderr, "tour: no hero or no mech in the game\n");
    return false;
  }
  // Off a vehicle and on foot again before he is taken anywhere else.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto getOff = [&] {
    auto off = [&] { return interactions && !interactions->inVehicle && !hero->transform.Parent(); };
    // A mech still on the move may not let its rider off at the first press: he asks again once it stands.
    // A break or an ad that came up meanwhile holds the keys: he answers it first, as a player would.
    for (int attempt = 0; attempt < 3 && !off(); ++attempt) {
      AnswerWhatCameUp(driver);
      Press(driver, Key::F);
      driver.WaitUntil(off, 4);
    }
    if (!off()) std::fprintf(stderr, "tour: the hero cannot get off\n");
    driver.Wait(1);
  };
  // Looking back west at the row of mechs from the yard's east side.
  Vec3 yard = bigfoot->transform.Position();
  hero->transform.SetPositionAndRotation(yard + Vec3(20, 0.3f, 5), QuatFromEuler(Vec3(0, -100, 0)));
  driver.Wait(1);
  // Swing the view round to face the row, as a finger on the look pad would.
  Vec2 from(900, 420);
  driver.Touch(1, InputEvent::Kind::FingerDown, from);
  driver.Step();
  for (int i = 1; i <= 20; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(-26.0f * float(i), 0));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(-520, 0));
  driver.Wait(0.5f);
  shot("mech_yard");
  // Aboard the Bigfoot, a few steps on.
  hero->transform.SetPositionAndRotation(yard - bigfoot->transform.Forward() * -3.2f + bigfoot->transform.Right() * 2.0f +
                                             Vec3(0, 0.2f, 0),
                                         QuatFromEuler(Vec3(0, 90, 0)));
  driver.Wait(0.5f);
  Press(driver, Key::F);
  driver.Wait(2.5f);
  Hold(driver, Key::W, 2);
  shot("mech_walk");
  getOff();
  // The rail train, seen from the platform, then from its cab.
  if (SceneObject* train = SceneObject::Find("RailTrain", true)) {
    Transform& t = train->transform;
    hero->transform.SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
    driver.Wait(1.5f);
    shot("train_offer");
    Press(driver, Key::F);
    driver.Wait(2);
    Press(driver, Key::W);
    driver.Wait(4);
    shot("train_ride");
    getOff();
  }
  // The park's motorbike with its rider's hands on the grips, seen from the side, then the tank smoking.
  auto parked = [](const char* spotName, VehicleType kind) -> SceneObject* {
    SceneObject* spot = SceneObject::Find(spotName, true);
    SceneObject* best = nullptr;
    float nearest = 8;
    for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
      if (!spot || v->GetVehicleType() != kind || !v->Owner().ActiveInHierarchy()) continue;
      float d = Distance(v->GetTransform().Position(), spot->transform.Position());
      if (d < nearest) nearest = d, best = &v->Owner();
    }
    return best;
  };
  auto board = [&](const char* spotName, VehicleType kind, float side) -> SceneObject* {
    if (SceneObject* spot = SceneObject::Find(spotName, true)) {
      hero->transform.SetPosition(spot->transform.Position() + Vec3(0, 0.3f, 0));
      driver.Wait(1.5f);  // the park's sector comes in
    }
    SceneObject* v = parked(spotName, kind);
    if (!v) return nullptr;
    hero->transform.SetPosition(v->transform.Position() - v->transform.Right() * side - Vec3(0, 0.2f, 0));
    driver.Wait(0.5f);  // the offer moves on from a vehicle standing beside it
    driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3);
    Press(driver, Key::F);
    if (!driver.WaitUntil([&] { return interactions && interactions->inVehicle; }, 4))
      std::fprintf(stderr, "tour: the hero did not board at %s\n", spotName);
    driver.Wait(2.5f);
    return v;
  };
  auto swingView = [&](float pixels) {
    Vec2 from(900, 420);
    driver.Touch(1, InputEvent::Kind::FingerDown, from);
    driver.Step();
    for (int i = 1; i <= 10; ++i) {
      driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(pixels * float(i) / 10, 0));
      driver.Step();
    }
    driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(pixels, 0));
    driver.Wait(0.5f);
  };
  if (board("MotorbikeSpot", VehicleType::Motorbike, 1.6f)) {
    Hold(driver, Key::W, 1.2f);
    Hold(driver, Key::S, 1.2f);
    swingView(-260);
    shot("moto_rider");
    driver.Wait(1);
    getOff();
  }
  if (board("TankSpot", VehicleType::Tank, 2.8f)) {
    Hold(driver, Key::W, 1.5f);
    driver.Wait(1);
    shot("tank_smoke");
    driver.Wait(1);
    getOff();
  }
  // The harbour's water scooter a moment after setting off from its berth by the slipway (it rides as a two-wheeler).
  if (board("ScooterBerth", VehicleType::Motorbike, 1.6f)) {
    Hold(driver, Key::W, 2);
    shot("scooter_sail");
    Hold(driver, Key::S, 2);  // to a stop first: off a moving scooter he would not get
    getOff();
  }
  // The pilot running for the helicopter's open cabin door, seen over his shoulder: a few steps off, facing it, with
  // the view settled behind him, he takes the offer and is on his way in.
  if (SceneObject* pad = SceneObject::Find("HelicopterSpot", true)) {
    hero->transform.SetPosition(pad->transform.Position() + Vec3(-7, 0.3f, 0));
    driver.Wait(1.5f);  // the park's sector comes in
    if (SceneObject* heli = parked("HelicopterSpot", VehicleType::Copter)) {
      const Vec3 at = heli->transform.Position() + Vec3(-4, 0.3f, 0);
      hero->transform.SetPositionAndRotation(at, LookRotation(Vec3(1, 0, 0), kVec3Up));
      driver.Wait(1.5f);
      driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3);
      Press(driver, Key::F);
      driver.Wait(0.9f);
      shot("heli_cabin_door");
      driver.Wait(5.5f);
      getOff();
      driver.Wait(2.5f);
    }
  }
  // The bus, called up by phone at the bus shelter, where it stands along the road beside the stop; then driven
  // off up the avenue.
  if (GameManager* hub = GameManager::Instance()) {
    const auto& row = hub->cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Bus)];
    if (interactions && !row.vehicleCode.empty()) {
      // A timed break due meanwhile is let come first and answered, so that it falls on no call.
      LetADueBreakCome(driver, kBusStaging);
      // In the road before the stop, facing up the avenue: the bus comes out ahead of him, clear of its roof.
      Vec3 stand(55, hero->transform.Position().y, -30);
      if (SceneObject* stop = SceneObject::Find("BusShelter"))
        stand = Vec3(stop->transform.Position().x + 4.5f, hero->transform.Position().y, stop->transform.Position().z - 9);
      interactions->TeleportPlayerToPosition(stand, LookRotation(Vec3(0, 0, 1)));
      driver.Wait(1);
      std::vector<std::string> taps = {"PhoneButton", "KeypadApp"};
      for (char d : row.vehicleCode) taps.push_back(std::string("Key") + d);
      taps.push_back("CallButton");
      // Opening the phone may bring an interstitial up over it: the player closes it and taps on.
      bool called = true;
      for (const std::string& t : taps) {
        if (!driver.Tap(t)) {
          AnswerWhatCameUp(driver);
          called = driver.Tap(t) && called;
        }
        driver.Step(2);
      }
      if (!called) std::fprintf(stderr, "tour: the bus's number could not be dialled\n");
      ok = called && ok;
      WaitAnswering(driver, [] { return false; }, 4.5f);
      // The bus pulls up on the road wherever it finds room, which the view, left as it was, may not face.
      const Vec3 from = hero->transform.Position();
      const SceneObject* bus = nullptr;
      for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
        if (v->Owner().ActiveInHierarchy() && v->Owner().name.find("Bus") != std::string::npos &&
            (!bus || Distance(v->Owner().transform.Position(), from) < Distance(bus->transform.Position(), from)))
          bus = &v->Owner();
      if (bus) {
        TurnView(driver, bus->transform.Position() - from);
        driver.Wait(0.5f);
      } else {
        std::fprintf(stderr, "tour: no bus came\n");
      }
      shot("bus_called");
      // The bus is offered within a few metres of its middle, which lies half a bus past its end: he walks up
      // beside it, on its kerb side, as a player would.
      if (bus) {
        const Vec3 side = bus->transform.Position() + bus->transform.Right() * kBusSideStep;
        interactions->TeleportPlayerToPosition(Vec3(side.x, hero->transform.Position().y, side.z),
                                               LookRotation(-bus->transform.Right()));
        driver.Wait(1);
      }
      if (driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) {
        Press(driver, Key::F);
        driver.WaitUntil([&] { return interactions->sitInVehicle; }, 12);
        driver.Wait(1);
        Hold(driver, Key::W, 3);
        shot("bus_driven");
        driver.SetKey(Key::S, true);
        driver.Wait(3);
        driver.SetKey(Key::S, false);
        getOff();
      } else {
        std::fprintf(stderr, "tour: the bus was not offered\n");
      }
    }
  }
  // In the robot suit from the shop, on the park's open lawn: standing, halfway through the fold, driven as a car and
  // standing again. A timed ad break due meanwhile is let come first and answered as a player would, so that the
  // next one falls after these pictures.
  for (GameItemPlayerChanger* suit : SceneObject::FindAllOfType<GameItemPlayerChanger>()) {
    if (suit->ID != content::item_ids::kRobotSuit) continue;
    LetADueBreakCome(driver, kRobotStaging);
    // East of the helicopter's pad, clear of the tank and the motorbike, looking on east over the lawn.
    if (SceneObject* pad = SceneObject::Find("HelicopterSpot", true))
      hero->transform.SetPositionAndRotation(pad->transform.Position() + Vec3(12, 0.3f, -6),
                                             QuatFromEuler(Vec3(0, 90, 0)));
    ShopManager::Give(suit, true);
    ShopManager::Equip(suit, false);
    driver.Wait(1.5f);
    AnswerWhatCameUp(driver);
    Player* robot = PlayerManager::Instance() ? PlayerManager::Instance()->GetPlayer() : nullptr;
    Transformer* transformer = robot ? robot->Owner().Get<Transformer>() : nullptr;
    if (!transformer) {
      std::fprintf(stderr, "tour: the robot suit did not make the hero the robot\n");
      return false;
    }
    // The look pad turns the view a little at a time until it looks east, away from the pad and its board.
    auto eastward = [] {
      SceneObject* camera = MainCamera();
      if (!camera) return 1.0f;
      Vec3 f = camera->transform.Forward();
      f.y = 0;
      return Length(f) > 1e-3f ? Normalize(f).x : 1.0f;
    };
    for (int tries = 0, step = 60; tries < 30 && eastward() < 0.97f; ++tries) {
      const float before = eastward();
      swingView(float(step));
      if (eastward() < before) step = -step;
    }
    Hold(driver, Key::W, 1.2f);  // a few steps away from the view
    driver.Wait(0.8f);
    shot("robot_suit");
    Press(driver, Key::T);
    driver.Wait(transformer->timeToTPose + transformer->timeToTransformation * 0.5f);
    shot("robot_folding");
    driver.WaitUntil([&] { return interactions && interactions->inVehicle && !transformer->transformating; }, 5);
    Hold(driver, Key::W, 2.5f);
    shot("robot_car");
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] {
      DrivableVehicle* car = transformer->car ? transformer->car->Get<DrivableVehicle>() : nullptr;
      return !car || !car->MainRigidbody() || Length(car->MainRigidbody()->Velocity()) < 1;
    }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(1.2f);
    Press(driver, Key::T);
    driver.Wait(transformer->timeToTransformation * 0.5f);
    shot("robot_unfolding");
    driver.WaitUntil([&] { return !transformer->transformating; }, 5);
    Hold(driver, Key::W, 1.2f);
    driver.Wait(0.5f);
    shot("robot_stands");
    break;
  }
  return ok;
}

}  // namespace bay
