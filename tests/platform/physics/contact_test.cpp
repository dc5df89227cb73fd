#include "physics_fixture.h"

namespace bay {
namespace {

using ContactTest = PhysicsFixture;

/// Writes every contact and trigger callback it gets, with the physics step it came in.
struct Listener : Component {
  std::vector<std::string> log;
  std::vector<Collision> collisions;
  int stays = 0;
  static inline int step = 0;
  void OnCollisionEnter(const Collision& c) {
    log.push_back("enter " + c.object->Name());
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision&) { ++stays; }
  void OnCollisionExit(const Collision& c) { log.push_back("exit " + c.object->Name()); }
  void OnTriggerEnter(Collider& c) { log.push_back(fmt::format("tenter {} {}", c.Owner().Name(), step)); }
  void OnTriggerStay(Collider&) { ++stays; }
  void OnTriggerExit(Collider& c) { log.push_back(fmt::format("texit {} {}", c.Owner().Name(), step)); }
};

/// Counts physics steps, so callbacks can say when they came.
struct StepCounter : Component {
  static constexpr int kExecutionOrder = -1000;
  void OnPhysicsStep() { ++Listener::step; }
};

TEST_F(ContactTest, ContactsReachBodyAndStaticSidesWithSignedImpactAndExit) {
  SceneObject& ground = Ground();
  auto& groundEar = ground.Add<Listener>();
  SceneObject& ball = SceneObject::Create("ball");
  ball.transform.SetPosition(Vec3(0, 3, 0));
  ball.Add<SphereCollider>(0.5f);
  auto& rb = ball.Add<Rigidbody>(2.0f);
  auto& ballEar = ball.Add<Listener>();
  Steps(80);
  ASSERT_EQ(ballEar.log, std::vector<std::string>{"enter Ground"});
  ASSERT_EQ(groundEar.log, std::vector<std::string>{"enter ball"});
  const Collision& onGround = groundEar.collisions[0];
  const Collision& onBall = ballEar.collisions[0];
  // About sqrt(2 g 2.5) = 7 m/s at impact; the hitter's velocity minus the receiver's, normal at the receiver.
  EXPECT_NEAR(onGround.relativeVelocity.y, -7.0f, 0.4f);
  EXPECT_NEAR(onBall.relativeVelocity.y, 7.0f, 0.4f);
  ASSERT_FALSE(onGround.contacts.empty());
  EXPECT_GT(Dot(onGround.relativeVelocity, onGround.contacts[0].normal), 5.0f);
  EXPECT_GT(Dot(onBall.relativeVelocity, onBall.contacts[0].normal), 5.0f);
  EXPECT_GT(Dot(onBall.impulse, kVec3Up), 10.0f);  // about m × v
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onGround.rigidbody, &rb);
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.1f);  // sunk by up to one step's fall at impact
  EXPECT_GT(ballEar.stays, 30);
  rb.Teleport(Vec3(0, 5, 0), kQuatIdentity, true);
  Steps(1);
  EXPECT_EQ(ballEar.log.back(), "exit Ground");
  EXPECT_EQ(groundEar.log.back(), "exit ball");
}

// A spinning box that slides into a wall: the relative velocity at the contact carries what its spin adds there,
// while the other body's own velocity is its centre's alone; a static collider has none.
TEST_F(ContactTest, TheOtherBodysOwnVelocityLeavesOutItsSpin) {
  SceneObject& wall = StaticBox("Wall", Vec3(0, 0, 0), Vec3(1, 4, 4));
  auto& wallEar = wall.Add<Listener>();
  SceneObject& box = SceneObject::Create("box");
  box.transform.SetPosition(Vec3(-2, 0, 0));
  box.Add<BoxCollider>(Vec3(1));
  auto& rb = box.Add<Rigidbody>(10.0f);
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(6, 0, 0));
  rb.SetAngularVelocity(Vec3(0, 5, 0));
  auto& boxEar = box.Add<Listener>();
  Steps(20);
  ASSERT_FALSE(wallEar.collisions.empty());
  ASSERT_FALSE(boxEar.collisions.empty());
  const Collision& onWall = wallEar.collisions[0];
  EXPECT_NEAR(onWall.otherBodyVelocity.x, 6.0f, 0.01f);
  EXPECT_NEAR(Length(onWall.otherBodyVelocity), 6.0f, 0.01f);
  EXPECT_GT(Length(onWall.relativeVelocity - onWall.otherBodyVelocity), 1.0f);
  EXPECT_EQ(boxEar.collisions[0].otherBodyVelocity, Vec3(0));
}

