// The walking machines in the real gameplay scene, by keys only: the bigfoot and the spider, the robot that folds
// into a car and back, and a mech walked into deep water.

#include <gtest/gtest.h>

#include "content/city/city_plan.h"
#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "play/vehicles_fixture.h"
#include "population/traffic_probe.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/mech/mech_gun_controller.h"

namespace bay {
namespace {

using play::Shows;

/// The mech of that name standing in the city, or nullptr.
SceneObject* MechNamed(std::string_view name) {
  for (DrivableMech* m : SceneObject::FindAllOfType<DrivableMech>())
    if (m->carName == name && m->Owner().ActiveInHierarchy()) return &m->Owner();
  return nullptr;
}

/// Puts the hero on the mech yard beside the spot of that mech and waits for it to come out with its
/// sector.
SceneObject* MechOnTheYard(GameDriver& driver, Player& hero, const std::string& name) {
  SceneObject* spot = SceneObject::Find(name + "Spot", true);
  if (!spot) return nullptr;
  hero.GetTransform().SetPosition(spot->transform.Position() + Vec3(-9, 0.3f, 0));
  driver.WaitUntil([&] { return MechNamed(name) != nullptr; }, 5);
  return MechNamed(name);
}

/// Flat heading of a mech, which faces its -z.
Vec3 MechFacing(const Transform& m) { return Normalize(Vec3(-m.Forward().x, 0, -m.Forward().z)); }

/// The spider on the yard, with the hero landed beside its flank and its get-in offered; nullptr where that does
/// not come.
SceneObject* BesideTheSpider(GameDriver& driver, Player& hero) {
  SceneObject* spider = MechOnTheYard(driver, hero, "MechSpider");
  if (!spider) return nullptr;
  const Transform& m = spider->transform;
  hero.GetTransform().SetPosition(m.Position() - MechFacing(m) * 3.5f + m.Right() * 2.6f - Vec3(0, 0.7f, 0));
  if (!driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == spider; }, 3)) return nullptr;
  driver.Wait(0.6f);  // landed
  return spider;
}

bool LaserBeamShows() {
  for (LaserTracer* t : SceneObject::FindAllOfType<LaserTracer>())
    if (LineRenderer* l = t->CurrentLaser(); l && !l->positions.empty()) return true;
  return false;
}

bool MissileFlies() {
  for (HomingProjectile* p : SceneObject::FindAllOfType<HomingProjectile>())
    if (p->Owner().ActiveInHierarchy() && (p->homingToFirstPos || p->homingToTarget)) return true;
  return false;
}

