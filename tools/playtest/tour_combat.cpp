// The fighting pictures of the tour: loaned guns from the wheel, the minigun, the phone and a delivery, a gun
// stand's offer and a rocket in the street.

#include "playtest_commands.h"

#include <cstdio>

#include "app/player_hands.h"
#include "combat/weapons/weapon_controller.h"
#include "content/player/hero_template.h"
#include "content/shop/shop_catalogue.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/traffic/traffic_driver.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "tour_support.h"

namespace bay {

bool PlaytestRunner::RunCombat(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "combat_", ok);
  auto tap = TapsNoting(ok);
  SceneManager::Load("Game");
  driver.Wait(2);
  SceneObject* hero = SceneObject::Find("Hero");
  WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr;
  if (!weapons) {
    std::fprintf(stderr, "tour: the game has no hero\n");
    return false;
  }
  auto pick = [&](int slot) {
    // A placeholder ad left over from the start-up road closes with Escape.
    if (Ui* ui = Ui::Current(); ui && ui->FindWidget("FullScreenAd") && ui->FindWidget("FullScreenAd")->reachable) {
      Press(driver, Key::Escape);
      driver.Wait(0.5f);
    }
    Weapon* wanted = weapons->WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
    auto alert = [] {
      Ui* ui = Ui::Current();
      auto w = ui ? ui->FindWidget("OK") : std::nullopt;
      return w && w->reachable;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!tap("WeaponButton")) return false;
      driver.Step(3);
      if (slot == hero::kLoanSlots[0] && attempt == 0) shot("wheel");
      if (!tap("WeaponSlot" + std::to_string(slot))) return false;
      // A loaned gun plays its video first; when none has loaded yet, the player closes the notice and tries again.
      auto held = [&] { return wanted && weapons->CurrentWeapon() == wanted && Time::Scale() > 0; };
      if (driver.WaitUntil([&] { return held() || alert(); }, 12) && held()) return true;
      if (!alert() || !driver.Tap("OK")) return false;
      driver.Wait(3);
      if (Ui* ui = Ui::Current(); ui && ui->FindWidget("CloseWheel") && ui->FindWidget("CloseWheel")->reachable) {
        driver.Tap("CloseWheel");
        driver.Step(3);
      }
    }
    return false;
  };
  // The thumb on the fire button, held.
  Vec2 fireAt{0};
  auto fire = [&](float seconds) {
    Ui* ui = Ui::Current();
    auto w = ui ? ui->FindWidget("Fire") : std::nullopt;
    if (!w || !w->reachable) return;
    fireAt = w->center;
    driver.Touch(0, InputEvent::Kind::FingerDown, fireAt);
    driver.Wait(seconds);
  };
  auto release = [&] {
    if (fireAt == Vec2(0)) return;
    driver.Touch(0, InputEvent::Kind::FingerUp, fireAt);
    driver.Step(2);
  };
  // The minigun from its loan slot (one video), held up and, where the fire button can be reached, spun and fired.
  if (pick(hero::kLoanSlots[0])) {
    fire(2.2f);
    // Out of reach of the fire button, he is seen carrying it once the arms have settled.
    if (fireAt == Vec2(0)) driver.Wait(0.8f);
    shot("minigun");
    release();
  }
  driver.Wait(1);
  // The phone's delivery.
  if (tap("PhoneButton")) {
    driver.Step(2);
    shot("phone");
    // The phone in his hand, seen from the front: he turns to face the view for a moment.
    if (SceneObject* cam = SceneObject::FindWithTag("MainCamera")) {
      Quat facing = hero->transform.Rotation();
      Vec3 toView = cam->transform.Position() - hero->transform.Position();
      toView.y = 0;
      if (Length(toView) > 0.1f) {
        hero->transform.SetRotation(LookRotation(Normalize(toView)));
        driver.Wait(0.5f);
        shot("phone_in_hand");
        hero->transform.SetRotation(facing);
        driver.Step(2);
      }
    }
    GameManager* hub = GameManager::Instance();
    const std::string code = hub && hub->cheatManager.size() > 10 ? hub->cheatManager[10].vehicleCode : "";
    if (tap("KeypadApp") && !code.empty()) {
      for (char d : code) {
        tap(std::string("Key") + d);
        driver.Step(1);
      }
      tap("CallButton");
      driver.Wait(3.4f);
      shot("phone_delivery");
    }
  }
  driver.Wait(1);
  // A gun stand, and its offer once the hero walks in.
  if (SceneObject* stand = SceneObject::Find("GunStandPark"); stand && stand->ActiveSelf()) {
    Vec3 at = stand->transform.Position();
    if (auto* interactions = PlayerInteractionsManager::Instance())
      // A little off the stand's line, so the hero does not hide it.
      interactions->TeleportPlayerToPosition(at - Vec3(4, 0, 1.2f), LookRotation(Normalize(Vec3(4, 0, 1.2f)), kVec3Up));
    driver.Wait(1.5f);
    shot("gun_stand");
    WalkTo(
        driver, *hero, [&] { return at; }, [] { return Time::Scale() == 0; }, 5);
    driver.Step(2);
    shot("gun_stand_offer");
    tap("LeaveGunButton");
  }
  // A rocket at a parked car: the launcher goes into the heavy slot and a rifle into the main one, as purchases
  // leave them, then the game is entered again with them.
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(3), content::item_ids::kRifle);
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(4), content::item_ids::kLauncher);
  PlayerStoreProfile::SaveLoadout();
  SceneManager::Load("Game");
  driver.Wait(2);
  hero = SceneObject::Find("Hero");
  weapons = hero ? hero->Get<WeaponController>() : nullptr;
  DrivableCar* parked = nullptr;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>())
    if (!parked && c->Owner().ActiveInHierarchy() && !c->CurrentDriver && !c->Owner().GetInChildren<TrafficDriver>() &&
        c->Owner().name.find("Police") == std::string::npos)
      parked = c;
  auto* interactions = PlayerInteractionsManager::Instance();
  // The rifle first, carried as he stands in the usual view from behind.
  if (weapons && pick(3)) {
    driver.Wait(1);
    shot("rifle");
  }
  if (!weapons || !parked || !interactions || !pick(4)) {
    std::fprintf(stderr, "tour: no launcher or no parked car\n");
    return false;
  }
  // Fourteen metres off the car along the street (clear of the blast), facing it: the view's line drops onto the
  // road short of it, so a finger on the look pad lifts it a little onto the car, where a shouldered launcher's
  // round goes.
  const Transform& car = parked->Owner().transform;
  const Vec3 at = car.Position() - car.Forward() * 14.0f;
  interactions->TeleportPlayerToPosition(at, LookRotation(car.Forward(), kVec3Up));
  driver.Wait(1.5f);
  const Vec2 pad(900, 420);
  driver.Touch(1, InputEvent::Kind::FingerDown, pad);
  driver.Step();
  for (int i = 1; i <= 6; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, pad + Vec2(0, 3.0f * float(i)));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, pad + Vec2(0, 18));
  driver.Wait(0.3f);
  shot("rocket_aim");
  fire(0.4f);
  release();
  driver.Wait(0.3f);
  shot("rocket_blast");
  driver.Wait(0.5f);
  shot("rocket_after");
  return ok;
}

}  // namespace bay