TEST_F(ContactTest, TwoBodiesHearOfEachOthersChildColliders) {
  auto car = [&](const char* name, float x, float vx) {
    SceneObject& root = SceneObject::Create(name);
    root.transform.SetPosition(Vec3(x, 5, 0));
    SceneObject& bumper = SceneObject::Create(std::string(name) + "Bumper", &root);
    bumper.layer = 11;
    bumper.transform.SetLocalPosition(Vec3(x < 0 ? 1 : -1, 0, 0));
    bumper.Add<BoxCollider>(Vec3(0.5f, 1, 2));
    auto& rb = root.Add<Rigidbody>(1000.0f);
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(vx, 0, 0));
    return &root.Add<Listener>();
  };
  Listener* left = car("left", -3, 5);
  Listener* right = car("right", 3, -5);
  Steps(40);
  ASSERT_FALSE(left->log.empty());
  ASSERT_FALSE(right->log.empty());
  EXPECT_EQ(left->log[0], "enter rightBumper");  // once each, naming the other's child collider
  EXPECT_EQ(right->log[0], "enter leftBumper");
  EXPECT_EQ(left->collisions.size(), 1u);
  const Collision& l = left->collisions[0];
  const Collision& r = right->collisions[0];
  EXPECT_EQ(l.object->layer, 11);
  EXPECT_EQ(l.rigidbody, SceneObject::Find("right")->Get<Rigidbody>());
  EXPECT_EQ(l.transform, &SceneObject::Find("right")->transform);
  EXPECT_NEAR(l.relativeVelocity.x, -10.0f, 0.5f);
  EXPECT_NEAR(r.relativeVelocity.x, 10.0f, 0.5f);
  EXPECT_GT(Dot(l.relativeVelocity, l.contacts[0].normal), 9.0f);
  EXPECT_GT(Dot(r.relativeVelocity, r.contacts[0].normal), 9.0f);
  EXPECT_NEAR(Length(l.impulse + r.impulse), 0.0f, 1e-3f);
  EXPECT_GT(Length(l.impulse), 1000.0f);
}