// The Bigfoot in the park: board it, walk on, make a quarter turn by its button, fire the lasers and a missile
// while it stands, and climb down again. Mechs face their -z.
TEST_F(PlayVehicles, WalksTheBigfootTurnsItAQuarterAndFiresBothWeapons) {
  SceneObject* mech = MechOnTheYard(driver, *hero, "MechBigfoot");
  ASSERT_NE(mech, nullptr) << "a Bigfoot stands on the yard";
  Transform& m = mech->transform;
  auto facing = [&] { return Normalize(Vec3(-m.Forward().x, 0, -m.Forward().z)); };
  // Behind it, so the view looks the way it faces.
  hero->GetTransform().SetPosition(m.Position() - facing() * 3.2f + m.Right() * 2.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == mech; }, 3))
      << "the get-in button offers the Bigfoot";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  EXPECT_EQ(Panel(), ControlsType::Mech);
  EXPECT_TRUE(Shows("TurnRight")) << "the Bigfoot offers its quarter turns";
  float crouched = FindBone(m, "Root")->Position().y - m.Position().y;
  driver.Wait(2);
  EXPECT_GT(FindBone(m, "Root")->Position().y - m.Position().y, crouched + 0.3f) << "stood up";
  Shot(driver, "mech_boarded");

  Vec3 start = m.Position();
  Vec3 ahead = facing();
  Hold(Key::W, 3);
  Shot(driver, "mech_walk");
  EXPECT_GT(Dot(m.Position() - start, ahead), 2.5f) << "walks the way it faces";
  EXPECT_GT(Dot(facing(), ahead), 0.99f) << "straight on";
  EXPECT_GT(m.Up().y, 0.98f) << "upright";
  driver.Wait(0.8f);

  const float mechHealth = HealthFraction(*mech), pilotHealth = hero->Health.Current;
  driver.SetKey(Key::X, true);
  EXPECT_TRUE(driver.WaitUntil(LaserBeamShows, 2)) << "the lasers fire";
  Shot(driver, "mech_lasers");
  driver.SetKey(Key::X, false);
  driver.Wait(0.5f);
  driver.SetKey(Key::Z, true);
  EXPECT_TRUE(driver.WaitUntil(MissileFlies, 2)) << "a missile leaves the pod";
  driver.SetKey(Key::Z, false);
  driver.Wait(0.3f);
  Shot(driver, "mech_missile");
  // Fired with the view looking past the mech's back, it flies off ahead rather than into the mech itself.
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    for (HomingProjectile* p : SceneObject::FindAllOfType<HomingProjectile>())
      if (p->Owner().ActiveInHierarchy()) farthest = std::max(farthest, Distance(p->GetTransform().Position(), m.Position()));
    driver.Step();
  }
  EXPECT_GT(farthest, 15) << "the missile flies away from the mech";
  EXPECT_FLOAT_EQ(HealthFraction(*mech), mechHealth) << "its own lasers and missile do not hurt the mech";
  EXPECT_FLOAT_EQ(hero->Health.Current, pilotHealth) << "nor its pilot";

  ahead = facing();
  Hold(Key::E, 0.3f);
  driver.Wait(2);
  EXPECT_NEAR(Dot(Cross(ahead, facing()), Vec3(0, 1, 0)), 1, 0.15f) << "a quarter turn to the right";
  Shot(driver, "mech_turned");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "climbed down";
  EXPECT_GT(Distance(hero->GetTransform().Position(), m.Position()), 1.5f) << "beside it, not inside";
  driver.Wait(3);
  EXPECT_LT(FindBone(m, "Root")->Position().y - m.Position().y, crouched + 0.1f) << "the empty mech crouches";
}

Transformer* RobotOutOfItsCar() {
  for (Transformer* t : SceneObject::FindAllOfType<Transformer>())
    if (t->Owner().ActiveInHierarchy() && !t->isPlayer) return t;
  return nullptr;
}

SceneObject* RobotCarOnTheRoad() {
  for (CarTransformer* c : SceneObject::FindAllOfType<CarTransformer>())
    if (c->Owner().ActiveInHierarchy()) return &c->Owner();
  return nullptr;
}

