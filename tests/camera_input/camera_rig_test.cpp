#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "../platform/ui/ui_fixture.h"
#include "camera_input/collision/camera_collision.h"
#include "camera_input/collision/transparency_manager.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/dead_camera_mode.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/modes/shop_camera_mode.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/touch/touch_widgets.h"
#include "camera_input/utils/camera_math.h"
#include "camera_input/utils/ring_primitive.h"
#include "content/layers.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/hub/game_manager.h"

namespace bay {
namespace {

/// The camera rig as the gameplay scene holds it: input first, then the rig with its collision and effects, and
/// one mode object per kind beside it; a hero at the origin facing +z and an on-screen look pad.
class CameraRig : public testing::UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    VirtualInput::Clear();
    engine.AddModule(&physics);
    hero = &SceneObject::Create("Hero");
    hero->tag = "Player";
    hero->Add<BoxCollider>(Vec3(0.6f, 1.8f, 0.6f), Vec3(0, 0.9f, 0));

    SceneObject& pad = Element("LookPad", nullptr, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    pad.Add<Image>().color = {1, 1, 1, 0.05f};
    look = &pad.Add<TouchPad>();
    look->HorizontalAxisName = "Horizontal_R";
    look->VerticalAxisName = "Vertical_R";
    look->SetEnabled(false);
    look->SetEnabled(true);

    SceneObject& root = SceneObject::Create("Camera");
    root.SetActive(false);
    SceneObject& inputObj = SceneObject::Create("Input", &root);
    inputObj.Add<ThirdPersonInput>();
    input_ = &inputObj.Add<InputManager>();
    SceneObject& rigObj = SceneObject::Create("Rig", &root);
    rigObj.Add<CollisionConfig>();
    rigObj.Add<CameraCollision>();
    effects = &rigObj.Add<EffectManager>();
    rig = &rigObj.Add<CameraManager>();
    SceneObject& tpObj = SceneObject::Create("ThirdPerson", &root);
    tpObj.Add<ThirdPersonConfig>();
    mode = &tpObj.Add<ThirdPersonCameraMode>();
    SceneObject& bigObj = SceneObject::Create("ThirdPersonBig", &root);
    bigObj.Add<ThirdPersonConfigBIG>();
    big = &bigObj.Add<ThirdPersonCameraModeBIG>();
    SceneObject& deadObj = SceneObject::Create("Dead", &root);
    deadObj.Add<DeadConfig>();
    dead = &deadObj.Add<DeadCameraMode>();
    SceneObject& carObj = SceneObject::Create("ThirdPersonVehicle", &root);
    carObj.Add<CarConfig>();
    vehicle = &carObj.Add<VehicleCameraMode>();
    SceneObject& flyObj = SceneObject::Create("Fly", &root);
    flyObj.Add<FlyConfig>();
    fly = &flyObj.Add<FlyCameraMode>();
    SceneObject& lookObj = SceneObject::Create("LookAt", &root);
    lookObj.Add<LookAtConfig>();
    lookAt = &lookObj.Add<LookAtCameraMode>();
    shop = &SceneObject::Create("Shop", &root).Add<ShopCameraMode>();
    rig->CameraTarget = Ref<SceneObject>(hero);
    rig->ActivateModeOnStart = Ref<CameraMode>(mode);
    root.SetActive(true);
  }
  void TearDown() override {
    VirtualInput::Clear();
    UiWorld::TearDown();
    engine.RemoveModule(&physics);
  }
  SceneObject& Cam() { return rig->Camera(); }
  float Fov() { return ViewLens::Of(Cam()).fieldOfView; }
  float Yaw() {
    Vec3 f = Cam().transform.Forward();
    return std::atan2(f.x, f.z);
  }
  float PitchDown() {
    Vec3 f = Cam().transform.Forward();
    return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * kRad2Deg;
  }
  /// Drags the look pad by `dx` px each frame for `frames` frames.
  void Drag(Vec2 from, Vec2 step, int frames) {
    Finger(9, InputEvent::Kind::FingerDown, from);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Finger(9, InputEvent::Kind::FingerMove, from + step * static_cast<float>(i));
      Frame();
    }
    Finger(9, InputEvent::Kind::FingerUp, from + step * static_cast<float>(frames));
    Frame();
  }
  void ExpectFinitePose() {
    ASSERT_TRUE(IsFinite(Cam().transform.Position()));
    ASSERT_TRUE(IsFinite(Cam().transform.Rotation()));
    ASSERT_TRUE(std::isfinite(Fov()));
  }
  PhysicsWorld physics;
  SceneObject* hero = nullptr;
  TouchPad* look = nullptr;
  InputManager* input_ = nullptr;
  EffectManager* effects = nullptr;
  CameraManager* rig = nullptr;
  ThirdPersonCameraMode* mode = nullptr;
  ThirdPersonCameraModeBIG* big = nullptr;
  DeadCameraMode* dead = nullptr;
  VehicleCameraMode* vehicle = nullptr;
  LookAtCameraMode* lookAt = nullptr;
  FlyCameraMode* fly = nullptr;
  ShopCameraMode* shop = nullptr;
};

/// Drives its object along +x at a set speed in physics steps.
struct Mover : Component {
  float speed = 0;  ///< m/s
  Vec3 direction{1, 0, 0};
  void OnPhysicsStep() { GetTransform().SetPosition(GetTransform().Position() + direction * (speed * Time::Delta())); }
};

TEST_F(CameraRig, StartsBehindAndAboveTheHeroAtFieldOfView60) {
  Frame(30);
  ExpectFinitePose();
  EXPECT_EQ(rig->GetCurrentCameraMode(), mode);
  EXPECT_FALSE(rig->InTransition());  // the first activation does not blend
  EXPECT_FALSE(GameManager::playerIsDriving);
  EXPECT_FLOAT_EQ(Fov(), 60);
  Vec3 p = Cam().transform.Position();
  EXPECT_LT(p.z, -1);
  EXPECT_GT(p.y, 1);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
  EXPECT_FALSE(big->Owner().ActiveSelf());
}

// For its first second the view sits behind him; a hero who turns at once (to a man he strikes) is followed round,
// not jerked round with him in a frame.
TEST_F(CameraRig, TheViewHeldBehindTheHeroTurnsAfterHisQuickTurnsSmoothly) {
  Frame(10);
  hero->transform.SetRotation(QuatFromEuler(Vec3(0, 90, 0)));
  float most = 0, last = Yaw();
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    most = std::max(most, std::fabs(Math::WrapPi(Yaw() - last)));
    last = Yaw();
  }
  EXPECT_LT(most, 10 * kDeg2Rad) << "the view turned " << most * kRad2Deg << " degrees in a frame";
  EXPECT_NEAR(Yaw(), kPi / 2, 0.02f) << "behind him again";
}

TEST_F(CameraRig, LookPadYawsOneRadianPer240PixelsAndSwingsBack) {
  Frame(70);  // past the activation hold behind the hero
  float before = Yaw();
  Drag({1400, 500}, {-10, 0}, 24);  // leftward on screen: the view turns left
  float turned = Math::WrapPi(before - Yaw());
  EXPECT_NEAR(turned, 1, 0.02f);
  Frame(30);  // under the 1 s swing-back timeout: still turned
  EXPECT_NEAR(Math::WrapPi(before - Yaw()), 1, 0.05f);
  Frame(90);
  EXPECT_NEAR(Yaw(), 0, 0.12f);
}

