// The hero's moves in the city, one picture each: run, jump, glide from a roof, the hard landing and the get-up, a
// wall climb, the rope, flight, swimming, the kick, and the health bar over a hurt passer-by. The hero is placed at
// each start; what he does from there is keys.

#include <cmath>
#include <cstdio>

#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"
#include "playtest_commands.h"
#include "population/npc/base_npc.h"

namespace bay {

namespace {

using AnimState = AnimationController::AnimState;

/// The nearest building face seen from `from` at chest height, within `range`: the point and its outward normal.
bool NearestWall(const Vec3& from, float range, Vec3* point, Vec3* normal) {
  float best = range;
  bool found = false;
  for (int i = 0; i < 32; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 32;
    RaycastHit hit;
    if (!Physics::Raycast(from + Vec3(0, 1.5f, 0), Vec3(std::sin(a), 0, std::cos(a)), &hit, best,
                          static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})), TriggerQuery::Ignore))
      continue;
    if (std::fabs(hit.normal.y) > 0.2f) continue;
    best = hit.distance;
    *point = hit.point;
    *normal = Normalize(Vec3(hit.normal.x, 0, hit.normal.z));
    found = true;
  }
  return found;
}

/// Height of the roof over a wall point: the first ground hit straight down from high above, just inside the face.
float RoofOver(const Vec3& wallPoint, const Vec3& normal) {
  RaycastHit hit;
  const Vec3 above = wallPoint - normal * 1.0f + Vec3(0, 150, 0);
  if (!Physics::Raycast(above, kVec3Down, &hit, 200, static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore))
    return 0;
  return hit.point.y;
}

/// Drags a finger on the look pad by `pixels` across, so the view swings round the hero.
void SwingView(GameDriver& driver, float pixels) {
  const IVec2 screen = Camera::ScreenSize();
  Vec2 p{screen.x * 0.62f, screen.y * 0.55f};
  driver.Touch(6, InputEvent::Kind::FingerDown, p);
  driver.Step(1);
  for (int i = 0; i < 10; ++i) {
    p.x += pixels / 10;
    driver.Touch(6, InputEvent::Kind::FingerMove, p);
    driver.Step(1);
  }
  driver.Touch(6, InputEvent::Kind::FingerUp, p);
  driver.Step(1);
}

}  // namespace

bool PlaytestRunner::RunPlayer(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "player_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "tour: %s\n", what);
    ok = false;
  };
  if (StuffManager* stuff = StuffManager::Instance()) {
    const std::pair<int, int> slots[] = {{content::item_ids::kFlight, 0},
                                         {content::item_ids::kSuperKick, 1},
                                         {content::item_ids::kWallClimb, 2},
                                         {content::item_ids::kRope, 3}};
    for (auto [id, slot] : slots)
      if (auto* item = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id))) stuff->EquipAbility(item, slot);
  }
  AnimationController* motor = hero->animController.Get();
  Transform& body = hero->GetTransform();
  const Vec3 start = body.Position();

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

  // A wall: climbed from a jump at it, then off the roof in a glide, the hard landing and the get-up.
  Vec3 wall, normal;
  if (NearestWall(body.Position(), 80, &wall, &normal)) {
    const Vec3 foot(wall.x, start.y, wall.z);
    body.SetPositionAndRotation(foot + normal * 2.5f + Vec3(0, 0.3f, 0), LookRotation(-normal, kVec3Up));
    driver.Wait(1);
    driver.SetKey(Key::W, true);
    Press(driver, Key::Space);
    if (driver.WaitUntil([&] { return motor->CurAnimState() == AnimState::WallClimb; }, 3)) {
      driver.Wait(0.8f);
      SwingView(driver, 220);
      shot("wall_climb");
    } else {
      fail("the hero never clung to the wall");
    }
    driver.SetKey(Key::W, false);
    driver.Wait(0.5f);
    const float roof = RoofOver(wall, normal);
    if (roof > 8) {
      body.SetPositionAndRotation(Vec3(wall.x, roof + 0.3f, wall.z) - normal * 1.5f, LookRotation(normal, kVec3Up));
      driver.Wait(1);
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

  // The rope at the nearest facade, seen while the hero flies to it.
  driver.Wait(1);
  if (NearestWall(body.Position(), 35, &wall, &normal)) {
    body.SetPositionAndRotation(Vec3(wall.x, start.y, wall.z) + normal * 14.0f + Vec3(0, 0.3f, 0),
                                LookRotation(-normal, kVec3Up));
    driver.Wait(1.2f);
    Press(driver, Key::Q);
    driver.Wait(0.55f);
    shot("rope");
    driver.Wait(1.5f);
  }

  // Flight: up and away over the street.
  body.SetPositionAndRotation(start + Vec3(0, 0.3f, 0), body.Rotation());
  driver.Wait(1);
  Press(driver, Key::V);
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::Space, true);
  driver.Wait(1.5f);
  driver.SetKey(Key::Space, false);
  driver.Wait(1);
  SwingView(driver, 160);
  shot("flight");
  driver.SetKey(Key::W, false);
  Press(driver, Key::V);
  driver.WaitUntil([&] { return motor->AnimOnGround && hero->Owner().ActiveInHierarchy(); }, 15);
  driver.Wait(2);

  // Swimming in the sea past the port.
  if (const Landmark* port = SharedCityPlan().FindLandmark("Port1")) {
    for (float off = 8; off < 80; off += 4) {
      const Vec3 p(port->position.x, 5, port->position.y - off);
      RaycastHit hit;
      if (Physics::Raycast(p, kVec3Down, &hit, 20, static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore) &&
          hit.point.y > CityPlan::kSeaLevel - 2.5f)
        continue;
      body.SetPosition(Vec3(p.x, CityPlan::kSeaLevel - 0.6f, p.z - 6));
      driver.WaitUntil([&] { return hero->IsSwiming; }, 3);
      driver.SetKey(Key::W, true);
      driver.Wait(1.2f);
      SwingView(driver, 200);
      shot("swim");
      driver.SetKey(Key::W, false);
      break;
    }
  }
  if (!hero->IsSwiming) fail("the hero never swam");

  // A passer-by hurt by a punch carries his health bar and its percent.
  body.SetPosition(start + Vec3(0, 0.3f, 0));
  driver.Wait(2);
  BaseNPC* nearest = nullptr;
  float best = 40;
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->Owner().ActiveInHierarchy()) continue;
    const float d = Distance(npc->GetTransform().Position(), body.Position());
    if (d < best) best = d, nearest = npc;
  }
  if (nearest) {
    Transform& t = nearest->GetTransform();
    if (auto* entity = nearest->Owner().GetInChildren<HitEntity>()) entity->Health.Change(-entity->Health.Max * 0.62f);
    body.SetPositionAndRotation(t.Position() - t.Forward() * 3.0f + Vec3(0, 0.3f, 0), LookRotation(t.Forward(), kVec3Up));
    driver.Wait(0.4f);
    shot("health_bar");
  } else {
    fail("no passer-by near the start");
  }
  return ok;
}

}  // namespace bay