// On the mech yard the robot cars come at once: one hunts the hero down, stops beside him and stands up out of
// its car as a robot that fights him. Calm again, it walks off the road rather than stand in a lane for good.
TEST_F(PlayVehicles, ARobotCarHuntsTheHeroOnTheMechYardAndStandsUpToFightAndCalmWalksOffTheRoad) {
  SceneObject* yard = SceneObject::Find("RobotFastSpawnArea", true);
  ASSERT_NE(yard, nullptr);
  // On the street beside the yard, where a car can come.
  // At the crossing nearest the yard, where a car can come.
  Vec3 centre = yard->transform.Position(), street = centre;
  float nearest = 1e9f;
  for (const auto& node : SharedCityPlan().nodes) {
    float d = glm::length(node.position - Vec2(centre.x, centre.z));
    if (d < nearest) {
      nearest = d;
      street = Vec3(node.position.x, CityPlan::kGroundHeight, node.position.y);
    }
  }
  hero->GetTransform().SetPosition(street + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return RobotCarOnTheRoad() != nullptr; }, 30)) << "a robot car comes";
  SceneObject* robotCar = RobotCarOnTheRoad();
  EXPECT_FALSE(robotCar->Get<DrivableVehicle>()->DummyDriver) << "nobody at its wheel";
  EXPECT_EQ(robotCar->Get<DrivableVehicle>()->GetVehicleStatus()->faction, Faction::Transformer);
  ASSERT_TRUE(driver.WaitUntil([] { return RobotOutOfItsCar() != nullptr; }, 90)) << "it catches up and transforms";
  Transformer* robot = RobotOutOfItsCar();
  EXPECT_TRUE(robot->transformating);
  EXPECT_LT(Distance(robot->GetTransform().Position(), hero->GetTransform().Position()), 30) << "near the hero";
  bay::WalkTo(
      driver, hero->Owner(), [&] { return robot->GetTransform().Position(); },
      [&] { return Distance(robot->GetTransform().Position(), hero->GetTransform().Position()) < 9; }, 1.8f);
  Shot(driver, "robot_transforming");
  ASSERT_TRUE(driver.WaitUntil([&] { return !robot->transformating; }, 3)) << "the fold plays out";
  EXPECT_EQ(robot->currentForm, TransformerForm::Robot);
  EXPECT_TRUE(robot->robotModel->ActiveSelf()) << "the robot stands";
  EXPECT_FALSE(robot->transformationModel->ActiveSelf());
  BaseNPC* npc = robot->Owner().Get<BaseNPC>();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->CurrentControllerType(), NPCControllerType::Smart) << "and fights";
  bay::WalkTo(
      driver, hero->Owner(), [&] { return robot->GetTransform().Position(); },
      [&] { return Distance(robot->GetTransform().Position(), hero->GetTransform().Position()) < 11; }, 4);
  Shot(driver, "robot_fights");

  // Its search for a lost target ends as every fighter's does: back to its quiet brain, wherever it stands. The
  // hero has stepped off the road, out of its way: standing in the lane it walks along, he would turn it back.
  driver.SetKey(Key::W, false);
  {
    const Vec3 at = hero->GetTransform().Position();
    Vec3 aside = at;
    for (float step = 1; step < 20 && aside == at; ++step)
      for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
        if (aside == at && play::BeyondTheRoad(at + d * step) > 1.5f) aside = at + d * step;
    bay::WalkTo(
        driver, hero->Owner(), [&] { return aside; },
        [&] { return play::BeyondTheRoad(hero->GetTransform().Position()) > 1; }, 6);
  }
  const Vec3 calmAt = robot->GetTransform().Position();
  npc->ChangeController(npc->QuietControllerType);
  EXPECT_TRUE(driver.WaitUntil([&] { return play::BeyondTheRoad(robot->GetTransform().Position()) > 0.5f; }, 30))
      << "it stands " << Distance(robot->GetTransform().Position(), calmAt) << " m from where it calmed, at ("
      << robot->GetTransform().Position().x << ", " << robot->GetTransform().Position().z << "), still on the road";
}

// The spider: it walks on, stays flat on the ground, and its turret turns with the view while the hull keeps its
// heading.
TEST_F(PlayVehicles, TheSpiderWalksFlatAndTurnsItsTurretWithTheView) {
  SceneObject* spider = BesideTheSpider(driver, *hero);
  ASSERT_NE(spider, nullptr) << "the get-in button offers the spider";
  Transform& m = spider->transform;
  auto facing = [&] { return MechFacing(m); };
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  EXPECT_FALSE(Shows("TurnRight")) << "no quarter turns on a spider";
  driver.Wait(2);
  Vec3 start = m.Position();
  Vec3 ahead = facing();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Dot(m.Position() - start, ahead), 3) << "walks the way it faces";
  EXPECT_GT(m.Up().y, 0.97f) << "flat on the ground";
  Shot(driver, "spider_walk");

  // A finger on the look pad swings the view a quarter round; the turret follows, the hull does not.
  Vec3 heading = facing();
  play::DragOnTheLookPad(driver, {900, 420}, {-260, 0}, 10);
  driver.Wait(0.5f);
  Transform& turret = *m.FindDeep("Turret");
  Vec3 view = CameraManager::Instance()->Camera().transform.Forward();
  view = Normalize(Vec3(view.x, 0, view.z));
  Vec3 guns = Normalize(Vec3(-turret.Forward().x, 0, -turret.Forward().z));
  EXPECT_LT(Dot(view, heading), 0.9f) << "the view turned";
  EXPECT_GT(Dot(guns, view), 0.97f) << "the guns look where the view looks";
  EXPECT_GT(Dot(facing(), heading), 0.98f) << "the hull keeps its heading";
  Shot(driver, "spider_turret");
}