// Walked on along a view turned aside, the hero turns onto its line: the swing back behind his old heading waits for
// that, at any frame rate, and comes once he stands. At ten frames a second it used to land in a frame, turning his
// way back to where he had faced.
TEST_F(CameraRig, TheSwingBackWaitsWhileTheHeroWalkedAlongATurnedViewHasYetToTurnOntoIt) {
  Frame(70);
  Drag({1400, 500}, {-10, 0}, 24);
  const float turned = Yaw();
  ASSERT_NEAR(Math::WrapPi(-turned), 1, 0.05f);
  VirtualInput::RegisterAxis("Vertical");
  VirtualInput::SetAxis("Vertical", 1);  // ahead along the view; the box he is here never turns
  for (int i = 0; i < 30; ++i) engine.Frame(0.1f);
  EXPECT_NEAR(Math::WrapPi(Yaw() - turned), 0, 0.05f) << "three seconds on, the view still looks where it was turned";
  VirtualInput::SetAxis("Vertical", 0);
  for (int i = 0; i < 30; ++i) engine.Frame(0.1f);
  EXPECT_NEAR(Yaw(), 0, 0.12f) << "standing, he has the view behind him again";
}

// A panel shown after the rig woke (the flight panel, the car's) brings a look pad that was enabled later than the
// rig: its drag still turns the view in the frame the finger moves, not one frame behind.
TEST_F(CameraRig, ALookPadShownAfterTheRigTurnsTheViewInTheFrameOfTheDrag) {
  struct Case {
    const char* what;
    Modes::Type kind;
    const char* set;
  };
  const Case cases[] = {
      {"on foot", Modes::Type::ThirdPerson, "Default"},
      {"in flight", Modes::Type::ThirdPerson, "SuperFly"},
      {"at the wheel", Modes::Type::ThirdPersonVehicle, "Default"},
  };
  for (const Case& c : cases) {
    rig->SetMode(c.kind);
    rig->GetCurrentCameraMode()->SetCameraConfigMode(c.set);
    Frame(90);  // past the blend and the hold behind the hero
    look->SetEnabled(false);
    look->SetEnabled(true);
    Finger(9, InputEvent::Kind::FingerDown, {1400, 500});
    Frame();
    const float before = Yaw();
    Finger(9, InputEvent::Kind::FingerMove, {1376, 500});
    Frame();
    const float atOnce = Math::WrapPi(before - Yaw());
    Frame(3);  // the finger stays put
    const float later = Math::WrapPi(before - Yaw()) - atOnce;
    Finger(9, InputEvent::Kind::FingerUp, {1376, 500});
    Frame();
    EXPECT_GT(atOnce, 0.05f) << c.what << ": the view turns left in the frame of the drag";
    EXPECT_NEAR(later, 0, 0.005f) << c.what << ": and nothing of the drag arrives afterwards";
  }
}

TEST_F(CameraRig, PitchStopsAtItsLimits) {
  Frame(70);
  Drag({1400, 100}, {0, 40}, 22);  // up on screen: looks up
  EXPECT_NEAR(PitchDown(), -80, 0.5f);
  Drag({1400, 1000}, {0, -40}, 24);
  Drag({1400, 1000}, {0, -40}, 24);
  EXPECT_NEAR(PitchDown(), 80, 0.5f);
  ExpectFinitePose();
}

// The held mouse turns the view by how far it went and by nothing else: not by how its motion was cut into
// events and frames, not stopped by a held fire button (the pinned cursor rests on the look pad), and not thrown
// by an event with no motion in it or by motion the free cursor made before the hold came back; and while a panel
// frees the cursor the view stays where the mouse left it.
TEST_F(CameraRig, TheHeldMouseTurnsTheViewByItsMotionAloneWhateverTheFramesOrTheClicks) {
  const float kMotion = 240;  // px to the right: the view turns right
  struct Case {
    const char* what;
    std::vector<float> frameTimes;  // one frame each, the motion spread evenly over them
    int eventsPerFrame;
    enum Extra { None, FireHeld, StillEventFarAway, FreeMotionAsTheHoldReturns } extra;
  };
  const Case cases[] = {
      {"one event in one frame at 60 fps", {1 / 60.0f}, 1, Case::None},
      {"twenty events in one frame", {1 / 60.0f}, 20, Case::None},
      {"five events a frame at 20 fps", {0.05f, 0.05f, 0.05f, 0.05f}, 5, Case::None},
      {"one event a frame at uneven rates", {1 / 15.0f, 1 / 90.0f, 0.3f, 1 / 60.0f, 1 / 25.0f, 1 / 120.0f}, 1,
       Case::None},
      {"with the fire button held", {1 / 60.0f, 1 / 60.0f, 1 / 60.0f}, 2, Case::FireHeld},
      {"after an event without motion far from the centre", {1 / 60.0f, 1 / 60.0f}, 1, Case::StillEventFarAway},
      {"after the free cursor moved in the frame the hold came back", {1 / 60.0f}, 1,
       Case::FreeMotionAsTheHoldReturns},
  };
  auto move = [&](Vec2 delta, Vec2 position) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.delta = delta;
    e.position = position;
    input.Inject(e);
  };
  const Vec2 centre(960, 540);
  Frame(70);  // past the activation hold behind the hero
  ASSERT_TRUE(input.CursorCaptured());
  float reference = 0;
  for (const Case& c : cases) {
    const float before = Yaw();
    if (c.extra == Case::FireHeld) {
      input.InjectMouse(InputEvent::Kind::MouseDown, centre);
      Frame();
      EXPECT_FALSE(look->Dragging()) << c.what << ": the held cursor's press leaves the pad to the mouse";
    }
    if (c.extra == Case::StillEventFarAway) {
      move(Vec2(0), {1900, 20});
      Frame();
    }
    if (c.extra == Case::FreeMotionAsTheHoldReturns) {
      input.AddCursorNeed();
      Frame(5);
      move({300, -200}, centre + Vec2(300, -200));
      input.RemoveCursorNeed();
      Frame();

    }
    const int events = static_cast<int>(c.frameTimes.size()) * c.eventsPerFrame;
    for (float dt : c.frameTimes) {
      for (int i = 0; i < c.eventsPerFrame; ++i) move({kMotion / static_cast<float>(events), 0}, centre);
      engine.Frame(dt);
    }
    const float turned = Math::WrapPi(Yaw() - before);
    if (c.extra == Case::FireHeld) {
      input.InjectMouse(InputEvent::Kind::MouseUp, centre);
      Frame();
    }
    if (reference == 0) {
      reference = turned;
      const float degreesPerPixel = reference * kRad2Deg / kMotion;
      EXPECT_GT(degreesPerPixel, 0.1f) << "a desktop hand's turn";
      EXPECT_LT(degreesPerPixel, 0.2f) << "a desktop hand's turn";
      continue;
    }
    EXPECT_NEAR(turned, reference, 0.01f * reference) << c.what;
  }
  ExpectFinitePose();
}