TEST_F(ContactTest, TriggersEnterStayAndExitOnTheExactStepAndAgainAfterReactivation) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  SceneObject& zone = StaticBox("zone", Vec3(0), Vec3(2));  // x in [-1, 1]
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& zoneEar = zone.Add<Listener>();
  SceneObject& probe = SceneObject::Create("probe");
  probe.transform.SetPosition(Vec3(-3, 0, 0));
  probe.Add<SphereCollider>(0.5f);
  auto& rb = probe.Add<Rigidbody>(1.0f);
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(1, 0, 0));  // 2 cm a step: overlaps once x > -1.5, i.e. after step 76
  auto& probeEar = probe.Add<Listener>();
  Steps(75);
  EXPECT_TRUE(zoneEar.log.empty());
  Steps(1);
  ASSERT_EQ(zoneEar.log, std::vector<std::string>{"tenter probe 76"});
  EXPECT_EQ(probeEar.log, std::vector<std::string>{"tenter zone 76"});
  Steps(10);
  EXPECT_EQ(zoneEar.stays, 10);

  probe.SetActive(false);  // leaves at once, while inside
  EXPECT_EQ(zoneEar.log.back(), "texit probe 86");
  Steps(3);
  probe.SetActive(true);
  EXPECT_EQ(zoneEar.log.size(), 2u);
  Steps(1);
  EXPECT_EQ(zoneEar.log.back(), "tenter probe 90");
  rb.SetVelocity(Vec3(1, 0, 0));
  // Leaves once x >= 1.5: it was at about -1.28 at step 86 and moved on from step 90.
  zoneEar.log.clear();
  for (int i = 0; i < 400 && zoneEar.log.empty(); ++i) Steps(1);
  ASSERT_EQ(zoneEar.log.size(), 1u);
  EXPECT_NEAR(probe.transform.Position().x, 1.5f, 0.021f);
  EXPECT_EQ(zoneEar.log[0].rfind("texit probe", 0), 0u);

  // Disabling the trigger collider reports the exit too, and enabling it reports entry anew.
  rb.Teleport(Vec3(0), kQuatIdentity, true);
  Steps(1);
  zoneEar.log.clear();
  zone.Get<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(zoneEar.log.size(), 1u);  // the zone's own listener is still enabled
  zone.Get<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneEar.log.size(), 2u);
  EXPECT_EQ(zoneEar.log.back().rfind("tenter probe", 0), 0u);
}

TEST_F(ContactTest, AFastBodyEntersATriggerOnTheStepItArrives) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  SceneObject& zone = StaticBox("zone", Vec3(0, 0, 10), Vec3(4, 4, 1));  // z in [9.5, 10.5]
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& zoneEar = zone.Add<Listener>();
  SceneObject& shot = SceneObject::Create("shot");
  shot.transform.SetPosition(Vec3(0, 0, 0.2f));
  shot.Add<SphereCollider>(0.1f);
  auto& rb = shot.Add<Rigidbody>(0.1f);
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(0, 0, 50));  // 1 m a step: inside after step 10, at z = 10.2
  Steps(10);
  EXPECT_EQ(zoneEar.log, std::vector<std::string>{"tenter shot 10"});
  Steps(1);
  EXPECT_EQ(zoneEar.log.back(), "texit shot 11");
}

TEST_F(ContactTest, StaticTriggersKeepReportingASleepingBodyAndBodyTriggersSeeStatics) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  Ground();
  SceneObject& zone = StaticBox("zone", Vec3(0, 1, 0), Vec3(4, 2, 4));
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& zoneEar = zone.Add<Listener>();
  SceneObject& crate = SceneObject::Create("crate");
  crate.transform.SetPosition(Vec3(0, 0.6f, 0));
  crate.Add<BoxCollider>(Vec3(1));
  auto& rb = crate.Add<Rigidbody>(5.0f);
  SceneObject& sensor = SceneObject::Create("sensor", &crate);
  sensor.Add<SphereCollider>(1.0f).SetTrigger(true);
  auto& sensorEar = sensor.Add<Listener>();
  Steps(200);
  ASSERT_TRUE(rb.IsSleeping());
  int before = zoneEar.stays;
  Steps(10);
  EXPECT_EQ(zoneEar.stays - before, 20);  // the crate's box and its sensor, every step
  // The sensor rides on the crate: it sees the ground and the zone, never its own body.
  std::sort(sensorEar.log.begin(), sensorEar.log.end());
  EXPECT_EQ(sensorEar.log, (std::vector<std::string>{"tenter Ground 1", "tenter zone 1"}));
}