// Boarding the spider with the view turned a quarter off its line: once the hand is off the view, it swings round
// onto the spider's line, gathering speed from rest, where it leapt the first frames by a fifth of a turn each.
TEST_F(PlayVehicles, BoardingTheSpiderAcrossTheViewSwingsItRoundSmoothly) {
  constexpr float kFastestTurn = 8;  // degrees a frame the swing may turn at its fastest
  constexpr float kJerk = 1;         // degrees by which one frame's turn may outdo the last
  SceneObject* spider = BesideTheSpider(driver, *hero);
  ASSERT_NE(spider, nullptr) << "the get-in button offers the spider";
  Transform& m = spider->transform;
  auto facing = [&] { return MechFacing(m); };
  play::DragOnTheLookPad(driver, {900, 420}, {-260, 0}, 10);
  ASSERT_LT(std::fabs(Dot(ViewForward(), facing())), 0.3f) << "the view a quarter off its line";
  Press(Key::F);
  const Transform& eye = CameraManager::Instance()->Camera().transform;
  Vec3 last = eye.Forward();
  float fastest = 0, jerk = 0, lastTurn = 0, turned = 0;
  for (int f = 0; f < 180; ++f) {
    driver.Step();
    const float turn = Angle(last, eye.Forward());
    turned += turn;
    fastest = std::max(fastest, turn);
    jerk = std::max(jerk, turn - lastTurn);
    last = eye.Forward();
    lastTurn = turn;
  }
  ASSERT_TRUE(interactions->inVehicle) << "boarded";
  EXPECT_GT(std::fabs(Dot(ViewForward(), facing())), 0.98f) << "the view swung round onto its line";
  EXPECT_GT(turned, 70) << "degrees of swing";
  EXPECT_LT(fastest, kFastestTurn) << "degrees in a frame";
  EXPECT_LT(jerk, kJerk) << "degrees more in a frame than in the last";
}

// In the robot suit the hero is the robot: TRANSFORM folds him into a car he drives off in, and again stands him up,
// with the damage the car took.
TEST_F(PlayVehicles, TheRobotSuitFoldsTheHeroIntoACarAndBackKeepingTheDamage) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr) << "the hero is the robot now";
  EXPECT_TRUE(Shows("Action")) << "with its TRANSFORM button";
  ASSERT_NE(CameraCollision::Instance(), nullptr);
  EXPECT_EQ(CameraCollision::Instance()->GetConfig()->GetCurrentMode(), "Transformer") << "and its camera collision";
  Shot(driver, "robot_suit");

  const float start = float(Time::Now());
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 6)) << "folded into a car";
  EXPECT_NEAR(float(Time::Now()) - start, transformer->timeToTPose + transformer->timeToTransformation, 0.3f);
  EXPECT_EQ(Panel(), ControlsType::Car);
  EXPECT_TRUE(Shows("Action")) << "TRANSFORM is there in car form too";
  ASSERT_NE(RadioManager::Instance(), nullptr);
  EXPECT_TRUE(RadioManager::Instance()->IsPlaying()) << "the car form plays the radio";
  SceneObject* carForm = transformer->car.Get();
  ASSERT_NE(carForm, nullptr);
  Shot(driver, "robot_car");
  Vec3 from = carForm->transform.Position();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Distance(carForm->transform.Position(), from), 4) << "and drives";
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*carForm) < 1; }, 5);
  driver.SetKey(Key::S, false);
  WearDown(*carForm, 0.6f);

  driver.Wait(1.2f);
  const float back = float(Time::Now());
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 1)) << "out of the car at once";
  ASSERT_TRUE(driver.WaitUntil([&] { return !transformer->transformating; }, 5)) << "and standing again";
  EXPECT_NEAR(float(Time::Now()) - back, transformer->timeToTransformation, 0.3f);
  EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_EQ(robot->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(RadioManager::Instance()->IsPlaying()) << "and the radio stops";
  EXPECT_NEAR(robot->Health.Current / robot->Health.Max, 0.6f, 0.05f) << "the car's damage stays with the robot";
  Hold(Key::W, 1);
  Shot(driver, "robot_stands");
}