TEST_F(CameraRig, AimSetNarrowsTheViewIn0125Seconds) {
  Frame(10);
  mode->SetCameraConfigMode("Aim");
  Frame(7);  // 0.117 s: not yet there
  EXPECT_GT(Fov(), 40.01f);
  Frame(1);
  EXPECT_NEAR(Fov(), 40, 1e-3f);
  mode->SetCameraConfigMode("Default");
  Frame(8);
  EXPECT_NEAR(Fov(), 60, 1e-3f);
}

TEST_F(CameraRig, PausedFramesHoldThePoseEvenUnderAFall) {
  Frame(30);
  auto& fall = effects->Create<Fall>();
  fall.Mass = 1;
  fall.Strength = 40;
  fall.Damping = 4;
  fall.Force = 3;
  fall.ForceFrames = 3;
  fall.ImpactVelocity = 20;
  fall.Play();
  Frame(3);
  Time::SetScale(0);
  Vec3 held = Cam().transform.Position();
  Frame(20);
  EXPECT_EQ(Cam().transform.Position(), held);
  Time::SetScale(1);
  Frame(60);
  ExpectFinitePose();
}

TEST_F(CameraRig, WallBehindPullsTheCameraInNoNearerThanMinimum) {
  Frame(60);
  float free = mode->TargetDistance();
  ASSERT_GT(free, 1.5f);
  SceneObject& wall = SceneObject::Create("Wall");
  wall.transform.SetPosition({0, 1.5f, -1.2f});
  wall.Add<BoxCollider>(Vec3(6, 4, 0.2f));
  Frame(120);
  EXPECT_GE(mode->TargetDistance(), 0.5f - 1e-4f);
  EXPECT_LT(mode->TargetDistance(), 1.0f);
  EXPECT_LT(ViewLens::Of(Cam()).nearClip, 0.1f);
  SceneObject::DestroyImmediate(wall);
  Frame(120);
  EXPECT_NEAR(mode->TargetDistance(), free, 0.05f);
}

// A building whose face stands just behind the hero, nearer than the least distance the probe allows, or one that a
// swing brings behind the view faster than the camera eases in: the eye stays in front of its face all the while.
TEST_F(CameraRig, TheEyeNeverStandsInsideABuildingBehindTheHero) {
  Frame(60);
  ASSERT_LT(Cam().transform.Position().z, -1.5f) << "behind the hero";
  constexpr float kFace = -0.35f;
  SceneObject& building = SceneObject::Create("Building");
  building.transform.SetPosition({0, 5, kFace - 5});
  building.Add<BoxCollider>(Vec3(20, 10, 10));
  float nearest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    Frame();
    nearest = std::min(nearest, Cam().transform.Position().z - kFace);
  }
  EXPECT_GT(nearest, 0.05f) << "in front of the face from the first frame on";
  EXPECT_LT(Cam().transform.Position().z - kFace, 0.3f) << "and close to it, as near as the wall lets it";
  ExpectFinitePose();
  SceneObject::DestroyImmediate(building);
  Frame(120);
  EXPECT_LT(Cam().transform.Position().z, -1.5f) << "back out once the building is gone";
}