TEST_F(ContactTest, AZoneAndABodyStandingStillHearOfALayerOrSizeThatChangesWhileNothingMoves) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  constexpr int kAside = 5;
  Physics::IgnoreLayerCollision(0, kAside, true);
  // A lift held in place: a floor and a roof, the roof on a layer the zone does not meet.
  SceneObject& lift = SceneObject::Create("lift");
  lift.transform.SetPosition(Vec3(0, 0.5f, 0));
  lift.Add<BoxCollider>(Vec3(1));  // y in [0, 1]
  SceneObject& roof = SceneObject::Create("roof", &lift);
  roof.transform.SetLocalPosition(Vec3(0, 0.7f, 0));
  roof.Add<BoxCollider>(Vec3(0.6f, 0.4f, 0.6f));  // y in [1, 1.4]
  roof.layer = kAside;
  lift.Add<Rigidbody>(5.0f).SetKinematic(true);
  // A zone over the roof, clear of the floor.
  SceneObject& zone = StaticBox("zone", Vec3(0, 1.6f, 0), Vec3(2, 0.6f, 2));  // y in [1.3, 1.9]
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& ear = zone.Add<Listener>();
  Steps(20);
  EXPECT_TRUE(ear.log.empty());
  // Nothing moves; the roof comes onto a layer the zone meets, then the zone shrinks clear of it.
  roof.layer = 0;
  Steps(1);
  EXPECT_EQ(ear.log, (std::vector<std::string>{"tenter roof 21"}));
  zone.Get<BoxCollider>()->SetSize(Vec3(2, 0.2f, 2));  // y in [1.5, 1.7]
  Steps(1);
  EXPECT_EQ(ear.log, (std::vector<std::string>{"tenter roof 21", "texit roof 22"}));
  EXPECT_EQ(lift.transform.Position(), Vec3(0, 0.5f, 0));
}

TEST_F(ContactTest, ASensorOnAMovingBodyMeetsABodyThatWentToSleepAndLeavesItOnTime) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  Ground();
  // A parked car: a hull and a roof.
  SceneObject& crate = SceneObject::Create("crate");
  crate.transform.SetPosition(Vec3(0, 0.5f, 0));
  crate.Add<BoxCollider>(Vec3(1));  // x in [-0.5, 0.5]
  SceneObject& roof = SceneObject::Create("roof", &crate);
  roof.transform.SetLocalPosition(Vec3(0, 0.7f, 0));
  roof.Add<BoxCollider>(Vec3(0.6f, 0.4f, 0.6f));
  auto& parked = crate.Add<Rigidbody>(5.0f);
  // A cart gliding past above the crate, its sensor hanging down to the crate's height.
  SceneObject& cart = SceneObject::Create("cart");
  cart.transform.SetPosition(Vec3(-10, 3, 0));
  cart.Add<SphereCollider>(0.3f);
  auto& rb = cart.Add<Rigidbody>(1.0f);
  rb.SetUseGravity(false);
  SceneObject& sensor = SceneObject::Create("sensor", &cart);
  sensor.transform.SetLocalPosition(Vec3(0, -2.5f, 0));
  // A box: a box meets the boxes of a body of several parts only while one of the two is awake.
  sensor.Add<BoxCollider>(Vec3(0.8f)).SetTrigger(true);  // clear of the ground
  auto& ear = sensor.Add<Listener>();
  Steps(200);
  ASSERT_TRUE(parked.IsSleeping());
  rb.SetVelocity(Vec3(1, 0, 0));  // 2 cm a step: meets the crate once x > -0.9, after 455 steps
  Steps(445);
  EXPECT_TRUE(ear.log.empty());
  for (int i = 0; i < 120 && ear.log.empty(); ++i) Steps(1);
  ASSERT_EQ(ear.log.size(), 1u);
  EXPECT_EQ(ear.log[0].rfind("tenter crate", 0), 0u);
  EXPECT_NEAR(cart.transform.Position().x, -0.9f, 0.021f);
  EXPECT_TRUE(parked.IsSleeping()) << "a trigger wakes nothing";
  for (int i = 0; i < 120 && ear.log.size() == 1; ++i) Steps(1);
  ASSERT_EQ(ear.log.size(), 2u);
  EXPECT_EQ(ear.log[1].rfind("texit crate", 0), 0u);
  EXPECT_NEAR(cart.transform.Position().x, 0.9f, 0.021f);
}