// The folding blocks start from the robot as it stands and end in it again: the same height as the robot's own body,
// never both at once, and the view stays outside the blocks while they fold and sees them whole. Before, the view
// stayed as close as behind the robot on foot, and the car form's back filled the screen.
TEST_F(PlayVehicles, TheRobotFoldsFromItsOwnStatureIsNeverSeenTwiceAndIsSeenWhole) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  SceneObject* body = transformer->robotModel.Get();
  SceneObject* blocks = transformer->transformationModel.Get();
  auto* capsule = robot->Owner().Get<CapsuleCollider>();
  ASSERT_TRUE(body && blocks && capsule);
  const float stature = capsule->Height();
  // Top of the blocks above the robot's feet, and whether the camera is inside any of them.
  auto pieces = [&] {
    std::vector<MeshRenderer*> all;
    blocks->GetAllInChildren(all);
    return all;
  };
  auto blocksTop = [&] {
    float top = -1e9f;
    for (MeshRenderer* r : pieces()) top = std::max(top, r->WorldBounds().max.y);
    return top - robot->GetTransform().Position().y;
  };
  // Each block is a unit cube that its transform moves, turns and stretches.
  auto viewInsideBlocks = [&] {
    const Vec3 eye = SceneObject::FindWithTag("MainCamera")->transform.Position();
    for (MeshRenderer* r : pieces()) {
      const Vec3 local = r->Owner().transform.InverseTransformPoint(eye);
      if (std::fabs(local.x) < 0.5f && std::fabs(local.y) < 0.5f && std::fabs(local.z) < 0.5f) return true;
    }
    return false;
  };
  // Whether a corner of a block lies out of the picture.
  auto blocksCut = [&] {
    const Camera* camera = Camera::Main();
    if (!camera) return true;
    constexpr float kMargin = 0.02f;
    for (MeshRenderer* r : pieces())
      for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const Vec3 v = camera->WorldToViewportPoint(r->Owner().transform.TransformPoint(local));
        if (v.z <= 0 || v.x < -kMargin || v.x > 1 + kMargin || v.y < -kMargin || v.y > 1 + kMargin) return true;
      }
    return false;
  };
  struct Seen {
    float firstTop = 0, lastTop = 0;
    bool both = false, inside = false, cut = false;
  };
  auto watch = [&](const std::function<bool()>& done, float within) {
    Seen seen;
    driver.WaitUntil([&] {
      if (blocks->ActiveInHierarchy()) {
        if (seen.firstTop == 0) seen.firstTop = blocksTop();
        seen.lastTop = blocksTop();
        seen.both = seen.both || body->ActiveInHierarchy();
        seen.inside = seen.inside || viewInsideBlocks();
        seen.cut = seen.cut || blocksCut();
      }
      return done();
    }, within);
    return seen;
  };

  Press(Key::T);
  Seen fold = watch([&] { return interactions->inVehicle && !transformer->transformating; }, 6);
  ASSERT_TRUE(interactions->inVehicle) << "folded into the car";
  EXPECT_NEAR(fold.firstTop, stature, 0.35f) << "the fold starts at the robot's height";
  EXPECT_FALSE(fold.both) << "the robot's body is put away while the blocks fold";
  EXPECT_FALSE(fold.inside) << "the view stays outside the folding blocks";
  EXPECT_FALSE(fold.cut) << "and sees them whole";

  driver.Wait(1.5f);
  Press(Key::T);
  Seen unfold = watch([&] { return !interactions->inVehicle && !transformer->transformating; }, 6);
  ASSERT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_NEAR(unfold.lastTop, stature, 0.35f) << "the blocks stand up as tall as the robot they turn into";
  EXPECT_FALSE(unfold.both);
  EXPECT_FALSE(unfold.inside);
  EXPECT_FALSE(unfold.cut);
  EXPECT_TRUE(body->ActiveInHierarchy());
  EXPECT_FALSE(blocks->ActiveInHierarchy());
}