// A car crossing the line behind him eases the eye in only as far as the gap behind it, and back out after it;
// the same car standing there has the eye in front of it, as a wall does.
TEST_F(CameraRig, ACarCrossingBehindHimHoldsTheEyeBehindItAndOneStandingThereBeforeIt) {
  constexpr float kBack = -1.35f, kFront = -0.75f;  // z of the car's faces towards the eye and towards him
  // m the eye's distance may change from one frame to the next: the built-in set returns 40% of the way a step.
  constexpr float kMostPerFrame = 0.25f;
  for (float speed : {0.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    Frame(60);
    ASSERT_LT(Cam().transform.Position().z, kBack - 0.3f) << "behind where the car comes";
    SceneObject& car = SceneObject::Create("Car");
    car.transform.SetPosition({speed > 0 ? -6.0f : 0.0f, 1.5f, (kBack + kFront) / 2});
    Rigidbody& body = car.Add<Rigidbody>(1200.0f);
    car.Add<BoxCollider>(Vec3(3, 4, kFront - kBack));
    body.SetUseGravity(false);
    body.SetVelocity({speed, 0, 0});
    float last = Distance(Cam().transform.Position(), mode->CameraTargetPoint()), most = 0;
    float farthestIn = -1e9f;
    for (int frame = 0; frame < 72; ++frame) {
      Frame();
      const Vec3 eye = Cam().transform.Position();
      const float d = Distance(eye, mode->CameraTargetPoint());
      most = std::max(most, std::fabs(d - last));
      last = d;
      farthestIn = std::max(farthestIn, eye.z);
    }
    if (speed > 0) {
      EXPECT_LT(most, kMostPerFrame);
      EXPECT_LT(farthestIn, kBack - 0.1f) << "behind it all the way";
    } else {
      EXPECT_GT(Cam().transform.Position().z, kFront + 0.1f) << "in front of it";
    }
    SceneObject::DestroyImmediate(car);
    Frame(120);
  }
}

// However near the wall behind him, and from the frame it stands there, the eye keeps to this side of its face
// by the near clip plane's reach, though the least distance and the eased pull-in would take it further.
TEST_F(CameraRig, TheEyeKeepsToThisSideOfAWallFromTheFrameItAppearsHoweverNearItStands) {
  constexpr float kNearPlaneReach = 0.1f;  // m
  Frame(60);
  ASSERT_GT(mode->TargetDistance(), 1.5f);
  for (float gap : {1.2f, 0.45f, 0.25f}) {
    SceneObject& wall = SceneObject::Create("Wall");
    wall.transform.SetPosition({0, 1, -gap - 0.1f});
    wall.Add<BoxCollider>(Vec3(6, 6, 0.2f));
    for (int frame = 0; frame < 90; ++frame) {
      Frame();
      ASSERT_GT(Cam().transform.Position().z, -gap + kNearPlaneReach) << "wall " << gap << " m behind, frame " << frame;
    }
    SceneObject::DestroyImmediate(wall);
    Frame(120);
  }
}

// A driven vehicle's body is looked through by the probes; the eye still never stands inside it, level or stood
// on its nose, though the body wraps the look-at point and the place behind it where the eye would stand.
TEST_F(CameraRig, ChaseCameraKeepsItsEyeOutOfTheVehicleLevelOrStoodOnItsNose) {
  Frame(10);
  SceneObject& car = SceneObject::Create("Car");
  car.transform.SetPosition({0, 0, 30});
  rig->SetCameraTarget(&car);
  rig->SetMode(Modes::Type::ThirdPersonVehicle);
  Config* sets = vehicle->Configuration();
  const float distance = sets->GetFloat("Distance"), lookUp = sets->GetVector3("TargetOffset").y;
  const Vec3 size(2, lookUp + distance + 1, 2 * distance + 2);
  auto& body = car.Add<BoxCollider>(size, Vec3(0, size.y * 0.5f - 0.5f, 0));
  car.Add<IgnoreCollision>();  // as a vehicle being driven carries
  auto expectOutside = [&](const char* how) {
    for (int frame = 0; frame < 90; ++frame) {
      Frame();
      const Vec3 eye = Cam().transform.Position();
      ASSERT_GT(Length(body.ClosestPoint(eye) - eye), 0.1f) << how << ", frame " << frame;
    }
  };
  expectOutside("level");
  car.transform.SetRotation(QuatFromEuler(Vec3(-70, 0, 0)));
  expectOutside("stood on its nose");
  ExpectFinitePose();
}

TEST_F(CameraRig, SeeThroughPropsFadeAndComeBackWithoutPullingTheCameraIn) {
  Frame(60);
  float free = mode->TargetDistance();
  auto glass = Material::Create({0.4f, 0.8f, 0.4f, 1}, "Leaves");
  auto prop = [&](const char* name, Vec3 at) -> SceneObject& {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    o.Add<BoxCollider>(Vec3(4, 4, 0.2f));
    o.Add<TransparentCollision>();
    o.Add<MeshRenderer>().SetMaterial(glass);
    return o;
  };
  SceneObject& near = prop("Tree", {0, 1.5f, -1.2f});
  Frame(60);
  EXPECT_NEAR(mode->TargetDistance(), free, 0.05f);
  EXPECT_NEAR(glass->color.w, 0.5f, 0.01f);
  // A second prop with the same material comes into view while the first is faded.
  SceneObject& far = prop("Sign", {0, 1.5f, -1.6f});
  Frame(30);
  SceneObject::DestroyImmediate(near);
  SceneObject::DestroyImmediate(far);
  Frame(120);
  EXPECT_FLOAT_EQ(glass->color.w, 1);
  EXPECT_EQ(TransparencyManager::Instance().Tracked(), 0);
}

// A crown hanging beside the view line, off the probes' path, fills half the screen unless it fades too; one well
// to the side stays as it is.
TEST_F(CameraRig, SeeThroughPropsBesideTheViewLineFadeToo) {
  Frame(60);
  float free = mode->TargetDistance();
  Vec3 cam = Cam().transform.Position();
  Vec3 middle = (cam + Vec3(0, CameraCollision::kDefaultHeadOffset, 0)) * 0.5f;
  auto crown = [&](const char* name, float offLine) {
    auto leaves = Material::Create({0.4f, 0.8f, 0.4f, 1}, name);
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(middle + Vec3(offLine, 0, 0));
    o.Add<SphereCollider>(1.0f, Vec3(0));
    o.Add<TransparentCollision>();
    o.Add<MeshRenderer>().SetMaterial(leaves);
    return leaves;
  };
  auto beside = crown("Beside", 1 + CameraCollision::kFadeMargin * 0.6f);
  auto away = crown("Away", 1 + CameraCollision::kFadeMargin * 2);
  Frame(60);
  EXPECT_NEAR(mode->TargetDistance(), free, 0.05f) << "the camera keeps its distance";
  EXPECT_NEAR(beside->color.w, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(away->color.w, 1);
}

// Two see-through props, each with its own material: the one the view just left fades back while the next one
// on the line fades, and each reaches its alpha in the time its own fade takes, however the other's goes.
TEST_F(CameraRig, OnePropFadingBackWhileAnotherFadesLeavesEachItsOwnPace) {
  TransparencyManager& fades = TransparencyManager::Instance();
  auto prop = [&](const char* name) {
    auto paint = Material::Create({0.4f, 0.4f, 0.4f, 1}, name);
    SceneObject& o = SceneObject::Create(name);
    o.Add<MeshRenderer>().SetMaterial(paint);
    return std::make_pair(&o, paint);
  };
  auto [left, leftPaint] = prop("Left");
  auto [next, nextPaint] = prop("Next");
  for (int i = 0; i < 30; ++i) {
    fades.UpdateObject(*left);
    Frame(1);
  }
  ASSERT_NEAR(leftPaint->color.w, fades.TransparencyMax, 0.01f);
  for (int i = 0; i < 30; ++i) {  // half a second: five fade times in, two and a half back
    fades.UpdateObject(*next);
    Frame(1);
  }
  EXPECT_NEAR(nextPaint->color.w, fades.TransparencyMax, 0.02f) << "the next one has faded";
  EXPECT_GT(leftPaint->color.w, 0.85f) << "the one left has come most of the way back";
}

// The frustum test is of the rig's view, shown or hidden (the shop's preview hides it).
TEST_F(CameraRig, APointCountsAsInViewWhenItLiesInTheRigsViewShownOrHidden) {
  Frame(60);
  const Vec3 eye = Cam().transform.Position(), forward = Cam().transform.Forward();
  const Vec3 right = Cam().transform.Rotation() * kVec3Right;
  struct Case {
    float along, aside;  ///< m ahead of the eye and to its right
    bool inView;
  } cases[] = {{10, 0, true}, {10, 3, true}, {10, 40, false}, {-0.3f, 0, false}, {-3, 0, false}};
  for (bool shown : {true, false}) {
    rig->SetCameraStatus(shown);
    for (const Case& c : cases)
      EXPECT_EQ(CameraManager::IsInCameraFrustrum(eye + forward * c.along + right * c.aside), c.inView)
          << c.along << " m ahead, " << c.aside << " m aside, view " << (shown ? "shown" : "hidden");
  }
}

// A body in the view's cone behind a building is out of the player's sight. What passes for no wall: a car on the
// line, what the view sees through or passes, and a wall to the waist of a body that shows above it.
TEST_F(CameraRig, ABodyBehindABuildingIsOutOfSightButNotOneBehindWhatTheViewSeesPast) {
  constexpr int kBuildings = layers::kSimpleStaticObject;
  LayerNames::Set(kBuildings, layers::LayerName(kBuildings));
  Frame(60);
  const Vec3 body(2, 0, 20);
  ASSERT_TRUE(CameraManager::IsInCameraFrustrum(body, CameraManager::BodyBounds));
  enum class Wall { None, Building, Car, SeeThrough, Passed, WaistHigh };
  struct Case {
    const char* name;
    Wall wall;
    bool hidden;
  } cases[] = {{"nothing", Wall::None, false},       {"a building", Wall::Building, true},
               {"a car", Wall::Car, false},          {"a see-through prop", Wall::SeeThrough, false},
               {"a wire fence", Wall::Passed, false}, {"a low wall", Wall::WaistHigh, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* wall = nullptr;
    if (c.wall != Wall::None) {
      const float height = c.wall == Wall::WaistHigh ? 1.2f : 8;
      wall = &SceneObject::Create("Wall");
      wall->layer = kBuildings;
      wall->transform.SetPosition(Vec3(2, height / 2, 10));
      wall->Add<BoxCollider>(Vec3(10, height, 0.4f));
      if (c.wall == Wall::Car) wall->Add<Rigidbody>().SetKinematic(true);
      if (c.wall == Wall::SeeThrough) wall->Add<TransparentCollision>();
      if (c.wall == Wall::Passed) wall->Add<IgnoreCollision>();
    }
    EXPECT_EQ(CameraManager::IsHiddenBehindSolids(body, CameraManager::BodyBounds), c.hidden);
    EXPECT_EQ(CameraManager::IsInSight(body), !c.hidden);
    if (wall) SceneObject::DestroyImmediate(*wall);
  }
  LayerNames::Clear();
}

// The zoom factor grows as d / (ln d + 1) beyond one metre and is the distance itself within it.
TEST_F(CameraRig, TheZoomFactorFlattensBeyondOneMetre) {
  Frame(2);
  const Vec3 look = mode->CameraTargetPoint();
  struct Case {
    float distance, factor;
  } cases[] = {{0.5f, 0.5f}, {1, 1}, {std::exp(1.0f), std::exp(1.0f) / 2}, {10, 10 / (std::log(10.0f) + 1)}};
  for (const Case& c : cases) {
    Cam().transform.SetPosition(look - Vec3(0, 0, c.distance));
    EXPECT_NEAR(mode->GetZoomFactor(), c.factor, 1e-4f) << c.distance;
  }
}

TEST_F(CameraRig, ModeSwitchBlendsWithinItsTimeLimitAndRejectsUnknownKinds) {
  Frame(10);
  // Of three listeners to the blend's end, one is taken off again and the owner of another is destroyed first.
  int finished = 0, unregistered = 0, gone = 0;
  SceneObject& listener = SceneObject::Create("Listener");
  SceneObject& leaver = SceneObject::Create("Leaver");
  rig->RegisterTransitionCallback(&listener, 0, [&] { ++finished; });
  rig->RegisterTransitionCallback(&listener, 1, [&] { ++unregistered; });
  rig->RegisterTransitionCallback(&leaver, 0, [&] { ++gone; });
  rig->UnregisterTransitionCallback(&listener, 1);
  SceneObject::Destroy(leaver);
  Frame(1);
  EXPECT_EQ(rig->SetMode(Modes::Type::ThirdPerson), mode);  // current: nothing happens
  EXPECT_FALSE(rig->InTransition());
  rig->SetMode(Modes::Type::ThirdPersonBig);
  EXPECT_TRUE(rig->InTransition());
  EXPECT_TRUE(GameManager::playerIsDriving);
  Frame(62);
  EXPECT_FALSE(rig->InTransition());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(unregistered, 0) << "a listener taken off is not called";
  EXPECT_EQ(gone, 0) << "nor one whose owner is gone";
  EXPECT_THROW(rig->SetMode(Modes::Type::Orbit), std::out_of_range);
  EXPECT_EQ(rig->GetCurrentCameraMode(), big);
  rig->ResetCameraMode();
  Frame(40);
  ExpectFinitePose();
  EXPECT_FALSE(GameManager::playerIsDriving);
}

// Switching to a view on the hero's other side (he turned round, or pushed off a wall into a glide) swings the eye
// round him, never straight through his body, and still lands on the new view within the blend's time.
TEST_F(CameraRig, ASwitchToAViewOnTheHerosOtherSideSwingsRoundHimNotThroughHim) {
  struct Case {
    const char* what;
    float below;  // m the old eye stood under the look-at point
  };
  for (const Case& c : {Case{"level", 0}, Case{"from below", 1.2f}}) {
    rig->SetMode(Modes::Type::ThirdPerson);
    hero->transform.SetPositionAndRotation({0, 0, 0}, kQuatIdentity);
    Frame(70);
    // He turns to face the view; the old pose stands before his face.
    hero->transform.SetRotation(AngleAxis(180, kVec3Up));
    Cam().transform.SetPosition(Cam().transform.Position() - Vec3(0, c.below, 0));
    rig->SetMode(Modes::Type::Fly);
    float nearest = 1e9f;
    const float start = Distance(Cam().transform.Position(), hero->transform.Position() + Vec3(0, 1.6f, 0));
    for (int i = 0; i < 70; ++i) {
      Frame(1);
      nearest = std::min(nearest, Distance(Cam().transform.Position(), fly->CameraTargetPoint()));
    }
    const float end = Distance(Cam().transform.Position(), fly->CameraTargetPoint());
    EXPECT_FALSE(rig->InTransition()) << c.what;
    EXPECT_GT(Cam().transform.Position().z, 0.5f) << c.what << ": behind him now";
    EXPECT_GT(nearest, 0.9f * std::min(start, end)) << c.what << ": the eye cut through him";
  }
}

TEST_F(CameraRig, ChaseCameraTurnsToTravelAboveItsSpeedAndBacksOffWithSpeed) {
  Frame(10);
  SceneObject& car = SceneObject::Create("Car");
  car.transform.SetPosition({0, 0, 30});
  auto& mover = car.Add<Mover>();
  mover.speed = 25 / VehicleCameraMode::kKmhPerMps;
  rig->SetCameraTarget(&car);
  rig->SetMode(Modes::Type::ThirdPersonVehicle);
  Frame(60);
  EXPECT_NEAR(ViewLens::Of(Cam()).fieldOfView, 65, 0.01f);
  EXPECT_NEAR(vehicle->Yaw(), 0, 0.02f);  // held behind the car's heading for the second after it takes over
  Frame(60 * 3);
  EXPECT_TRUE(vehicle->FollowsTravel());
  EXPECT_NEAR(vehicle->Yaw(), kPi / 2, 0.02f);
  mover.speed = 3 / VehicleCameraMode::kKmhPerMps;  // above a tenth of 20 km/h: still following
  Frame(30);
  EXPECT_TRUE(vehicle->FollowsTravel());
  mover.speed = 120 / VehicleCameraMode::kKmhPerMps;
  Frame(120);
  float d = vehicle->Configuration()->GetFloat("Distance");
  EXPECT_NEAR(vehicle->TargetDistance(), 2 * d, 0.05f * d);
  mover.speed = 1 / VehicleCameraMode::kKmhPerMps;
  Frame(30);
  EXPECT_FALSE(vehicle->FollowsTravel());
  ExpectFinitePose();
}

TEST_F(CameraRig, ChaseCameraSwingsRoundAReversingCarLevelNotOverTheTop) {
  Frame(10);
  SceneObject& car = SceneObject::Create("Car");
  car.transform.SetPosition({0, 0, 30});
  auto& mover = car.Add<Mover>();
  mover.direction = {0, 0, -1};  // backwards along its nose
  mover.speed = 30 / VehicleCameraMode::kKmhPerMps;
  rig->SetCameraTarget(&car);
  rig->SetMode(Modes::Type::ThirdPersonVehicle);
  vehicle->Configuration()->SetFloat("Default", "DefaultYRotation", 12);
  float steepest = -90;
  for (int i = 0; i < 60 * 5; ++i) {
    Frame(1);
    steepest = std::max(steepest, PitchDown());
  }
  EXPECT_TRUE(vehicle->FollowsTravel());
  EXPECT_NEAR(std::fabs(vehicle->Yaw()), kPi, 0.05f);  // now looking the way it goes
  EXPECT_LT(steepest, 13.0f) << "the swing stays at its pitch, never down through the ground";
  ExpectFinitePose();
}

TEST_F(CameraRig, FlyCameraTiltsDownTheFlightPath) {
  Frame(10);
  auto& mover = hero->Add<Mover>();
  mover.direction = Normalize(Vec3(0, -1, 1));
  mover.speed = 12;
  hero->transform.SetPosition({0, 200, 0});
  rig->SetMode(Modes::Type::Fly);
  Frame(80);
  EXPECT_NEAR(PitchDown(), 45, 1);
  EXPECT_NEAR(Yaw(), 0, 0.02f);
  ExpectFinitePose();
}

// With no follow spring the fly view keeps the hero's own position each frame, but a dead zone still holds: a small
// drift inside it leaves the follow point where it was, and only what goes beyond it is followed.
TEST_F(CameraRig, FlyCameraWithoutASpringKeepsItsDeadZone) {
  Frame(10);
  hero->transform.SetPosition({0, 50, 0});
  rig->SetMode(Modes::Type::Fly);
  ASSERT_NE(fly->Configuration(), nullptr);
  Config& sets = *fly->Configuration();
  for (const char* set : {"Default", "Glide"}) {
    sets.SetFloat(set, "Spring", 0);
    sets.SetVector2(set, "DeadZone", Vec2(2, 2));
  }
  Frame(30);
  const float startX = fly->CameraTargetPoint().x;
  hero->transform.SetPosition({1, 50, 0});
  Frame(30);
  EXPECT_NEAR(fly->CameraTargetPoint().x, startX, 0.05f) << "a metre's drift stays inside the dead zone";
  hero->transform.SetPosition({6, 50, 0});
  Frame(60);
  EXPECT_GT(fly->CameraTargetPoint().x, startX + 3) << "beyond it the view follows";
  EXPECT_LT(fly->CameraTargetPoint().x, 6 - 1) << "and keeps the hero inside the zone";
  ExpectFinitePose();
}

TEST_F(CameraRig, LookAtTurnsToAPointAndReportsTheEndOnce) {
  Frame(10);
  rig->SetCameraTarget(nullptr);
  rig->SetMode(Modes::Type::LookAt);
  Frame(70);
  // Of three listeners, one is taken off after the first turn and the owner of another goes before it ends.
  int done = 0, takenOff = 0, gone = 0;
  SceneObject& listener = SceneObject::Create("Listener");
  SceneObject& leaver = SceneObject::Create("Leaver");
  lookAt->RegisterFinishCallback(&listener, 0, [&] { ++done; });
  lookAt->RegisterFinishCallback(&listener, 1, [&] { ++takenOff; });
  lookAt->RegisterFinishCallback(&leaver, 0, [&] { ++gone; });
  Vec3 from = Cam().transform.Position();
  Vec3 point = from + Vec3(10, 0, 0);
  lookAt->LookAt(point, 0.5f);
  SceneObject::Destroy(leaver);
  Frame(40);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(takenOff, 1);
  EXPECT_EQ(gone, 0) << "a listener whose owner is gone is not called";
  EXPECT_FALSE(lookAt->Turning());
  EXPECT_NEAR(Yaw(), kPi / 2, 1e-3f);
  lookAt->UnregisterFinishCallback(&listener, 1);
  lookAt->LookAt(from + Vec3(0, 0, 10), -1);  // a negative time lands in one late step
  Frame();
  EXPECT_EQ(done, 2);
  EXPECT_EQ(takenOff, 1) << "nor one taken off";
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
}

// The shop's viewpoint stands 2 m along the negative local x of the item's parent, at the item's height and depth,
// and looks at it; the view eases there from its own pose, so the rig's blend from the view before does not hold
// it back. Another item places it anew.
TEST_F(CameraRig, ShopViewEasesToItsViewpointBesideTheItemWhileTheRigBlends) {
  Frame(10);
  SceneObject& rack = SceneObject::Create("Rack");
  rack.transform.SetPositionAndRotation({5, 1, 8}, QuatFromEuler(Vec3(0, 90, 0)));
  auto item = [&](const char* name, Vec3 local) -> SceneObject& {
    SceneObject& o = SceneObject::Create(name, &rack);
    o.transform.SetLocalPosition(local);
    return o;
  };
  SceneObject& first = item("First", {0.5f, 0.2f, 0.3f});
  SceneObject& second = item("Second", {0.5f, 0.2f, -0.6f});
  shop->CameraSpeed = 0.06f;
  rig->SetCameraTarget(&first);
  rig->SetMode(shop);
  ASSERT_TRUE(rig->InTransition());
  auto viewpoint = [&](const SceneObject& o) {
    return rack.transform.TransformPoint(Vec3(-2, o.transform.LocalPosition().y, o.transform.LocalPosition().z));
  };
  ASSERT_TRUE(shop->positionFinder);
  EXPECT_LT(Distance(shop->positionFinder->transform.Position(), viewpoint(first)), 1e-4f);
  Frame(90);
  EXPECT_LT(Distance(Cam().transform.Position(), viewpoint(first)), 0.1f) << "there half a second after the blend";
  EXPECT_GT(Dot(Cam().transform.Forward(), Normalize(first.transform.Position() - Cam().transform.Position())), 0.99f)
      << "looking at the item";
  rig->SetCameraTarget(&second);
  EXPECT_LT(Distance(shop->positionFinder->transform.Position(), viewpoint(second)), 1e-4f);
  Frame(60);
  EXPECT_LT(Distance(Cam().transform.Position(), viewpoint(second)), 0.05f);
}

TEST_F(CameraRig, DeadCameraLooksDown50DegreesAndCircles) {
  Frame(30);
  rig->SetMode(Modes::Type::Dead);
  Frame(70);  // the blend is over
  float before = dead->Yaw();
  Frame(60);
  EXPECT_NEAR(Math::WrapPi(dead->Yaw() - before), 0.5f, 0.01f);
  EXPECT_NEAR(PitchDown(), 50, 0.01f);
  ExpectFinitePose();
  rig->ResetCameraMode();
  Frame(90);
  EXPECT_NEAR(Yaw(), 0, 1e-3f);
}


// ---- Camera volumes ----

TEST_F(CameraRig, VolumeEasesDistanceAlongSmoothstepIgnoresASecondTriggerAndUndoesOnTheSetsItChanged) {
  Frame(2);
  hero->Add<CameraTrigger>();
  SceneObject& other = SceneObject::Create("Other");
  other.Add<CameraTrigger>();
  auto& otherCol = other.Add<SphereCollider>();
  SceneObject& vol = SceneObject::Create("Volume");
  auto& e = vol.Add<CameraEvent>();
  e.Type = CameraEvent::EventType::ConfigParam;
  e.StringParam0 = "Distance";
  e.ConfigParamValueType = Config::ConfigValue::Range;
  e.ConfigParamFloat = 7;
  e.SmoothFloatParams = true;
  e.SmoothTimeout = 1;
  e.RestoreOnExit = true;
  Config& c = *mode->Configuration();
  const std::string set = c.GetCurrentMode();
  const float base = c.GetFloat(set, "Distance");
  Collider& heroCol = *hero->Get<Collider>();
  e.OnTriggerEnter(heroCol);
  Frame(30);  // half-way in time: smoothstep is half-way in value
  EXPECT_NEAR(c.GetFloat(set, "Distance"), (base + 7) / 2, 0.15f);
  e.OnTriggerEnter(otherCol);  // busy: ignored
  e.OnTriggerExit(otherCol);   // not the trigger that set it off
  Frame(40);
  EXPECT_FLOAT_EQ(c.GetFloat(set, "Distance"), 7);
  EXPECT_TRUE(e.Busy());
  // The hero drives off: the undo still goes to the on-foot sets, not the car's.
  rig->SetMode(Modes::Type::ThirdPersonVehicle);
  Config& car = *vehicle->Configuration();
  const float carDistance = car.GetFloat(car.GetCurrentMode(), "Distance");
  e.OnTriggerExit(heroCol);
  Frame(70);
  EXPECT_FALSE(e.Busy());
  EXPECT_EQ(e.RunningTweens(), 0u);
  EXPECT_FLOAT_EQ(c.GetFloat(set, "Distance"), base);
  EXPECT_FLOAT_EQ(car.GetFloat(car.GetCurrentMode(), "Distance"), carDistance);
}

TEST_F(CameraRig, VolumeRestoresOnItsTimeoutAndAnActiveSetIsLeftAlone) {
  Frame(2);
  hero->Add<CameraTrigger>();
  Collider& heroCol = *hero->Get<Collider>();
  Config& c = *mode->Configuration();
  SceneObject& vol = SceneObject::Create("Volume");
  auto& timed = vol.Add<CameraEvent>();
  timed.Type = CameraEvent::EventType::ConfigParam;
  timed.StringParam0 = "TargetOffset";
  timed.ConfigParamValueType = Config::ConfigValue::Vector3;
  timed.ConfigParamVector3 = {1, 2, 3};
  timed.RestoreOnTimeout = true;
  timed.RestoreTimeout = 2;
  const std::string set = c.GetCurrentMode();
  const Vec3 old = c.GetVector3(set, "TargetOffset");
  timed.OnTriggerEnter(heroCol);
  EXPECT_EQ(c.GetVector3(set, "TargetOffset"), Vec3(1, 2, 3)) << "without easing: at once";
  Frame(110);
  EXPECT_EQ(c.GetVector3(set, "TargetOffset"), Vec3(1, 2, 3)) << "still inside, before the timeout";
  Frame(20);
  EXPECT_EQ(c.GetVector3(set, "TargetOffset"), old) << "restored 2 s after entry, the hero still inside";

  auto& same = SceneObject::Create("Volume2").Add<CameraEvent>();
  same.Type = CameraEvent::EventType::ConfigMode;
  same.StringParam0 = set;
  same.RestoreOnExit = true;
  same.OnTriggerEnter(heroCol);
  ASSERT_TRUE(c.SetCameraMode("Aim"));
  same.OnTriggerExit(heroCol);
  EXPECT_EQ(c.GetCurrentMode(), "Aim") << "the volume changed nothing, so it undoes nothing";
}

TEST_F(CameraRig, CustomPresetWaypointLandsOnTheGroundUnderThePointerPastSeeThroughProps) {
  SceneObject& ground = SceneObject::Create("Ground");
  ground.Add<BoxCollider>(Vec3(60, 1, 60), Vec3(0, -0.5f, 0));
  CustomInput& custom = input_->Owner().Add<CustomInput>();
  Frame(30);  // past start-up, which selects the touch preset
  input_->SetInputPreset(InputPreset::Custom);
  ASSERT_EQ(input_->GetInputPresetCurrent(), &custom);
  Camera& lens = ViewLens::Of(Cam());
  const Vec3 target(0.5f, 0, 7);
  Vec3 screen = lens.WorldToScreenPoint(target);
  ASSERT_GT(screen.z, 0) << "the point lies ahead of the view";

  custom.OnWaypoint(Vec2(screen.x, screen.y));
  Vec3 got = input_->GetInput<Vec3>(InputType::WaypointPos, Vec3(-99));
  EXPECT_LT(Distance(got, target), 0.05f);
  Frame(3);
  EXPECT_LT(Distance(input_->GetInput<Vec3>(InputType::WaypointPos, Vec3(-99)), target), 0.05f)
      << "pushed values stay between frames";

  // A see-through sign in the way is passed over; a solid crate is where the waypoint lands.
  SceneObject& sign = SceneObject::Create("Sign");
  sign.tag = "CameraTransparent";
  sign.transform.SetPosition(target + Vec3(0, 1, -3));
  sign.Add<BoxCollider>(Vec3(3, 3, 0.2f));
  custom.OnWaypoint(Vec2(screen.x, screen.y));
  EXPECT_LT(Distance(input_->GetInput<Vec3>(InputType::WaypointPos, Vec3(-99)), target), 0.05f);
  SceneObject::DestroyImmediate(sign);
  SceneObject& crate = SceneObject::Create("Crate");
  crate.transform.SetPosition(target + Vec3(0, 0.5f, -2));
  crate.Add<BoxCollider>(Vec3(2, 3, 0.2f));
  custom.OnWaypoint(Vec2(screen.x, screen.y));
  got = input_->GetInput<Vec3>(InputType::WaypointPos, Vec3(-99));
  EXPECT_NEAR(got.z, target.z - 2.1f, 0.05f) << "on the crate's near face";

  // A pointer at the empty sky finds nothing and leaves the last waypoint in place.
  custom.OnWaypoint(Vec2(screen.x, static_cast<float>(Camera::ScreenSize().y) - 2.0f));
  EXPECT_NEAR(input_->GetInput<Vec3>(InputType::WaypointPos, Vec3(-99)).z, target.z - 2.1f, 0.05f);
}

// What a broken frame can hand the rig: a look axis that is not a number, a target flung so far that its squared
// distance overflows, a set value that is not a number, the target on the view itself. No mode lets any of it into
// the pose, and each frame shows the last good pose until the input is sane again.
TEST_F(CameraRig, NoModeTakesANonFinitePoseWhateverItIsFed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
  };
  Vec3 home = hero->transform.Position();
  auto SetParam = [&](const char* name, float v) {
    if (Config* c = rig->GetCurrentCameraMode()->Configuration()) c->SetFloat(c->GetCurrentMode(), name, v);
  };
  std::vector<Case> cases = {
      {"look axis NaN", [&] { VirtualInput::SetAxis("Horizontal_R", nan); VirtualInput::SetAxis("Vertical_R", nan); },
       [&] { VirtualInput::SetAxis("Horizontal_R", 0); VirtualInput::SetAxis("Vertical_R", 0); }},
      {"target flung far off", [&] { hero->transform.SetPosition(Vec3(3e37f, 0, -3e37f)); },
       [&] { hero->transform.SetPosition(home); }},
      {"target on the view", [&] { hero->transform.SetPosition(Cam().transform.Position()); },
       [&] { hero->transform.SetPosition(home); }},
      {"distance NaN", [&] { SetParam("Distance", nan); }, [&] { SetParam("Distance", 3); }},
      {"field of view NaN", [&] { SetParam("FOV", nan); }, [&] { SetParam("FOV", 60); }},
  };
  for (Modes::Type kind : {Modes::Type::ThirdPerson, Modes::Type::ThirdPersonBig, Modes::Type::ThirdPersonVehicle,
                           Modes::Type::Fly, Modes::Type::Dead, Modes::Type::LookAt}) {
    rig->SetMode(kind);
    Frame(20);
    for (Case& c : cases) {
      c.spoil();
      for (int i = 0; i < 10; ++i) {
        Frame();
        ASSERT_NO_FATAL_FAILURE(ExpectFinitePose()) << c.what << " under mode " << static_cast<int>(kind);
      }
      c.mend();
      Frame(30);
      ASSERT_NO_FATAL_FAILURE(ExpectFinitePose()) << c.what << " mended, mode " << static_cast<int>(kind);
    }
  }
}

TEST(RingPrimitiveGeometry, SegmentsAndSizesAreHeldToTheirRangesAndTheRingFacesUpOnceMade) {
  struct Case {
    int segments, built;
    float a, b, thickness, outerX, outerZ;
  } cases[] = {{2, 3, 3, 3, 0.1f, 2.598f, 3}, {500, 100, 2, 1, 0.1f, 2, 1}, {60, 60, 150, -4, 0.5f, 100, 0}};
  for (const Case& c : cases) {
    MeshData m = RingPrimitive::GenerateGeometry(c.a, c.b, c.thickness, c.segments);
    EXPECT_EQ(m.VertexCount(), static_cast<size_t>(2 * c.built)) << c.segments;
    EXPECT_EQ(m.TriangleCount(), static_cast<size_t>(2 * c.built)) << c.segments;
    // The outer rim starts on +z at the second radius and passes its widest x a third or a quarter round.
    EXPECT_NEAR(m.positions[0].z, c.outerZ, 1e-3f) << c.segments;
    EXPECT_NEAR(m.positions[1].z, c.outerZ - c.thickness, 1e-3f) << "the inner rim, " << c.segments;
    EXPECT_NEAR(m.positions[2 * (c.built % 4 ? 1 : c.built / 4)].x, c.outerX, 1e-3f) << c.segments;
    for (uint32_t i : m.indices) ASSERT_LT(i, m.VertexCount());
  }
  Engine engine;
  SceneObject& ring = RingPrimitive::Create(3, 3, 0.1f, 50, Vec4(1, 0, 0, 1));
  EXPECT_EQ(ring.name, "DebugRing");
  const MeshData& m = ring.Get<MeshRenderer>()->mesh->Data();
  EXPECT_NEAR((ring.transform.Rotation() * m.normals.front()).y, 1, 1e-5f) << "made facing down, turned over";
  engine.Shutdown();
}

TEST_F(CameraRig, TheTargetMarkerSitsOnTheLookAtPointAndTheDeadZoneRingRoundTheFollowPoint) {
  Frame(30);
  EXPECT_EQ(mode->TargetDummy(), nullptr) << "no marker unless asked for";
  mode->ShowTargetDummy = true;
  Frame(2);
  SceneObject* marker = mode->TargetDummy();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->ActiveInHierarchy());
  EXPECT_LT(Distance(marker->transform.Position(), mode->CameraTargetPoint()), 1e-4f);
  float d = Distance(Cam().transform.Position(), marker->transform.Position());
  EXPECT_NEAR(marker->transform.LocalScale().x, std::min(d, 70.0f) / 70, 0.01f);
  EXPECT_EQ(marker->Get<Collider>(), nullptr) << "the camera's probes never meet it";
  mode->ShowTargetDummy = false;
  Frame();
  EXPECT_FALSE(marker->ActiveSelf());

  // A dead zone of 2 by 1 drawn as a ring two metres over the follow point, the hero walking out of it.
  mode->Configuration()->SetVector2("Default", "DeadZone", Vec2(2, 1));
  mode->dbgRing = true;
  rig->SetMode(Modes::Type::ThirdPersonBig);
  rig->SetMode(Modes::Type::ThirdPerson);
  ASSERT_NE(mode->DebugRing(), nullptr);
  auto& walk = hero->Add<Mover>();
  walk.speed = 3;
  walk.direction = {0, 0, 1};
  Frame(90);
  SceneObject* ring = mode->DebugRing();
  EXPECT_TRUE(ring->ActiveInHierarchy());
  EXPECT_LT(Distance(ring->transform.Position(), mode->FollowPoint() + Vec3(0, 2, 0)), 0.2f);
  float x = 0, z = 0;
  for (const Vec3& p : ring->Get<MeshRenderer>()->mesh->Data().positions)
    x = std::max(x, std::fabs(p.x)), z = std::max(z, std::fabs(p.z));
  EXPECT_NEAR(x, 2, 0.01f) << "the dead zone's half-axes";
  EXPECT_NEAR(z, 1, 1e-3f);
  float lag = Distance(hero->transform.Position(), mode->FollowPoint());
  EXPECT_GT(lag, 0.9f) << "the follow point trails by the dead zone";
  EXPECT_LT(lag, 2.3f);
  ExpectFinitePose();
}

/// Rocks its object back and forth along its nose by `amp` each physics step, as a car on a kerb or rough grass.
struct Rocker : Component {
  float amp = 0.01f;  ///< m per step: 1.8 km/h either way
  int steps = 0;
  void OnPhysicsStep() {
    GetTransform().SetPosition(GetTransform().Position() + GetTransform().Forward() * (steps++ % 2 ? amp : -amp));
  }
};

// After a look aside, a car rolling slowly by fits (each step's speed now over, now under a tenth of the speed from
// which the view follows the travel) still has the view come back behind it within a few seconds; a car that only
// rocks where it stands keeps the view where the player put it.
TEST_F(CameraRig, AfterALookTheChaseViewComesBackBehindACarRollingByFitsButNotOneStanding) {
  struct Case {
    float kmh;
    bool comesBack;
  };
  for (Case c : {Case{0, false}, Case{3, true}, Case{10, true}}) {
    SCOPED_TRACE(c.kmh);
    SceneObject& car = SceneObject::Create("Car");
    car.transform.SetPosition({0, 0, 30});
    auto& mover = car.Add<Mover>();
    mover.direction = {0, 0, 1};
    mover.speed = c.kmh / VehicleCameraMode::kKmhPerMps;
    car.Add<Rocker>();
    rig->SetCameraTarget(&car);
    rig->SetMode(Modes::Type::ThirdPersonVehicle);
    Frame(70);
    Drag({1400, 500}, {-10, 0}, 36);  // a look of 1.5 rad aside
    ASSERT_GT(std::fabs(vehicle->Yaw()), 1.4f);
    Frame(60 * 4);
    if (c.comesBack)
      EXPECT_LT(std::fabs(Math::WrapPi(vehicle->Yaw())), 0.05f);
    else
      EXPECT_GT(std::fabs(vehicle->Yaw()), 1.4f);
    rig->SetCameraTarget(hero);
    rig->SetMode(Modes::Type::ThirdPerson);
    SceneObject::Destroy(car);
    Frame(5);
  }
}

}  // namespace
}  // namespace bay
