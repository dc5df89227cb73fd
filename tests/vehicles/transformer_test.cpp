// The transforming robot: its space checks, the pause between attempts, and a fold into the car and back with
// the damage kept.

#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "content/vehicles/car_templates.h"
#include "player/damage/hit_entity.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/transformer/transformer.h"

namespace bay {
namespace {

constexpr int kWallLayer = 3;
constexpr int kTerrainLayer = 8;
// Width, height and length in metres. Half the length is 2.25, which decides where the posts below
// count as inside.
const Vec3 kBox{2, 1.5f, 4.5f};

class TransformerTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground(60).layer = kTerrainLayer;
  }
  /// A robot standing at `at` with its growing box; it folds into `carForm` when one is given.
  Transformer& Robot(const Vec3& at, SceneObject* carForm = nullptr) {
    SceneObject& o = SceneObject::Create("Robot");
    o.transform.SetPosition(at);
    o.Add<Rigidbody>(80.0f).SetLocks(kLockRotation);
    auto& status = o.Add<HitEntity>();
    status.Health.Max = status.Health.Current = 900;
    // The capsule is 1.8 high with its centre at 0.9, so its foot lies at the object's origin and
    // `at` is the point the robot stands on.
    status.MainCollider = o.Add<CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
    SceneObject& box = SceneObject::Create("TransformationBox", &o);
    auto& t = o.Add<Transformer>();
    // Raised by half its height, the box rests its bottom face on the standing point. It therefore
    // touches the ground, which the space check must leave out.
    t.transformationCollider = box.Add<BoxCollider>(kBox, Vec3(0, kBox.y * 0.5f, 0));
    // The ground is in the mask of the space check, but it is also the one layer named in
    // bigDynamicLayer, and that is what excuses it.
    t.SpaceCheckMask = int32_t(LayerMask::Of(kWallLayer) | LayerMask::Of(kTerrainLayer));
    t.bigDynamicLayer = int32_t(LayerMask::Of(kTerrainLayer));
    t.carPrefab = carForm;
    t.carOffset = Vec3(0, 0.45f, 0);
    t.DeInit();
    t.Init(TransformerForm::Robot);  // again, now that the box is set
    return t;
  }
  SceneObject& Wall(const Vec3& at, const Vec3& size) {
    SceneObject& w = StaticBox("Wall", at, size);
    w.layer = kWallLayer;
    return w;
  }
};

TEST_F(TransformerTest, TheCarNeedsRoomOnlyWallsCanTakeAndTheGroundDoesNot) {
  Transformer& robot = Robot(Vec3(0, 0, 0));
  Steps(1);
  EXPECT_TRUE(robot.EnoughSpaceForCar()) << "the ground under the box is left out";
  // The post covers z from 1.65 to 1.95, inside the box's 2.25. Moved to 3.0 it begins at 2.85 and
  // is clear.
  SceneObject& post = Wall(Vec3(0.5f, 0.5f, 1.8f), Vec3(0.3f, 1, 0.3f));
  Steps(1);
  EXPECT_FALSE(robot.EnoughSpaceForCar()) << "a post inside the car's box";
  post.transform.SetPosition(Vec3(0.5f, 0.5f, 3.0f));
  Steps(1);
  EXPECT_TRUE(robot.EnoughSpaceForCar()) << "just clear of it";
  // The form is set by hand: with the post back inside the box, a true answer can come only from
  // the form, not from free space.
  robot.currentForm = TransformerForm::Car;
  post.transform.SetPosition(Vec3(0.5f, 0.5f, 1.8f));
  Steps(1);
  EXPECT_TRUE(robot.EnoughSpaceForCar()) << "already a car";
}