// Standing still to fold, and standing up again, the robot keeps its head to the front, whatever the view looks at;
// stood up, it turns its head to the look point again. Before, the motor skipped its look-at then, but the animator
// kept the last weights it had been given, and the head stayed turned.
TEST_F(PlayVehicles, TheRobotsHeadRestsWhileItFolds) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr);
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  Transform* head = robot->GetTransform().FindDeep("head");
  Transform* chest = robot->GetTransform().FindDeep("chest");
  ASSERT_TRUE(head && chest);
  // Degrees the head is turned from the chest.
  auto turned = [&] { return glm::degrees(glm::angle(glm::inverse(chest->Rotation()) * head->Rotation())); };
  auto lookAside = [&] {
    const Transform& r = robot->GetTransform();
    play::TurnViewTowards(driver, Normalize(r.Forward() + r.Right()));
    driver.Wait(0.5f);
  };
  lookAside();
  EXPECT_GT(turned(), 15) << "looking aside, the robot turns its head";
  Press(Key::T);
  driver.Wait(0.15f);
  ASSERT_TRUE(transformer->transformating && transformer->robotModel->ActiveInHierarchy()) << "about to fold";
  EXPECT_LT(turned(), 8) << "standing to fold, it looks ahead";
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 6));

  driver.Wait(1.5f);
  play::TapAwayWhatHoldsTheGame(driver);
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return transformer->transformating; }, 1));
  driver.Wait(1);
  EXPECT_FALSE(robot->animController->lookAtEnabled) << "standing up, it looks ahead";
  ASSERT_TRUE(driver.WaitUntil([&] { return !transformer->transformating; }, 5));
  ASSERT_EQ(transformer->currentForm, TransformerForm::Robot);
  lookAside();
  EXPECT_GT(turned(), 15) << "stood up, it turns its head again";
}

// The robot folds only where its car has room. No roof in the city is low enough to keep a car from standing up,
// but a wall is near enough to keep the robot from folding: walked up to a building's face it stays a robot, and
// turned to walk along the wall, where the car fits beside it, it folds.
TEST_F(PlayVehicles, TheRobotWillNotFoldWithItsNoseToAWallButFoldsAlongIt) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(robot->GetTransform().Position(), &wall, &normal, &roof)) << "a building on a street";
  interactions->TeleportPlayerToPosition(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.6f,
                                         LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  Hold(Key::W, 0.6f);  // up to the wall, facing it
  driver.Wait(0.5f);
  ASSERT_LT(Dot(robot->GetTransform().Position() - wall, normal), 1.2f) << "at the wall";

  Press(Key::T);
  driver.Wait(transformer->timeToTPose + 0.5f);
  EXPECT_FALSE(transformer->transformating) << "no room for the car against the wall";
  EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_FALSE(interactions->inVehicle);

  // A few steps back from the face (S turns him round at once and runs him) leave the car's width beside it.
  Hold(Key::S, 0.4f);
  driver.Wait(0.3f);
  const Vec3 along = Normalize(Cross(normal, kVec3Up));
  play::TurnViewTowards(driver, along);
  Hold(Key::W, 0.6f);
  driver.Wait(1.0f);  // and past the second between tries
  ASSERT_LT(Dot(robot->GetTransform().Position() - wall, normal), 2.5f) << "still beside the wall";
  Press(Key::T);
  EXPECT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 6))
      << "along the wall the car fits, and the robot folds";
}

// Folded into its car on the pavement beside the bus shelter, the robot is driven in under the shelter's roof:
// there it will not stand up, as a robot needs four metres overhead; driven on out from under it, it does.
TEST_F(PlayVehicles, TheRobotCarWillNotStandUpUnderTheBusShelterButDoesPastIt) {
  SceneObject* shelter = SceneObject::Find("BusShelter");
  ASSERT_NE(shelter, nullptr) << "a bus shelter on its pavement";
  const Vec3 roof = shelter->transform.Position();
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  // On the pavement south of it, facing up the pavement towards it: nearer than the man who stands by the bench
  // beyond, so the car folds and rolls on open pavement.
  const Vec3 north(0, 0, 1);
  interactions->TeleportPlayerToPosition(roof + Vec3(0.3f, 0, -4.5f), LookRotation(north));
  driver.Wait(1);
  play::TurnViewTowards(driver, north);
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 8))
      << "folds on the open pavement";
  ASSERT_TRUE(transformer->car);
  Transform& car = transformer->car->transform;
  Rigidbody* body = transformer->car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The folded car drops onto its wheels first: the accelerator pressed while it lands kicks it off its line.
  driver.Wait(1);
  // Crawls up under the roof on the accelerator, and stops there on the brake.
  auto rollTo = [&](float z) {
    for (int frame = 0; frame < 60 * 10 && car.Position().z < z; ++frame) {
      driver.SetKey(Key::W, Length(body->Velocity()) < 3);
      driver.Step();
    }
    driver.SetKey(Key::W, false);
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] { return Length(body->Velocity()) < 0.3f; }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(0.5f);
  };
  rollTo(roof.z - 1.2f);
  ASSERT_LT(std::abs(car.Position().z - roof.z), 2.0f) << "stands under the roof";
  ASSERT_LT(std::abs(car.Position().x - roof.x), 1.4f) << "stands under the roof";
  Shot(driver, "robot_car_under_shelter");
  Press(Key::T);
  driver.Wait(transformer->timeToTransformation + 0.5f);
  EXPECT_EQ(transformer->currentForm, TransformerForm::Car) << "no room to stand up under the roof";
  EXPECT_FALSE(transformer->transformating);
  EXPECT_TRUE(interactions->inVehicle);
  // On out past its end, under the open sky, the robot stands up.
  rollTo(roof.z + 6.5f);
  Press(Key::T);
  EXPECT_TRUE(driver.WaitUntil([&] { return transformer->currentForm == TransformerForm::Robot && !transformer->transformating; }, 8))
      << "stands up in the open";
}

