// Where the guns of the tank and the helicopter put their rounds: a board set up at a range, the crosshair laid on
// it by the look pad as a player does, one shot, and how far from the crosshair the round struck.

#include <gtest/gtest.h>

#include <functional>

#include "combat/projectiles/projectile.h"
#include "content/layers.h"
#include "play/vehicles_fixture.h"
#include "platform/physics/collider.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/tank/tank_controller.h"

namespace bay {
namespace {

using play::Shows;

/// A square target board of the test, 8 m a side.
struct Board {
  SceneObject* object = nullptr;
  Vec3 centre{0};
  Vec3 normal{0};  ///< Towards the shooter.
};

/// A board facing `from`, standing `range` metres away along `along` at the height of `from`.
Board SetUpBoard(const Vec3& from, const Vec3& along, float range) {
  Board b;
  b.centre = from + along * range;
  b.normal = -along;
  SceneObject& o = SceneObject::Create("AimBoard");
  o.layer = layers::kSimpleStaticObject;
  o.transform.SetPositionAndRotation(b.centre, LookRotation(along, kVec3Up));
  o.Add<BoxCollider>(Vec3(8, 8, 0.5f));
  b.object = &o;
  return b;
}

/// The level heading, within 150 degrees of `ahead`, nearest to it along which nothing stands within `reach`
/// rising at the boards' slope from `from`; zero when there is none.
Vec3 OpenLine(const Vec3& from, const Vec3& ahead, float reach) {
  for (int i = 0; i <= 30; ++i) {
    const float degrees = float((i + 1) / 2 * 10 * (i % 2 ? 1 : -1));
    const Vec3 along = QuatFromEuler(Vec3(0, degrees, 0)) * ahead;
    if (!Physics::Raycast(from + Vec3(0, 1, 0), Normalize(along + Vec3(0, 0.06f, 0)), nullptr, reach,
                          int32_t(layers::kShotMask), TriggerQuery::Ignore))
      return along;
  }
  return Vec3(0);
}

/// The first point past `vehicle` that the middle of the view lies on.
Vec3 CrosshairOn(const SceneObject& vehicle) {
  Ray ray = TargetManager::Instance()->GetCameraScreenPointToRay();
  for (const RaycastHit& hit : Physics::RaycastAll(ray.origin, ray.direction, 1000, int32_t(layers::kShotMask)))
    if (!hit.isTrigger && hit.object && !hit.object->transform.IsChildOf(vehicle.transform)) return hit.point;
  return ray.origin + ray.direction * 1000.0f;
}

/// Follows the one round now in flight until it is gone: where its path crossed the board's face, else where it
/// burst; 100 m off the board when none flew.
Vec3 WhereTheRoundStruck(GameDriver& driver, const Board& board) {
  auto flying = [] {
    for (Projectile* p : SceneObject::FindAllOfType<Projectile>())
      if (p->Owner().ActiveInHierarchy()) return p;
    return static_cast<Projectile*>(nullptr);
  };
  const Vec3 face = board.centre + board.normal * 0.25f;
  Vec3 last{0};
  bool seen = false;
  for (int i = 0; i < 400; ++i) {
    Projectile* p = flying();
    if (!p && seen) break;
    if (p) {
      const Vec3 now = p->GetTransform().Position();
      if (seen) {
        const float a = Dot(last - face, board.normal), b = Dot(now - face, board.normal);
        if (a >= 0 && b < 0) return Lerp(last, now, a / (a - b));
      }
      last = now;
      seen = true;
    }
    driver.Step(1);
  }
  // Gone short of the face: it burst on it, or on something before it.
  return seen ? last : board.centre + Vec3(100, 0, 0);
}

/// Boards at 100, 50 and 20 m along the open line nearest the nose of `vehicle` from `from`, each raised by 6 % of its
/// range; the far ones first, so that what a blast throws about lies beyond the next line of fire. `shoot` lays the
/// crosshair on the board, fires and checks where the rounds went.
void AtEachRange(const SceneObject& vehicle, const Vec3& from, const std::function<void(const Board&, float)>& shoot) {
  const Vec3 nose = Normalize(Vec3(vehicle.transform.Forward().x, 0, vehicle.transform.Forward().z));
  const Vec3 along = OpenLine(from, nose, 110);
  ASSERT_NE(Length(along), 0) << "a line of fire clear for 110 m";
  for (float range : {100.0f, 50.0f, 20.0f}) {
    SCOPED_TRACE(testing::Message() << range << " m");
    Board board = SetUpBoard(from + Vec3(0, 0.06f * range, 0), along, range);
    shoot(board, range);
    SceneObject::Destroy(*board.object);
  }
}

/// Lays the middle of the view on the board's centre and holds it there while the guns come round; the view is left
/// within its grace before it swings back on its own.
Vec3 LayOn(GameDriver& driver, const SceneObject& vehicle, const Board& board, float settle) {
  play::AimAt(driver, [&] { return board.centre; });
  driver.Wait(settle);
  play::AimAt(driver, [&] { return board.centre; });
  driver.Wait(0.6f);
  return CrosshairOn(vehicle);
}

}  // namespace

// The cannon lays on the crosshair: at 100, 50 and 20 m the shell strikes within a metre of where the crosshair lay
// when it was fired. The shot rocks the tank on its tracks but does not shove it back.
TEST_F(PlayVehicles, TheTankShellStrikesWhereTheCrosshairLies) {
  SceneObject* tank = BoardTheTank();
  ASSERT_NE(tank, nullptr);
  Transform& t = tank->transform;
  driver.Wait(1);
  auto* drivable = tank->Get<DrivableTank>();
  ASSERT_TRUE(drivable && drivable->MainGunOut);
  const Vec3 muzzle = drivable->MainGunOut->transform.Position();
  AtEachRange(*tank, Vec3(t.Position().x, muzzle.y, t.Position().z), [&](const Board& board, float range) {
    const Vec3 aimed = LayOn(driver, *tank, board, 3);  // the turret turns slowly
    ASSERT_LT(Distance(board.centre, aimed), 5) << "the crosshair lies on the board";
    const Vec3 stood = t.Position();
    Press(Key::X);
    if (range == 50) {
      driver.Step(8);
      Shot(driver, "tank_shell");
    }
    const Vec3 struck = WhereTheRoundStruck(driver, board);
    EXPECT_LT(Distance(struck, aimed), 1.0f);
    driver.Wait(2.5f);  // reloaded
    EXPECT_LT(Distance(t.Position(), stood), 0.5f) << "the tank stands its ground";
  });
}

// The rockets and the minigun lay on the crosshair while the helicopter hovers: each rocket strikes within a metre
// of it, and a burst of the minigun puts its rounds inside the gun's scatter around it.
TEST_F(PlayVehicles, TheHelicopterGunsStrikeWhereTheCrosshairLies) {
  SceneObject* heli = KindAtSpot("HelicopterSpot", VehicleType::Copter);
  ASSERT_NE(heli, nullptr);
  Transform& h = heli->transform;
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  auto* pilot = dynamic_cast<HelicopterController*>(heli->Get<DrivableVehicle>()->controller.Get());
  ASSERT_NE(pilot, nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return pilot->avaibleToFly; }, 12)) << "the rotor is up";
  Hold(Key::Space, 1.5f);
  driver.Wait(5);  // climbed on and came to a hover
  auto* guns = heli->GetInChildren<HelicopterGunController>();
  ASSERT_TRUE(guns && guns->minigunInstance);
  RangedWeapon& minigun = *guns->minigunInstance;
  AtEachRange(*heli, h.Position() - Vec3(0, 3, 0), [&](const Board& board, float range) {
    Vec3 aimed = LayOn(driver, *heli, board, 1.5f);
    ASSERT_LT(Distance(board.centre, aimed), 5) << "the crosshair lies on the board";
    Press(Key::Z);
    EXPECT_LT(Distance(WhereTheRoundStruck(driver, board), aimed), 1.0f) << "the rocket";
    // The burst follows the crosshair round by round: each lands within two scatter cones (the aim's and the gun's
    // own) of where the crosshair lay as it was fired.
    const float cone = 2 * std::tan(glm::radians(minigun.ScatterAngle)) * range + 0.3f;
    play::AimAt(driver, [&] { return board.centre; });
    int rounds = 0, onTheMark = 0;
    Vec3 last = minigun.LastHitPosition;
    driver.SetKey(Key::X, true);
    for (int step = 0; step < 30; ++step) {
      aimed = CrosshairOn(*heli);
      driver.Step(1);
      if (minigun.LastHitPosition == last) continue;
      last = minigun.LastHitPosition;
      ++rounds;
      if (Distance(last, aimed) < cone) ++onTheMark;
      if (rounds == 3 && range == 50) Shot(driver, "heli_minigun");
    }
    driver.SetKey(Key::X, false);
    EXPECT_GE(rounds, 5) << "the minigun fires";
    EXPECT_EQ(onTheMark, rounds) << "on the crosshair";
  });
}

}  // namespace bay
