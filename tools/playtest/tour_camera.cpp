// The camera's pictures in the tour: the camera demo's menus and views, and the game camera in the city.

#include "playtest_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/player_hands.h"
#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/player/hero_template.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "population/traffic/traffic_driver.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/garage/garage_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "tour_support.h"

namespace bay {

namespace {
constexpr float kBesideTheCar = 6;  ///< How far from his parked car the hero is put first, on its road side (m).
}  // namespace

bool PlaytestRunner::RunCameraDemo(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "camera_", ok);
  auto tap = TapsNoting(ok);
  // The camera demo: its menus, the swipe inset and each kind of view.
  SceneManager::Load("CameraDemo");
  driver.Wait(1.5f);
  // A full-screen ad placeholder left over from the start-up road closes with Escape.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("ModeRTS") && !ui->FindWidget("ModeRTS")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  shot("demo");
  // The debug windows carry the tuning window of the view in use.
  Press(driver, Key::F1);
  driver.Wait(0.3f);
  shot("demo_tuning");
  Press(driver, Key::F1);
  // The views' debug aids: the look-at marker, and the dead zone's ring once one is set.
  if (tap("DebugMarks")) {
    CameraManager* rig = CameraManager::Instance();
    Config* set = rig ? rig->GetCameraModeByType(Modes::Type::ThirdPerson).Configuration() : nullptr;
    if (set) set->SetVector2("Default", "DeadZone", Vec2(1.5f, 1));
    driver.Wait(0.5f);
    shot("demo_marks");
    if (set) set->SetVector2("Default", "DeadZone", Vec2(0));
    tap("DebugMarks");
  }
  for (const char* mode : {"RTS", "Orbit", "FPS", "Dead"}) {
    if (!tap((std::string("Mode") + mode).c_str())) continue;
    driver.Wait(1.5f);
    std::string name = std::string("demo_") + mode;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    shot(name.c_str());
  }
  // Standing in the square's camera volume, the view eases out to its wider distance.
  tap("ModeThirdPerson");
  SceneObject* hero = SceneObject::Find("Hero");
  SceneObject* volume = SceneObject::Find("WideViewSquare");
  if (hero && volume) {
    Vec3 v = volume->transform.Position();
    hero->transform.SetPosition({v.x, 0.05f, v.z});
    driver.Wait(2);
    shot("volume_square");
  } else {
    std::fprintf(stderr, "tour: the demo has no hero or no square volume\n");
    ok = false;
  }
  return ok;
}