// A mech walked down the harbour slipway into the sea throws its pilot out once the water is deep.
// Under a panel that holds the game's keys (the notice before an advertisement) nobody is at a mech's controls:
// it stops where it is, neither walking on nor firing, and the key held through it walks it on once the panel goes.
TEST_F(PlayVehicles, AMechStandsStillUnderAPanelThatHoldsTheKeysAndWalksOnAfter) {
  SceneObject* mech = MechOnTheYard(driver, *hero, "MechBigfoot");
  ASSERT_NE(mech, nullptr);
  Transform& m = mech->transform;
  auto facing = [&] { return Normalize(Vec3(-m.Forward().x, 0, -m.Forward().z)); };
  hero->GetTransform().SetPosition(m.Position() - facing() * 3.2f + m.Right() * 2.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == mech; }, 3));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  driver.Wait(2);
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::X, true);
  Vec3 start = m.Position();
  driver.Wait(2);
  ASSERT_GT(Distance(m.Position(), start), 1.5f) << "under way";

  SceneObject& notice = SceneObject::Create("HoldingNotice");
  notice.Add<HoldsGameKeys>();
  driver.Wait(1.5f);
  const Vec3 held = m.Position();
  driver.Wait(2);
  EXPECT_LT(Distance(m.Position(), held), 0.3f) << "stands still under the panel";
  EXPECT_FALSE(LaserBeamShows()) << "and holds its fire";
  EXPECT_TRUE(interactions->inVehicle);

  SceneObject::Destroy(notice);
  driver.Step(2);
  driver.Wait(2);
  EXPECT_GT(Distance(m.Position(), held), 1) << "the key held through it walks on";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::X, false);
}

TEST_F(PlayVehicles, AMechWalkedIntoDeepWaterThrowsItsPilotOut) {
  SceneObject* slip = SceneObject::Find("Slipway", true);
  SceneObject* mech = MechOnTheYard(driver, *hero, "MechWalker");
  ASSERT_NE(slip, nullptr);
  ASSERT_NE(mech, nullptr);
  Transform& s = slip->transform;
  Vec3 down = Normalize(Vec3(-s.Forward().x, 0, -s.Forward().z));
  // The walker waits at the head of the slipway, facing the water (mechs face their -z).
  Vec3 head = s.Position() + s.Forward() * 6.0f + s.Up() * 0.3f;
  Quat facing = LookRotation(-down);
  mech->transform.SetPositionAndRotation(head, facing);
  if (Rigidbody* body = mech->Get<Rigidbody>()) body->Teleport(head, facing, true);
  Transform& m = mech->transform;
  hero->GetTransform().SetPosition(head - down * 3.4f + m.Right() * 2.2f);
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == mech; }, 3))
      << "the get-in button offers the walker";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  driver.Wait(2);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 20)) << "thrown out in the deep water";
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(mech->Get<DrivableMech>()->DeepInWater);
  EXPECT_LT(m.Position().y, CityPlan::kSeaLevel) << "the mech stands in the sea";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(driver.WaitUntil([] { return !Shows("GetOutVehicle"); }, 6)) << "the on-foot controls again";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "and swims";
  Shot(driver, "mech_in_water");
}

}  // namespace
}  // namespace bay