TEST_F(ContactTest, AHitBoxOnALayerThatMeetsNothingIsFoundWhereverItGoesAndPairsWithNothing) {
  constexpr int kHitBoxes = 22;
  for (int l = 0; l < kLayerCount; ++l) Physics::IgnoreLayerCollision(kHitBoxes, l, true);
  Ground();
  SceneObject& zone = StaticBox("zone", Vec3(0, 1, 12), Vec3(4, 2, 4));
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& zoneEar = zone.Add<Listener>();
  SceneObject& runner = SceneObject::Create("runner");
  runner.transform.SetPosition(Vec3(0, 1, 0));
  auto& rb = runner.Add<Rigidbody>(1.0f);
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(0, 0, 5));  // 10 cm a step, well past the broadphase's margin
  SceneObject& head = SceneObject::Create("head", &runner);
  head.layer = kHitBoxes;
  head.Add<SphereCollider>(0.3f).SetTrigger(true);
  auto& headEar = head.Add<Listener>();

  // Across the zone and beyond: a ray down at each place finds the head there, and nowhere it has left.
  for (int i = 0; i < 6; ++i) {
    Steps(50);
    const Vec3 at = runner.transform.Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, &hit, 10, LayerMask::Of(kHitBoxes),
                                 TriggerQuery::Collide))
        << "at z " << at.z;
    EXPECT_EQ(hit.object, &head);
    EXPECT_FALSE(Physics::Raycast(at + Vec3(0, 3, -2), kVec3Down, nullptr, 10, LayerMask::Of(kHitBoxes),
                                  TriggerQuery::Collide));
    EXPECT_EQ(Physics::OverlapSphere(at, 0.5f, LayerMask::Of(kHitBoxes), TriggerQuery::Collide).size(), 1u);
    EXPECT_TRUE(Physics::SphereCast(at + Vec3(0, 3, 0), 0.1f, kVec3Down, nullptr, 10, LayerMask::Of(kHitBoxes),
                                    TriggerQuery::Collide));
  }
  EXPECT_GT(runner.transform.Position().z, 16.0f);
  EXPECT_TRUE(headEar.log.empty());
  EXPECT_TRUE(zoneEar.log.empty());

  // Put on a layer that meets the zone while inside it, the head is seen at once.
  rb.Teleport(Vec3(0, 1, 12), kQuatIdentity, true);
  rb.SetVelocity(Vec3(0));
  Steps(2);
  EXPECT_TRUE(zoneEar.log.empty());
  head.layer = 0;
  Steps(1);
  ASSERT_EQ(zoneEar.log.size(), 1u);
  EXPECT_EQ(zoneEar.log[0].rfind("tenter head", 0), 0u);
}