TEST_F(TransformerTest, ARobotStandsUpOnlyWithFourMetresAboveItsStandingPoint) {
  Transformer& robot = Robot(Vec3(0, 0, 0));
  robot.currentForm = TransformerForm::Car;
  EXPECT_TRUE(robot.EnoughSpaceForRobot()) << "no car to stand out of";
  SceneObject& car = SceneObject::Create("Car");
  // The height equals carOffset, which puts the robot's standing point under this car at ground
  // level.
  car.transform.SetPosition(Vec3(0, 0.45f, 0));
  robot.Owner().SetParent(&car, true);
  // `roof` is the height of the slab's underside, as the slab is 0.5 thick and centred 0.25
  // higher. The limit falls between 4.1 and 4.4.
  struct Case {
    float roof;
    bool room;
  } cases[] = {{3.5f, false}, {4.1f, false}, {4.4f, true}, {8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roof);
    SceneObject& roof = Wall(Vec3(0, c.roof + 0.25f, 0), Vec3(6, 0.5f, 6));
    Steps(1);
    EXPECT_EQ(robot.EnoughSpaceForRobot(), c.room);
    // Removed at once so that the slabs don't pile up; the one at 3.5 would otherwise fail the
    // rows that expect room.
    SceneObject::DestroyImmediate(roof);
  }
  robot.currentForm = TransformerForm::Robot;
  // The underside is at 2 m, too low for a car to unfold under, so the answer rests on the form
  // alone.
  Wall(Vec3(0, 2.25f, 0), Vec3(6, 0.5f, 6));
  Steps(1);
  EXPECT_TRUE(robot.EnoughSpaceForRobot()) << "already a robot";
}

// A car tipped nose down past the end of a ledge, its underside towards the ledge's lip: the robot stands up level
// right below the car's middle, clear of the lip, and the room is looked for there, not along the car's tilted axes.
TEST_F(TransformerTest, ARobotOutOfATippedCarNeedsRoomWhereItStandsUpright) {
  Transformer& robot = Robot(Vec3(0, 0, 0));
  robot.currentForm = TransformerForm::Car;
  SceneObject& car = SceneObject::Create("Car");
  // The two axes are square to each other, as a look rotation needs: 0.9 · 0.4 − 0.4 · 0.9 = 0.
  const Vec3 nose = Normalize(Vec3(0, -0.9f, -0.4f)), roof = Normalize(Vec3(0, -0.4f, 0.9f));
  car.transform.SetPositionAndRotation(Vec3(0, 5, 0), LookRotation(nose, roof));
  robot.Owner().SetParent(&car, false);
  robot.car = &car;
  // The slab ends at z = −0.2 and its underside is at 7 m, within four metres above the robot's
  // point. Taking the 0.45 offset along the car's own tilted axis would move that point to about z
  // = −0.41, under the slab, and the check would wrongly refuse.
  Wall(Vec3(0, 7.25f, -3.1f), Vec3(6, 0.5f, 5.8f));  // its lip 0.2 m short of the car's middle
  Steps(1);
  EXPECT_TRUE(robot.EnoughSpaceForRobot()) << "nothing over the point it stands on";
  robot.ResetToRobotForm();
  const Transform& t = robot.GetTransform();
  EXPECT_NEAR(t.Position().z, 0, 1e-3f) << "it stands where the room was looked for";
  EXPECT_NEAR(t.Up().y, 1, 1e-3f) << "upright";
}

TEST_F(TransformerTest, AttemptsWaitASecondAndARestartKeepsTheFullBox) {
  Transformer& robot = Robot(Vec3(0, 0, 0));
  SceneObject& post = Wall(Vec3(0.5f, 0.5f, 1.8f), Vec3(0.3f, 1, 0.3f));
  Steps(1);
  robot.Transform();
  EXPECT_FALSE(robot.transformating) << "no room: refused";
  SceneObject::DestroyImmediate(post);
  Steps(1);
  // A refused attempt starts the pause as well: the post is gone now, yet this call must still be
  // turned down.
  robot.Transform();
  EXPECT_FALSE(robot.transformating) << "within a second of the last attempt";
  Steps(50);
  robot.Transform();
  EXPECT_TRUE(robot.transformating) << "a second later it starts";
  // Cuts the fold short while the live box is away from its full size. Init must keep the size it
  // knew before, or each interrupted fold would leave a smaller box for the next space check.
  robot.DeInit();
  robot.Init(TransformerForm::Robot);
  EXPECT_EQ(robot.trColSize, kBox) << "the shrunken box is not taken for the full one";
}

