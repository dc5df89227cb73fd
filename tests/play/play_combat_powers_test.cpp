// The rope, the heavy guns and the powers in the real gameplay scene, fired by keys only.

#include <gtest/gtest.h>

#include "combat/areas/effect_area.h"
#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/laser_tracer.h"
#include "combat/effects/screen_effects.h"
#include "combat/fx/base_fx.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "content/player/hero_template.h"
#include "content/weapons/arsenal.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "play/combat_fixture.h"
#include "play/vehicle_probe.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/stats/world_stat_bar.h"
#include "population/npc/base_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace play;

// The rope shot at a passer-by: half a second after the shot his body is pulled in towards the hero.
using PlayPlayerRope = PlayCombat;

TEST_F(PlayPlayerRope, ARopeShotAtAPasserByPullsHisBodyInAfterHalfASecond) {
  Boot();
  // The cast gives null if the item is missing or is not a usable ability, so the test stops at
  // the assertion instead of equipping nothing.
  auto* rope = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kRope));
  ASSERT_TRUE(rope);
  StuffManager::Instance()->EquipAbility(rope, 0);  // powers work only from their slots
  HumanoidStatusNPC* found = StandFacingAPasserBy(8);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  // From here on he is reached through this reference and not the raw pointer, since he may be
  // gone by the time the later checks ask after him.
  Ref<HumanoidStatusNPC> victim(found);
  TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets);
  bool aimed = false;
  // He may move between tries, so each one aims afresh at a point 1.2 m above his present position
  // and gives the crosshair half a second to take the target colour. Four tries make two seconds
  // of waiting at most.
  for (int attempt = 0; attempt < 4 && !aimed && victim; ++attempt) {
    play::AimAt(*driver, victim->GetTransform().Position() + Vec3(0, 1.2f, 0));
    aimed = driver->WaitUntil([&] { return targets->CrosshairImage->color == TargetManager::kTargetColor; }, 0.5f);
  }
  ASSERT_TRUE(aimed) << "the crosshair is on him";
  // Taken before the shot, because the loop below finds his ragdoll by this place and not by any
  // link to him.
  const Vec3 stood = victim->GetTransform().Position();
  play::Press(*driver, Key::Q);
  driver->Wait(0.3f);

  EXPECT_TRUE(victim && victim->Owner().ActiveInHierarchy()) << "nothing happens to him before the pull";
  // After the pull his ragdoll flies towards the hero.
  float towards = 0;
  // The pull is looked for frame by frame and the highest speed kept, as it may last only a
  // moment. The loop ends as soon as the mark of 3 is passed.
  for (int frame = 0; frame < 60 && towards < 3; ++frame) {
    driver->Step(1);
    for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>()) {
      // A body counts only while it is active and within 4 m of where he stood, which leaves out
      // ragdolls lying elsewhere in the street.
      if (!body->Owner().ActiveInHierarchy() || Distance(body->GetTransform().Position(), stood) > 4) continue;
      Rigidbody* part = body->Owner().GetInChildren<Rigidbody>();
      if (!part) continue;
      const Vec3 to = Normalize(Hero()->transform.Position() - part->Owner().transform.Position());
      // The dot product keeps only the part of the velocity that points at the hero. A body flying
      // at 5 m/s, 60 degrees off that line, scores 2.5 and is not enough; one flying away scores
      // below zero and leaves the maximum as it was.
      towards = std::max(towards, Dot(part->Velocity(), to));
    }
  }
  EXPECT_GT(towards, 3) << "his body is drawn in";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Rockets: one bursting on the pavement a few metres from a passer-by throws him, and he gets up again; one at a
