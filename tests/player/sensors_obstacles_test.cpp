// Surface and water sensors, the obstacle search and the transform tweens, on small static scenes.

#include "player/motor/obstacle_helper.h"
#include "player/motor/tweener.h"
#include "player/player_fixture.h"
#include "player/sensors/surface_sensor.h"
#include "platform/render/particle_system.h"
#include "population/npc/character_water_sensor.h"

namespace bay {

using SensorScene = PlayerScene;

namespace {
// The slab is 0.2 m thick and centred on `surface`, so its top face lies 0.1 m above the object's
// own height. The tests tell the two apart: a sensor inside the water reads the object's height,
// one looking down from above reads the top face.
SceneObject& Water(const char* name, float surface) {
  SceneObject& w = SceneObject::Create(name);
  w.layer = layers::kWater;
  w.transform.SetPosition(Vec3(0, surface, 0));
  w.Add<BoxCollider>(Vec3(50, 0.2f, 50)).SetTrigger(true);
  return w;
}
// The probe gets no collider or body here, so the tests report entering and leaving water by
// calling its trigger methods themselves, then call CheckSurface to refresh what it reads.
SurfaceSensor& Probe(const Vec3& at) {
  SceneObject& o = SceneObject::Create("Probe");
  o.transform.SetPosition(at);
  SurfaceSensor& s = o.Add<SurfaceSensor>();
  s.SurfaceLayerMask = static_cast<int32_t>(layers::kSurfaceMask);
  return s;
}
/// An entity that only notes the drowning reports it gets.
class DrowningProbe : public HitEntity {
 public:
  // The base is not called, so a report leaves no trace but the count and the last height; the
  // second argument is ignored.
  void Drowning(float waterHeight, float) override {
    ++reports;
    reportedHeight = waterHeight;
  }
  int reports = 0;
  // Starts far from the surface height of 0 that the test expects, so a report that never came
  // cannot pass for a correct one.
  float reportedHeight = -1000;
};
}  // namespace

// A person's sensor reports drowning from 1.6 m of water over the feet, a few times a second, and shows its splash
// on the surface from 0.2 m.
TEST_F(SensorScene, APersonDrownsFromTheDrowningDepthAndSplashesFromAShallowerOne) {
  // The depths sit on both sides of the limits: 1.6 m itself already drowns, 1.59 m only splashes,
  // and 0.1 m is too shallow for either.
  struct Case {
    float depth;
    bool drowns;
    bool splashes;
  };
  for (const Case c : {Case{1.6f, true, true}, Case{1.59f, false, true}, Case{0.1f, false, false}}) {
    // The surface at zero, so the depths are exact.
    Collider& sea = *Water("Sea", 0).Get<Collider>();
    SceneObject& body = SceneObject::Create("Body");
    body.transform.SetPosition(Vec3(0, -c.depth, 0));
    DrowningProbe& entity = body.Add<DrowningProbe>();
    SceneObject& o = SceneObject::Create("Sensor", &body);
    CharacterWaterSensor& sensor = o.Add<CharacterWaterSensor>();
    SceneObject& splashObject = SceneObject::Create("Splash", &o);
    sensor.WaterEffect = splashObject.Add<ParticleSystem>();
    // With self-starting off, a playing splash can be put down to the sensor, which the 0.1 m case
    // relies on.
    sensor.WaterEffect->playOnEnable = false;
    sensor.Init(entity);
    // The entity is handed over by Init first, so the sensor knows whom to report to by the time
    // it meets the water.
    sensor.OnTriggerEnter(sea);
    Run(1);
    EXPECT_EQ(entity.reports > 0, c.drowns) << c.depth << " m deep";
    EXPECT_LE(entity.reports, 4) << "a few reports a second, not one each step";
    if (c.drowns) {
      EXPECT_FLOAT_EQ(entity.reportedHeight, 0) << "the surface is reported";
    }
    // Both flags are needed: a particle system can still count as playing while its last particles
    // fade and nothing new is emitted.
    EXPECT_EQ(sensor.WaterEffect->IsPlaying() && sensor.WaterEffect->emitting, c.splashes) << c.depth << " m deep";
    if (c.splashes) {
      EXPECT_FLOAT_EQ(splashObject.transform.Position().y, 0) << "on the surface";
    }
    // Body and sea both go, and a few frames pass, so the next depth is measured with one sea and
    // one body in the scene.
    SceneObject::Destroy(body);
    SceneObject::Destroy(sea.Owner());
    Run(0.1f);
  }
}

TEST_F(SensorScene, WaterVolumesAreCountedOnceAndNeverBelowZero) {
  SurfaceSensor& s = Probe(Vec3(0, 5, 0));
  Collider& a = *Water("A", 2).Get<Collider>();
  Collider& b = *Water("B", 3).Get<Collider>();
  s.OnTriggerEnter(a);
  s.OnTriggerEnter(a);
  EXPECT_EQ(s.WaterTriggersCount(), 1) << "re-entering the last volume is not counted twice";
  s.OnTriggerEnter(b);
  // Leaving the first volume while still inside the second keeps the sensor in water, and the
  // height is then that of B, 3, not of A, 2.
  s.OnTriggerExit(a);
  s.CheckSurface();
  EXPECT_TRUE(s.InWater());
  EXPECT_FLOAT_EQ(s.CurrWaterSurfaceHeight(), 3);
  s.OnTriggerExit(b);
  // An exit with nothing left to leave must keep the count at 0; at -1, the next real entry would
  // only bring it back to 0 and read as dry.
  s.OnTriggerExit(b);
  s.CheckSurface();
  EXPECT_EQ(s.WaterTriggersCount(), 0);
  EXPECT_FALSE(s.InWater());
}

TEST_F(SensorScene, ProbeOverABridgeSeesGroundAndWaterBelow) {
  // The bridge's top is 1.5 + 0.1 = 1.6 and the water's is 0.5 + 0.1 = 0.6, both below the probe
  // at 2.5. The solid bridge must not hide the water beneath it.
  StaticBox("Bridge", Vec3(0, 1.5f, 0), Vec3(4, 0.2f, 4), layers::kSimpleStaticObject);
  Water("Sea", 0.5f);
  SurfaceSensor& s = Probe(Vec3(0, 2.5f, 0));
  s.CheckSurface();
  EXPECT_TRUE(s.AboveGround());
  EXPECT_TRUE(s.AboveWater());
  EXPECT_NEAR(s.CurrGroundSurfaceHeight(), 1.6f, 1e-3f);
  EXPECT_NEAR(s.CurrWaterSurfaceHeight(), 0.6f, 1e-3f);
  // Reset returns both heights to -1000, the reading for no surface found.
  s.Reset();
  EXPECT_FLOAT_EQ(s.CurrGroundSurfaceHeight(), -1000);
  EXPECT_FLOAT_EQ(s.CurrWaterSurfaceHeight(), -1000);
}

TEST_F(SensorScene, InsideWaterIsNeverAlsoAboveWater) {
  Collider& sea = *Water("Sea", 0.5f).Get<Collider>();
  // The probe stands above the slab, so looking down would find its top at 0.6. Having entered the
  // volume takes precedence, which is why 0.5 is expected.
  SurfaceSensor& s = Probe(Vec3(0, 1.5f, 0));
  s.OnTriggerEnter(sea);
  s.CheckSurface();
  EXPECT_TRUE(s.InWater());
  EXPECT_FALSE(s.AboveWater());
  EXPECT_FLOAT_EQ(s.CurrWaterSurfaceHeight(), 0.5f) << "in water the height stays the volume's";
}

TEST_F(SensorScene, SensorSwitchedOffInWaterForgetsIt) {
  // Knocked down or moved away while in water, the sensor gets no exit: it must not read "in water" on land.
  Collider& sea = *Water("Sea", 0.5f).Get<Collider>();
  SurfaceSensor& s = Probe(Vec3(0, 1.5f, 0));
  s.OnTriggerEnter(sea);
  s.Owner().SetActive(false);
  // The move happens while the sensor is off. At x = 80 it is well past the water's edge at 25 but
  // still over the ground box, which reaches 100.
  s.Owner().transform.SetPosition(Vec3(80, 1, 0));
  s.Owner().SetActive(true);
  s.CheckSurface();
  EXPECT_FALSE(s.InWater());
  EXPECT_EQ(s.WaterTriggersCount(), 0);
}

TEST_F(SensorScene, ObstacleKindFollowsTheTopHeightAboveTheFeet) {
  struct Case {
    float top;
    ObstacleType type;
  };
  // Each limit belongs to the higher kind: 1.0 is already medium and 1.5 already high. A top at
  // 3.2 is no obstacle at all.
  const Case cases[] = {{0.7f, ObstacleType::ObstacleLow},
                        {0.99f, ObstacleType::ObstacleLow},
                        {1.0f, ObstacleType::ObstacleMedium},
                        {1.49f, ObstacleType::ObstacleMedium},
                        {1.5f, ObstacleType::ObstacleHigh},
                        {2.99f, ObstacleType::ObstacleHigh},
                        {3.2f, ObstacleType::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    // Centred at half its height, the wall stands on the ground with its top exactly at `top`. It
    // is 2 m deep round z = 3, so its near face is at z = 2, facing back towards the searcher.
    SceneObject& wall = StaticBox("Wall", Vec3(0, c.top * 0.5f, 3), Vec3(4, c.top, 2), layers::kSimpleStaticObject);
    Obstacle o = ObstacleHelper::FindObstacle(Vec3(0), kVec3Forward, 3, 3, static_cast<int32_t>(layers::kObstacleMask));
    EXPECT_EQ(o.Type, c.type);
    if (c.type != ObstacleType::None) {
      EXPECT_NEAR(o.WallPoint.y, c.top, 1e-3f);
      EXPECT_NEAR(o.Distance, 2, 1e-3f);
      EXPECT_NEAR(o.WallNormal.z, -1, 1e-3f);
    }
    // Removed at once, since no frame runs between cases and a leftover wall would stand in the
    // same place as the next.
    SceneObject::DestroyImmediate(wall);
  }
}

TEST_F(SensorScene, NoObstacleForSlopesTriggersOrLowCeilings) {
  const int32_t mask = static_cast<int32_t>(layers::kObstacleMask);
  // A ramp whose face tilts up by 20 degrees (the normal's upward share is 0.34) is a floor, not a wall.
  SceneObject& ramp = StaticBox("Ramp", Vec3(0, 0, 3), Vec3(4, 1, 4), layers::kSimpleStaticObject);
  ramp.transform.SetRotation(QuatFromEuler(Vec3(-70, 0, 0)));
  EXPECT_EQ(ObstacleHelper::FindObstacle(Vec3(0), kVec3Forward, 3, 3, mask).Type, ObstacleType::None);
  SceneObject::DestroyImmediate(ramp);

  SceneObject& ghost = StaticBox("Ghost", Vec3(0, 0.5f, 3), Vec3(4, 1, 2), layers::kSimpleStaticObject);
  // The same box left solid would be a medium obstacle with its top at 1.0; only the trigger flag
  // rules it out.
  ghost.Get<Collider>()->SetTrigger(true);
  EXPECT_EQ(ObstacleHelper::FindObstacle(Vec3(0), kVec3Forward, 3, 3, mask).Type, ObstacleType::None);
  SceneObject::DestroyImmediate(ghost);

  // The wall alone would count as medium. The ceiling's underside is at 3.0 - 0.1 = 2.9, which
  // leaves 1.9 m over the wall's top at 1.0.
  StaticBox("Wall", Vec3(0, 0.5f, 3), Vec3(4, 1, 2), layers::kSimpleStaticObject);
  StaticBox("Ceiling", Vec3(0, 2.9f + 0.1f, 3), Vec3(4, 0.2f, 2), layers::kSimpleStaticObject);
  EXPECT_EQ(ObstacleHelper::FindObstacle(Vec3(0), kVec3Forward, 3, 3, mask).Type, ObstacleType::None)
      << "a ceiling 1.9 m above the top leaves no room";
}

TEST_F(SensorScene, TweensReachTheirTargetAndCallBackOnce) {
  SceneObject& a = SceneObject::Create("A");
  Tweener& tw = Tweener::Instance();
  int done = 0, instant = 0;
  tw.MoveTo(a.transform, Vec3(0, 0, 2), 0.1f, [&] {
    ++done;
    // Started from a callback: it must not disturb this pass.
    tw.RotateTo(a.transform, QuatFromEuler(Vec3(0, 90, 0)), 0, [&] { ++instant; });
  });
  Run(0.04f);
  // The tween moves at a steady speed: 0.04 s of 0.1 s is 0.4 of the way, and 0.4 of 2 m is 0.8.
  EXPECT_NEAR(a.transform.Position().z, 0.8f, 1e-4f);
  Run(0.08f);  // Summed steps may fall a hair short of the time: allow one more.
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(a.transform.Position().z, 2, 1e-5f);
  Run(0.02f);
  EXPECT_EQ(instant, 1) << "a tween of time 0 finishes in its first step";
  EXPECT_NEAR(a.transform.EulerAngles().y, 90, 1e-3f);
  // More frames after both tweens have ended would show a callback firing twice or a finished
  // tween still held in the list.
  Run(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tw.RunningCount(), 0u);
}

// A stopped tween leaves its object where it stands and never calls back; another object's tween runs on.
TEST_F(SensorScene, AStoppedTweenLeavesItsObjectWhereItStands) {
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  Tweener& tw = Tweener::Instance();
  int calls = 0;
  tw.MoveTo(a.transform, Vec3(0, 0, 2), 0.1f, [&] { ++calls; });
  // The second tween has the same target and time, so it shows what the first would have done had
  // it not been stopped.
  tw.MoveTo(b.transform, Vec3(0, 0, 2), 0.1f, [&] { ++calls; });
  Run(0.04f);
  tw.Stop(a);
  const float stopped = a.transform.Position().z;
  Run(0.2f);
  // Compared exactly, because a stopped tween must not write the position again, not even by a
  // rounding error.
  EXPECT_EQ(a.transform.Position().z, stopped);
  EXPECT_NEAR(b.transform.Position().z, 2, 1e-5f);
  EXPECT_EQ(calls, 1) << "only the other tween's";
  EXPECT_EQ(tw.RunningCount(), 0u);
}

}  // namespace bay