TEST_F(TransformerTest, FoldsIntoTheCarAndBackKeepingTheDamage) {
  CarKit kit = BuildCarKit();
  CarSpec spec = CityCars().front();
  spec.robotForm = true;
  SceneObject& carForm = BuildCar(kit, spec);
  Transformer& robot = Robot(Vec3(0, 0.05f, 0), &carForm);
  Steps(2);
  robot.Transform();
  ASSERT_TRUE(robot.transformating);
  // Stops one second past the T-pose, in the middle of the growth, where the box must be longer
  // than nothing and shorter than kBox.
  Steps(int((robot.timeToTPose + 1) / Time::FixedDelta()));
  EXPECT_TRUE(robot.Growing()) << "the box grows while the fold plays";
  EXPECT_GT(robot.transformationCollider->Size().z, 0);
  EXPECT_LT(robot.transformationCollider->Size().z, kBox.z);
  Steps(int(robot.timeToTransformation / Time::FixedDelta()));
  ASSERT_EQ(robot.currentForm, TransformerForm::Car);
  EXPECT_FALSE(robot.transformating);
  ASSERT_TRUE(robot.car);
  EXPECT_EQ(robot.Owner().Parent(), robot.car.Get()) << "the robot rides folded in its car";
  VehicleStatus* status = robot.car->Get<DrivableVehicle>()->GetVehicleStatus();
  ASSERT_NE(status, nullptr);
  EXPECT_FLOAT_EQ(status->Health.Current, 900) << "the car has the robot's health";
  status->OnHit(DamageType::Bullet, nullptr, 150, Vec3(0), Vec3(0), 0);
  // The step lets the hit on the car reach the robot before the robot is hit in turn: 900 − 150 −
  // 50 = 700 on both.
  Steps(1);
  robot.owner->OnHit(DamageType::Bullet, nullptr, 50, Vec3(0), Vec3(0), 0);
  Steps(1);
  EXPECT_NEAR(status->Health.Current, 700, 1) << "a hit on either form counts for both";

  Steps(50);
  robot.Transform();
  ASSERT_TRUE(robot.transformating);
  EXPECT_EQ(robot.Owner().Parent(), nullptr) << "out of the car at once";
  // The way back has no T-pose wait, so the transformation time and a small margin are enough.
  Steps(int((robot.timeToTransformation + 0.1f) / Time::FixedDelta()));
  EXPECT_EQ(robot.currentForm, TransformerForm::Robot);
  EXPECT_FALSE(robot.transformating);
  EXPECT_LT(robot.owner->Health.Current, 900) << "damage taken as a car stays";
  EXPECT_NEAR(robot.owner->Health.Current, 700, 1);
}

// The fold is a routine of the robot: DeInit (death, a return to the pool) ends it, and so does switching the robot
// off, so no car turns up afterwards.
TEST_F(TransformerTest, AFoldCutShortLeavesNoCarBehind) {
  CarKit kit = BuildCarKit();
  CarSpec spec = CityCars().front();
  spec.robotForm = true;
  SceneObject& carForm = BuildCar(kit, spec);
  for (bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff);
    // The second robot stands 20 m away because the first pass ends with a car at the origin,
    // which could take up its room.
    Transformer& robot = Robot(Vec3(switchOff ? 20.0f : 0.0f, 0.05f, 0), &carForm);
    Steps(2);
    robot.Transform();
    Steps(int((robot.timeToTPose + 1) / Time::FixedDelta()));
    ASSERT_TRUE(robot.Growing());
    // Going off and on again within one step must end the fold for good; becoming active doesn't
    // resume it.
    if (switchOff) {
      robot.Owner().SetActive(false);
      robot.Owner().SetActive(true);
    }
    robot.DeInit();
    // Runs past the moment when the fold would have finished, so a routine that survived would
    // have brought out its car by now.
    Steps(int(robot.timeToTransformation / Time::FixedDelta()) + 5);
    EXPECT_EQ(robot.currentForm, TransformerForm::Robot);
    EXPECT_FALSE(robot.car) << "the fold never finished";
    EXPECT_FALSE(robot.transformationModel && robot.transformationModel->ActiveSelf());
    robot.Init(TransformerForm::Robot);
    // 60 steps are 1.2 s, longer than the pause between attempts, so the next call can't be
    // refused for coming too soon.
    Steps(60);
    robot.Transform();
    EXPECT_TRUE(robot.transformating) << "and it may fold again";
    Steps(int((robot.timeToTPose + robot.timeToTransformation + 0.2f) / Time::FixedDelta()));
    EXPECT_EQ(robot.currentForm, TransformerForm::Car);
    EXPECT_TRUE(robot.car);
  }
}

}  // namespace
}  // namespace bay