// parked car lifts and spins it.
TEST_F(PlayCombat, ARocketThrowsAPasserByWhoGetsUpAndAnotherLiftsAndSpinsAParkedCar) {
  BootWith(4, content::item_ids::kLauncher);
  WeaponController& weapons = *Weapons();
  auto* launcher = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(launcher) << "the loadout's launcher is in the heavy slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  // Both halves matter: the wheel's pick takes a while to bring the launcher to hand, and an empty
  // tube cannot fire. The same test tells below when the reload is over.
  auto loaded = [&] { return weapons.CurrentWeapon() == launcher && launcher->AmmoInCartridgeCount() > 0; };
  ASSERT_TRUE(driver->WaitUntil(loaded, 3));
  // The angle between the tube and the view while firing (degrees): shouldered, the tube runs along it.
  float tubeOffView = 0;
  // Fires one rocket at a point and tells whether it left within 3 s, judged by the cartridge
  // count dropping. The view is first turned roughly towards the point, then aimed finely. As a
  // side effect it stores the tube's angle in tubeOffView, so that value belongs to the latest
  // shot.
  auto fire = [&](const Vec3& at) {
    play::TurnViewTowards(*driver, at - Hero()->transform.Position());
    play::AimAt(*driver, at);
    const int before = launcher->AmmoInCartridgeCount();
    driver->SetKey(Key::X, true);
    const bool gone = driver->WaitUntil([&] { return launcher->AmmoInCartridgeCount() < before; }, 3);
    // Fire stays held during these frames, so the angle below is measured in the shooting pose and
    // not while the arms are coming up or going down.
    driver->Step(12);  // the shooting pose settles
    const Vec3 tube = launcher->Owner().transform.Forward();
    const Vec3 view = SceneObject::FindWithTag("MainCamera")->transform.Forward();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. A dot product of 0.966 comes out at about 15 degrees, the limit checked
    // below.
    tubeOffView = std::acos(std::clamp(Dot(tube, view), -1.0f, 1.0f)) * 180 / kPi;
    driver->SetKey(Key::X, false);
    return gone;
  };

  // The passer-by, 16 m off; the rocket bursts on the ground 5 m short of him, clear of the blast's 8 m reach of
  // the hero.
  HumanoidStatusNPC* found = StandFacingAPasserBy(16);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> walker(found);
  const float health = walker->Health.Current;
  const Vec3 him = walker->GetTransform().Position();
  // Aimed at the pavement's own surface there: a point under it would have the shot, which leaves lower than the
  // view, graze the pavement nearer the hero.
  Vec3 burst = him + Normalize(Hero()->transform.Position() - him) * 5.0f;
  // The ray starts 2 m above the point and runs 3 m down, so it finds ground from 2 m above his
  // feet's height to 1 m below it. If it meets none, the point stays at his own height. With him
  // 16 m off, the burst is about 11 m from the hero.
  if (RaycastHit ground; Physics::Raycast(burst + Vec3(0, 2, 0), kVec3Down, &ground, 3, layers::kObstacleMask))
    burst = ground.point + Vec3(0, 0.05f, 0);
  ASSERT_TRUE(fire(burst)) << "the rocket goes";
  EXPECT_LT(tubeOffView, 15) << "the launcher is held level along the view, not upright";
  bool thrown = false;
  for (int frame = 0; frame < 2 * 60 && !thrown; ++frame) {
    driver->Step(1);
    // Any of the three counts as thrown: his object is gone, it is switched off while he is down,
    // or the blast killed him.
    thrown = !walker || !walker->Owner().ActiveInHierarchy() || walker->Dead;
  }
  Picture("rocket_blast");
  ASSERT_TRUE(thrown) << "the blast throws him";
  ASSERT_TRUE(walker);
  // A killed man is a fair outcome of the blast, so getting up and lost health are asked only of
  // one who lived.
  if (!walker->Dead) {
    EXPECT_TRUE(driver->WaitUntil([&] { return walker && walker->Owner().ActiveInHierarchy(); }, 15))
        << "he gets up again";
    EXPECT_LT(walker->Health.Current, health) << "hurt";
  }

  // A parked, empty car in clear view; traffic may take one back into its pool meanwhile, so the shot waits for
  // one still where it was.
  // Fire held on the empty tube starts the reload once the last shot's cooldown is over; let go as it starts, or
  // the reloaded tube would fire.
  driver->SetKey(Key::X, true);
  // The result is not checked here: if the reload never starts, the wait for a loaded tube two
  // lines on fails instead.
  driver->WaitUntil([&] { return launcher->IsRecharging || loaded(); }, launcher->AttackDelay + 1);
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(driver->WaitUntil(loaded, launcher->RechargeDelay + 2)) << "reloaded";
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  DrivableCar* car = nullptr;
  // Looks for a car up to ten times, a second apart, since parked cars come and go with the
  // traffic. The first car with a clear spot to shoot from ends all three loops.
  for (int tries = 0; tries < 10 && !car; ++tries) {
    for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
      const VehicleProbe probe = ProbeVehicle(*c);
      SceneObject& o = c->Owner();
      if (!o.ActiveInHierarchy() || probe.trafficDriven || probe.currentDriver || probe.hasDummyDriver ||
          o.name.find("Police") != std::string::npos || BodySpeed(o) > 0.2f)
        continue;
      const Vec3 aim = o.transform.Position() + Vec3(0, 0.6f, 0);
      // Tries sixteen standing places on a circle of 14 m round the car, 22.5 degrees apart. For k
      // = 4 the angle is 90 degrees, d is (1, 0, 0), and the hero would stand 14 m away on the
      // negative x side, facing the car along d.
      for (int k = 0; k < 16 && !car; ++k) {
        const float a = static_cast<float>(k) / 16 * 2 * kPi;
        const Vec3 d(std::sin(a), 0, std::cos(a)), at = aim - d * 14.0f;
        // The checked line begins 3 m out from the car and ends 4 m behind the hero's place, a
        // metre higher, so both the rocket's way and the space at his back are free of obstacles.
        if (Physics::Linecast(aim - d * 3.0f, at + Vec3(0, 1, 0) - d * 4.0f, nullptr, blockers)) continue;
        RaycastHit ground;
        // The ray covers heights from 3.6 m above the car's origin to 1.4 m below it. A place with
        // no ground in that span is passed over, as the hero would have nothing to stand on.
        if (!Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, &ground, 5, blockers)) continue;
        PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
        driver->Step(3);
        car = c;
      }
      if (car) break;
    }
    if (!car) driver->Wait(1);
  }
  ASSERT_TRUE(car) << "a parked car in the open";
  Rigidbody* body = car->MainRigidbody();
  ASSERT_TRUE(body);
  // The resting height has to be read before the shot, because the lift is measured from it.
  const float groundY = body->Owner().transform.Position().y;
  ASSERT_TRUE(fire(car->Owner().transform.Position() + Vec3(0, 1.0f, 0)));
  float lift = 0, spin = 0;
  // Runs the full two seconds without stopping early: the car rises and falls again, so only the
  // peaks tell, and the highest spin is also held against the body's own limit.
  for (int frame = 0; frame < 2 * 60; ++frame) {
    driver->Step(1);
    lift = std::max(lift, body->Owner().transform.Position().y - groundY);
    spin = std::max(spin, Length(body->AngularVelocity()));
    if (frame == 20) Picture("rocket_car");
  }
  EXPECT_GT(lift, 0.3f) << "the blast lifts the car";
  EXPECT_GT(spin, 1.0f) << "and spins it";
  EXPECT_LE(spin, body->MaxAngularVelocity() + 0.01f) << "no faster than bodies may turn";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// One shell is fired and its cloud followed from burst to end. On the way the health of everyone