TEST_F(ContactTest, AHitBoxOnALayerThatMeetsNothingMovedByItsBoneIsFoundWhereItNowIs) {
  constexpr int kHitBoxes = 22;
  for (int l = 0; l < kLayerCount; ++l) Physics::IgnoreLayerCollision(kHitBoxes, l, true);
  Ground();
  SceneObject& zone = StaticBox("zone", Vec3(3, 1, 0), Vec3(2, 2, 2));
  zone.Get<BoxCollider>()->SetTrigger(true);
  auto& zoneEar = zone.Add<Listener>();
  SceneObject& body = SceneObject::Create("body");
  body.transform.SetPosition(Vec3(0, 1, 0));
  body.Add<Rigidbody>(1.0f).SetKinematic(true);
  SceneObject& arm = SceneObject::Create("arm", &body);
  SceneObject& hand = SceneObject::Create("hand", &arm);
  hand.layer = kHitBoxes;
  hand.transform.SetLocalPosition(Vec3(0, 0, 1));
  hand.Add<SphereCollider>(0.2f).SetTrigger(true);
  Steps(2);

  // The arm swings the hand round as an animator would, between steps and with queries in between: each query of
  // the hit boxes finds the hand where it is now, and nothing where it was.
  auto finds = [&](const Vec3& at) {
    const int32_t mask = LayerMask::Of(kHitBoxes);
    const bool ray = Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, nullptr, 10, mask, TriggerQuery::Collide);
    const bool overlap = !Physics::OverlapSphere(at, 0.1f, mask, TriggerQuery::Collide).empty();
    const bool sweep =
        Physics::SphereCast(at + Vec3(0, 3, 0), 0.05f, kVec3Down, nullptr, 10, mask, TriggerQuery::Collide);
    EXPECT_EQ(ray, overlap) << "at " << at.x << " " << at.z;
    EXPECT_EQ(ray, sweep) << "at " << at.x << " " << at.z;
    return ray;
  };
  Vec3 was = Vec3(0, 1, 1);
  EXPECT_TRUE(finds(was));
  for (float yaw : {90.0f, 180.0f, 270.0f}) {
    arm.transform.SetLocalRotation(AngleAxis(yaw, kVec3Up));
    const Vec3 now = hand.transform.Position();
    EXPECT_TRUE(finds(now)) << "yaw " << yaw;
    EXPECT_FALSE(finds(was)) << "yaw " << yaw;
    was = now;
    Steps(1);
    EXPECT_TRUE(finds(now)) << "yaw " << yaw << " after a step";
  }
  // Swung into the zone and put on a layer that meets it, the hand enters it where it now is.
  arm.transform.SetLocalRotation(AngleAxis(90.0f, kVec3Up));
  Steps(1);
  EXPECT_TRUE(zoneEar.log.empty());
  body.transform.SetPosition(Vec3(2, 1, 0));
  hand.layer = 0;
  Steps(1);
  ASSERT_EQ(zoneEar.log.size(), 1u);
  EXPECT_EQ(zoneEar.log[0].rfind("tenter hand", 0), 0u);
}

// A driver taken from the pool stands apart, then is seated in a car: its sensors, a level below it, must ride with
// the car from then on (they were left where he was seated, reporting what lay there long after the car had gone).
TEST_F(ContactTest, ASensorWhoseParentIsPutUnderAMovingBodyRidesWithItAndMeetsWhatItMeets) {
  SceneObject::Create("clock").Add<StepCounter>();
  Listener::step = 0;
  SceneObject& wall = SceneObject::Create("wall");
  wall.transform.SetPosition(Vec3(0, 1, 10));
  wall.Add<BoxCollider>(Vec3(4, 2, 1));
  wall.Add<Rigidbody>(1.0f).SetKinematic(true);
  SceneObject& car = SceneObject::Create("car");
  car.transform.SetPosition(Vec3(0, 1, 0));
  auto& rb = car.Add<Rigidbody>(1.0f);
  rb.SetUseGravity(false);
  SceneObject& driver = SceneObject::Create("driver");
  driver.transform.SetPosition(Vec3(20, 1, 0));
  SceneObject& sensor = SceneObject::Create("sensor", &driver);
  sensor.layer = 22;
  for (int l = 0; l < kLayerCount; ++l) Physics::IgnoreLayerCollision(22, l, l != 0);
  sensor.Add<BoxCollider>(Vec3(0.5f)).SetTrigger(true);
  auto& ear = sensor.Add<Listener>();
  Steps(2);
  driver.SetParent(&car, false);
  driver.transform.SetLocalPosition(Vec3(0, 0, 1));
  Steps(2);
  rb.SetVelocity(Vec3(0, 0, 5));
  for (int i = 0; i < 4; ++i) {
    Steps(25);
    const Vec3 at = sensor.transform.Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, &hit, 10, LayerMask::Of(22), TriggerQuery::Collide))
        << "at z " << at.z;
    EXPECT_EQ(hit.object, &sensor);
  }
  ASSERT_FALSE(ear.log.empty()) << "the sensor meets the wall the car drives into";
  EXPECT_EQ(ear.log[0].rfind("tenter wall", 0), 0u) << ear.log[0];
}

}  // namespace
}  // namespace bay