bool PlaytestRunner::RunCameraCity(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "camera_city_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const CityPlan& plan = SharedCityPlan();
  const Vec3 start = hero->GetTransform().Position();
  auto standAt = [&](Vec2 at, float yaw) {
    interactions->TeleportPlayerToPosition(Vec3(at.x, CityPlan::kKerbHeight + 0.2f, at.y),
                                           QuatFromEuler(Vec3(0, yaw, 0)));
    driver.Wait(2.5f);
  };
  auto nearest = [&](auto&& candidates) {
    std::optional<Vec2> best;
    for (Vec2 c : candidates)
      if (!best || glm::length(c - Vec2(start.x, start.z)) < glm::length(*best - Vec2(start.x, start.z))) best = c;
    return best;
  };
  // Back to a façade: the view closes in over his shoulder.
  std::vector<Vec2> walls, passages, trees;
  for (const Lot& lot : plan.lots) {
    const GroundRect here = lot.Footprint();
    if (lot.height >= 6 && here.Size().y >= 10) walls.push_back({here.max.x + 1.2f, here.Center().y});
    // A passage: two buildings side by side with a gap of a few metres between them.
    for (const Lot& other : plan.lots) {
      const GroundRect there = other.Footprint();
      float gap = there.min.x - here.max.x;
      float low = std::max(here.min.y, there.min.y), high = std::min(here.max.y, there.max.y);
      if (gap > 2.5f && gap < 7 && high - low > 12 && lot.height >= 6 && other.height >= 6)
        passages.push_back({here.max.x + gap * 0.5f, (low + high) * 0.5f - 2});
    }
  }
  // Where the view stands from the hero, on the ground: the tree goes on that line, two metres behind him.
  Vec2 back{-1, 0};
  if (SceneObject* cam = SceneObject::FindWithTag("MainCamera")) {
    Vec3 rel = cam->transform.Position() - start;
    if (glm::length(Vec2(rel.x, rel.z)) > 0.5f) back = glm::normalize(Vec2(rel.x, rel.z));
  }
  for (const Prop& p : plan.props)
    if (p.kind == PropKind::Tree) trees.push_back(p.position - back * 2.0f);
  if (auto at = nearest(walls)) {
    standAt(*at, 90);
    shot("wall");
  }
  if (auto at = nearest(passages)) {
    standAt(*at, 0);
    driver.SetKey(Key::W, true);
    driver.Wait(0.5f);
    driver.SetKey(Key::W, false);
    driver.Wait(0.5f);
    shot("passage");
  } else {
    std::fprintf(stderr, "tour: no passage between buildings\n");
  }
  if (auto at = nearest(trees)) {
    standAt(*at, 90);
    shot("tree");
  }
  // Walking at the view once the player has turned it: he faces the camera, which holds its heading meanwhile.
  standAt(Vec2(start.x, start.z), 90);
  for (int i = 0; i < 10; ++i) {
    InputEvent look;
    look.kind = InputEvent::Kind::MouseMove;
    look.delta = Vec2(-20, 0);  // 200 px in all: half a radian at the mouse's scale
    driver.App().GetInput()->Inject(look);
    driver.Step();
  }
  driver.SetKey(Key::S, true);
  driver.Wait(2.5f);
  shot("walking_at_the_view");
  driver.SetKey(Key::S, false);
  // At the wheel of his own car, pulling away from its bay. It is the one car sure to stand parked: a job's car
  // is gone once the job is done, and a traffic car has its driver at the wheel. Its street comes in as he nears it.
  DrivableCar* car = nullptr;
  SceneObject* bay = SceneObject::Find("MainVehicleSpot", true);
  if (bay) {
    const Vec3 beside = bay->transform.Position() - bay->transform.Right() * kBesideTheCar;
    standAt(Vec2(beside.x, beside.z), 90);
    auto parked = [] {
      GarageManager* garage = GarageManager::Instance();
      SceneObject* home = garage && garage->MainRespawner ? garage->MainRespawner->GetControlledObject() : nullptr;
      return home && home->ActiveInHierarchy() ? home->GetInChildren<DrivableCar>() : nullptr;
    };
    if (driver.WaitUntil([&] { return parked() != nullptr; }, 8)) car = parked();
  }
  bool drove = false;
  if (car) {
    Transform& c = car->GetTransform();
    Vec3 door = c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f;
    interactions->TeleportPlayerToPosition(Vec3(door.x, CityPlan::kKerbHeight + 0.2f, door.z), c.Rotation());
    // Put down a little above the kerb, he lands first: the car takes in only a hero on his feet.
    AnimationController* motor = hero->Owner().Get<AnimationController>();
    if (WaitAnswering(driver, [&] { return Shows("GetInVehicle") && (!motor || motor->AnimOnGround); }, 4)) {
      Press(driver, Key::F);
      drove = WaitAnswering(driver, [&] { return interactions->sitInVehicle; }, 10);
    }
  }
  if (drove) {
    driver.SetKey(Key::W, true);
    driver.Wait(2.5f);
    driver.SetKey(Key::W, false);
    shot("car");
    driver.SetKey(Key::S, true);
    driver.Wait(1.5f);
    driver.SetKey(Key::S, false);
    driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6);
    Press(driver, Key::F);
    driver.WaitUntil([&] { return !interactions->inVehicle; }, 4);
  } else {
    std::fprintf(stderr, "tour: the hero did not drive his own car%s\n", car ? "" : " (none stood in its bay)");
    ok = false;
  }
  // In flight over the spawn's street, on the flight controls.
  standAt(Vec2(start.x, start.z), 90);
  if (AnimationController* motor = hero->Owner().Get<AnimationController>()) {
    motor->UseSuperFly = true;
    for (Ref<SceneObject>& b : motor->FlyInputs)
      if (SceneObject* o = b.Get()) o->SetActive(true);
    driver.Wait(1.5f);
    if (driver.Tap("Fly") && driver.WaitUntil([&] { return motor->IsSuperFlying; }, 2)) {
      driver.SetKey(Key::W, true);
      driver.Wait(2);
      driver.SetKey(Key::W, false);
      shot("flight");
      driver.Wait(1.2f);
      driver.Tap("Fly");
      driver.Wait(2);
    } else {
      std::fprintf(stderr, "tour: the hero did not take off\n");
    }
  }
  // Knocked down by a hard landing from a low roof: the view follows the tumbling body, not the hidden hero.
  standAt(Vec2(start.x, start.z), 90);
  hero->GetTransform().SetPosition(hero->GetTransform().Position() + Vec3(0, 7, 0));
  if (driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 4)) {
    driver.Wait(0.6f);
    shot("knocked_down");
    driver.WaitUntil([&] { return hero->CurrentRagdoll() == nullptr; }, 15);
    driver.Wait(1);
  } else {
    std::fprintf(stderr, "tour: the hero was not knocked down by the landing\n");
  }
  return ok;
}

}  // namespace bay