// it has touched is logged, and the gaps between the drops are compared with the cloud's own
// period afterwards.
TEST_F(PlayCombat, AGasShellLeavesACloudThatHurtsOnceASecondAndThenClears) {
  BootWith(4, content::item_ids::kGasLauncher);
  WeaponController& weapons = *Weapons();
  auto* launcher = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(launcher) << "the loadout's gas launcher is in the heavy slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == launcher; }, 1));
  driver->Step(10);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found);
  TurnViewTowards(*driver, found->GetTransform().Position() - Hero()->transform.Position());

  const int loaded = launcher->AmmoInCartridgeCount();
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return launcher->AmmoInCartridgeCount() < loaded; }, 3)) << "one shell goes";
  // Let go as soon as the first shell has left, so that no second shell opens another cloud and
  // confuses the search and the timing.
  driver->SetKey(Key::X, false);
  DamageOverTimeArea* cloud = nullptr;
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        for (DamageOverTimeArea* a : SceneObject::FindAllOfType<DamageOverTimeArea>())
          if (a->Owner().ActiveInHierarchy() && a->IsActive()) cloud = a;
        return cloud != nullptr;
      },
      4))
      << "the shell bursts into a cloud";
  // The cloud's age is counted from the moment it was found, which is at most a frame or so after
  // it opened; the checks on its size and lifetime allow for that.
  const float opened = Time::Now();
  SphereCollider* sphere = cloud->Owner().Get<SphereCollider>();
  ASSERT_TRUE(sphere);
  EXPECT_NEAR(sphere->Radius(), cloud->MinRadius, cloud->GrowPerSecond * 0.1f) << "a fresh cloud starts small";
  // Struck by the shell, the passer-by runs from the cloud; the hero walks into it himself.
  const Vec3 centre = cloud->GetTransform().Position();
  SceneObject& heroObject = *Hero();
  driver->Wait(0.4f);
  {
    std::vector<ParticleSystem*> fumes;
    cloud->Owner().GetAllInChildren(fumes, true);
    int shown = 0;
    for (ParticleSystem* p : fumes) shown += p->ParticleCount();
    EXPECT_GT(shown, 0) << "the cloud's fumes show from the burst on";
  }
  Picture("gas_cloud");

  // Everyone it holds loses health in steps a second apart.
  struct Track {
    Ref<HitEntity> who;
    float health;
    std::vector<float> hurtAt;
  };
  std::vector<Track> inside;
  int frame = 0;
  // The second condition is a way out: a cloud that never ends stops the loop 2 s after its due
  // time and then fails the check below, instead of hanging the test.
  while (cloud->IsActive() && Time::Now() - opened < cloud->EffectDuration + 2) {
    // People are added as the cloud first reaches them, with the health they have at that moment,
    // and stay on the list after they leave it. The search by pointer keeps anyone from being
    // listed twice.
    for (const Ref<HitEntity>& e : cloud->affectedHitEntities) {
      if (!e || e->Dead) continue;
      bool known = false;
      for (Track& t : inside) known = known || t.who.Get() == e.Get();
      if (!known) inside.push_back({e, e->Health.Current, {}});
    }
    // This is also what moves the game on: the stop condition is never true, so the walk ends on
    // its time limit of one frame. Without it the clock would stand still and the loop would not
    // end.
    play::WalkTo(*driver, heroObject, [&] { return centre; }, [] { return false; }, 1.0f / 60, 0.5f);
    if (++frame == 90) Picture("gas_cloud_grown");
    // The stored health follows each drop down, so one loss is logged once, in the frame it is
    // seen.
    for (Track& t : inside)
      if (t.who && t.who->Health.Current < t.health) {
        t.hurtAt.push_back(Time::Now());
        t.health = t.who->Health.Current;
      }
  }
  EXPECT_FALSE(cloud->IsActive()) << "the cloud ends";
  // It swelled to its full size and no further, and its fumes with it.
  EXPECT_NEAR(sphere->Radius(), cloud->MaxRadius, cloud->GrowPerSecond * Time::FixedDelta() + 1e-3f);
  const SceneObject* fumes = cloud->Owner().FindChild("Fumes");
  ASSERT_TRUE(fumes);
  EXPECT_NEAR(fumes->transform.LocalScale().x, cloud->MaxRadius, 0.1f);
  EXPECT_NEAR(Time::Now() - opened, cloud->EffectDuration, 0.5f);
  int hurt = 0;
  // Only neighbouring drops are compared. Drops at 3.0, 4.0 and 5.05 s give gaps of 1.0 and 1.05,
  // both within 0.1 of a one-second period. Someone hurt once has no gap, so he does not count
  // towards the total.
  for (const Track& t : inside) {
    if (t.hurtAt.size() >= 2) ++hurt;
    for (size_t i = 1; i < t.hurtAt.size(); ++i)
      EXPECT_NEAR(t.hurtAt[i] - t.hurtAt[i - 1], cloud->TicPeriod, 0.1f) << "once a second";
  }
  EXPECT_GE(hurt, 1) << "somebody breathed it for more than a second; in it: " << inside.size();
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Two guns from one loadout: first the laser, whose shots are paid for in stamina and shown as a
// count on the HUD, then the minigun, which must turn before it fires.
TEST_F(PlayCombat, TheLaserDrawsAJaggedBeamOnStaminaAndTheMinigunFiresOnceSpunUp) {
  BootWithLoadout({{2, content::item_ids::kLaserGun}, {4, content::item_ids::kMinigun}});
  WeaponController& weapons = *Weapons();
  auto* laser = dynamic_cast<EnergyAmmoRangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  auto* minigun = dynamic_cast<MinigunRangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(laser && minigun) << "both guns of the loadout are in their slots";
  Player* hero = Hero()->Get<Player>();
  ASSERT_TRUE(hero);

  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == laser; }, 1));
  driver->Step(5);
  const float stamina = hero->Stamina.Current;
  // With less than two shots' worth of stamina the gun might fall silent before the beam and the
  // spending could be seen.
  ASSERT_GE(stamina, laser->EnergyPerShot * 2);
  EXPECT_EQ(weapons.AmmoText ? weapons.AmmoText->text : "", std::to_string(laser->AmmoInCartridgeCount()))
      << "the HUD counts shots the stamina pays for";
  auto* tracer = laser->Get<LaserTracer>();
  ASSERT_TRUE(tracer);
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return tracer->CurrentLaser() && tracer->CurrentLaser()->positions.size() >= 2; }, 3))
      << "a shot lays the beam";
  driver->SetKey(Key::X, false);
  // Held by reference, so the later check for an empty beam looks at this same line and not at a
  // copy taken while it was lit.
  const LineRenderer& beam = *tracer->CurrentLaser();
  const Vec3 muzzle = laser->MuzzleTransform()->Position();
  EXPECT_LT(Length(beam.positions.front() - muzzle), 0.5f) << "the beam starts at the muzzle";
  if (beam.positions.size() > 2) {
    // Between its ends the beam zigzags off the straight line of the shot.
    Vec3 a = beam.positions.front(), b = beam.positions.back(), p = beam.positions[1];
    Vec3 along = Normalize(b - a);
    // Taking away the part that runs along the shot leaves the bend's distance from the straight
    // line. With a at the origin, b at (10, 0, 0) and p at (3, 0.2, 0), the remainder is (0, 0.2,
    // 0), which is 0.2 long.
    EXPECT_GT(Length((p - a) - along * Dot(p - a, along)), 0.001f);
  }
  // An upper bound only: further shots before the key came up lower the stamina more and still
  // pass, and the half point leaves room for what has refilled since.
  EXPECT_LE(hero->Stamina.Current, stamina - laser->EnergyPerShot + 0.5f) << "each shot spends stamina";
  Picture("laser_beam");
  driver->Wait(0.8f);
  EXPECT_TRUE(beam.positions.empty()) << "the beam is gone half a second after the last shot";
  // The count follows the stamina as it refills, with no shot fired to refresh it.
  const int afterFiring = laser->AmmoInCartridgeCount();
  ASSERT_TRUE(driver->WaitUntil([&] { return laser->AmmoInCartridgeCount() > afterFiring; }, 6)) << "stamina refills";
  EXPECT_EQ(weapons.AmmoText ? weapons.AmmoText->text : "", std::to_string(laser->AmmoInCartridgeCount()))
      << "the HUD counts the shots the refilled stamina pays for";

  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == minigun; }, 1));
  driver->Step(5);
  const int rounds = minigun->AmmoInCartridgeCount();
  ASSERT_GT(rounds, 0);
  driver->SetKey(Key::X, true);
  driver->Wait(0.4f);
  EXPECT_EQ(minigun->AmmoInCartridgeCount(), rounds) << "no round leaves while the barrels spin up";
  EXPECT_GT(minigun->CurrentRotateSpeed(), 0) << "the barrels are turning";
  // Asks for at least four rounds gone, 100 down to 96 for example, so a single shot does not pass
  // for a stream.
  ASSERT_TRUE(driver->WaitUntil([&] { return minigun->AmmoInCartridgeCount() < rounds - 3; }, 3))
      << "once spun up it fires a stream";
  Picture("minigun_firing");
  driver->SetKey(Key::X, false);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The fire eyes: picked on the wheel, fire spends stamina and lays one beam from each of the hero's eyes to where the
// shot landed; both are gone a moment after the last shot.
TEST_F(PlayCombat, TheFireEyesLayABeamFromEachEyeOfTheHero) {
  BootWithLoadout({{4, content::item_ids::kFireEyes}});
  WeaponController& weapons = *Weapons();
  auto* eyes = dynamic_cast<FireEyes*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(eyes) << "the fire eyes fill the heavy slot";
  auto* tracer = eyes->Get<FireEyesTracer>();
  ASSERT_TRUE(tracer && eyes->SecondMuzzle);
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == eyes; }, 1));
  driver->Step(5);
  Player* hero = Hero()->Get<Player>();
  const float stamina = hero->Stamina.Current;
  driver->SetKey(Key::X, true);
  // A line needs two points to be drawn. The null test comes first because there may be no beam
  // yet before the first shot.
  auto laid = [](const LineRenderer* line) { return line && line->positions.size() >= 2; };
  ASSERT_TRUE(driver->WaitUntil([&] { return laid(tracer->CurrentLaser()) && laid(tracer->SecondLaser()); }, 3))
      << "a shot lays both beams";
  driver->SetKey(Key::X, false);
  EXPECT_LE(hero->Stamina.Current, stamina - eyes->EnergyCost + 0.5f) << "each shot spends stamina";
  const Transform* head = FindBone(Hero()->transform, "head");
  ASSERT_TRUE(head);
  // The starting points are copied out while both beams are lit, since the lines lose their points
  // once they fade.
  const Vec3 right = tracer->CurrentLaser()->positions.front(), left = tracer->SecondLaser()->positions.front();
  EXPECT_LT(Length(right - head->Position()), 0.25f) << "the first beam leaves the head";
  EXPECT_LT(Length(left - head->Position()), 0.25f) << "so does the second";
  // Accepts from 5.2 to 9.2 cm between the two starts, so two beams leaving the same point fail
  // even though each is near enough to the head.
  EXPECT_NEAR(Length(right - left), 0.072f, 0.02f) << "one from each eye";
  EXPECT_GT(Length(tracer->CurrentLaser()->positions.back() - right), 1) << "and they reach out into the street";
  Picture("fire_eyes");
  driver->Wait(0.5f);
  EXPECT_TRUE(tracer->CurrentLaser()->positions.empty() && tracer->SecondLaser()->positions.empty())
      << "the beams fade soon after the last shot";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
