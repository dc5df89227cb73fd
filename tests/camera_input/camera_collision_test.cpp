#include <gtest/gtest.h>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/collision/transparency_manager.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace bay {
namespace {

/// The collision service on a rig with an on-foot and a chase mode, probed directly: a hero's head at (0, 1.6, 0),
/// the camera looking along +z, so the probes run back along −z.
class CameraCollisionProbes : public ::testing::Test {
 protected:
  static constexpr Vec3 kHead{0, 1.6f, 0};
  static constexpr Vec3 kForward{0, 0, 1};

  void SetUp() override {
    Time::Reset();
    engine.AddModule(&physics);
    hero = &SceneObject::Create("Hero");
    SceneObject& root = SceneObject::Create("Camera");
    root.SetActive(false);
    SceneObject::Create("Input", &root).Add<InputManager>();
    SceneObject& rigObj = SceneObject::Create("Rig", &root);
    sets = &rigObj.Add<CollisionConfig>();
    collision = &rigObj.Add<CameraCollision>();
    rig = &rigObj.Add<CameraManager>();
    SceneObject& tp = SceneObject::Create("ThirdPerson", &root);
    tp.Add<ThirdPersonConfig>();
    onFoot = &tp.Add<ThirdPersonCameraMode>();
    SceneObject& car = SceneObject::Create("ThirdPersonVehicle", &root);
    car.Add<CarConfig>();
    car.Add<VehicleCameraMode>();
    rig->CameraTarget = Ref<SceneObject>(hero);
    rig->ActivateModeOnStart = Ref<CameraMode>(onFoot);
    root.SetActive(true);
    Frame();
    const std::string& set = sets->GetCurrentMode();
    sets->SetFloat(set, "TargetSphereRadius", 0);
    sets->SetFloat(set, "RaycastTolerance", 0.5f);
    sets->SetFloat(set, "MinDistance", 0.5f);
    Frame(60);  // the working values ease to the set's
  }
  void TearDown() override {
    engine.Shutdown();
    engine.RemoveModule(&physics);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  SceneObject& Wall(const char* name, Vec3 at, Vec3 size = {6, 6, 0.2f}) {
    SceneObject& o = SceneObject::Create(name);
    o.transform.SetPosition(at);
    o.Add<BoxCollider>(size);
    Frame();  // the physics world takes it in at its step
    return o;
  }
  /// The clear fraction and the allowed distance for a look-at point `lookAt` and a wanted distance of 4.
  std::pair<float, float> Probe(Vec3 lookAt, float distance = 4) {
    float clear = -1, allowed = -1;
    collision->ProcessCollision(lookAt, kHead, kForward, distance, clear, allowed);
    return {clear, allowed};
  }
  float NearClip() { return ViewLens::Of(rig->Camera()).nearClip; }

  Engine engine;
  PhysicsWorld physics;
  SceneObject* hero = nullptr;
  CollisionConfig* sets = nullptr;
  CameraCollision* collision = nullptr;
  CameraManager* rig = nullptr;
  ThirdPersonCameraMode* onFoot = nullptr;
};

// The head probe reaches one unit past its radius from the head, not the whole way to the look-at point.
TEST_F(CameraCollisionProbes, TheHeadProbeMeasuresTheClearShareOfItsOneUnitReach) {
  struct Case {
    float line;      ///< m from the head to the look-at point, to the right
    float obstacle;  ///< m from the head to the wall's face
    float clear;
  } cases[] = {{1, 0.5f, 0.5f}, {3, 1.5f, 1}, {3, 0.6f, 0.2f}};
  for (const Case& c : cases) {
    SceneObject& wall = Wall("Wall", kHead + Vec3(c.obstacle + 0.1f, 0, 0), {0.2f, 4, 4});
    EXPECT_NEAR(Probe(kHead + Vec3(c.line, 0, 0)).first, c.clear, 1e-3f) << c.line << " m line, wall at " << c.obstacle;
    SceneObject::DestroyImmediate(wall);
    Frame();
  }
}

// The nearest solid face behind the look-at point keeps the camera its tolerance (0.5 m) short of it, never nearer
// than the least distance (0.5 m), unless the face itself stands so near that the eye would be in the wall.
TEST_F(CameraCollisionProbes, AWallBehindLimitsTheDistanceToItsGapAndNeverBelowTheLeast) {
  struct Case {
    float face, allowed;
  } cases[] = {{2, 1.5f}, {0.8f, 0.5f}, {0.3f, 0.3f - ViewCollision::kWallClearance}};
  for (const Case& c : cases) {
    SceneObject& wall = Wall("Wall", kHead + Vec3(0, 0, -c.face - 0.1f));
    EXPECT_NEAR(Probe(kHead).second, c.allowed, 1e-3f) << "face " << c.face << " m behind";
    SceneObject::DestroyImmediate(wall);
    Frame();
  }
  Wall("Wall", kHead + Vec3(0, 0, -0.9f));
  Probe(kHead);
  EXPECT_FLOAT_EQ(NearClip(), CameraCollision::LowDistanceNearClipPlanes) << "a close camera clips nearer";
}

TEST_F(CameraCollisionProbes, SwitchedOffTheWayIsClearAndTheNearPlaneStillFollowsTheDistance) {
  Wall("Wall", kHead + Vec3(0, 0, -1));
  collision->Enable(false);
  const float normal = sets->GetFloat("NearClipPlane");
  struct Case {
    float distance, nearClip;
  } cases[] = {{1.9f, CameraCollision::LowDistanceNearClipPlanes}, {2.0f, normal}, {4, normal}};
  for (const Case& c : cases) {
    auto [clear, allowed] = Probe(kHead, c.distance);
    EXPECT_FLOAT_EQ(clear, 1);
    EXPECT_FLOAT_EQ(allowed, c.distance);
    EXPECT_FLOAT_EQ(NearClip(), c.nearClip) << c.distance;
  }
}

// A vehicle's pass-through marker naming only the chase view blocks the on-foot view and lets the chase view pass.
TEST_F(CameraCollisionProbes, APassThroughMarkerWorksOnlyUnderTheModesItNames) {
  SceneObject& van = Wall("Van", kHead + Vec3(0, 0, -1.5f));
  van.Add<IgnoreCollision>().NeededCameraMods = {Modes::Type::ThirdPersonVehicle};
  EXPECT_NEAR(Probe(kHead).second, 1.4f - 0.5f, 1e-3f) << "on foot";
  rig->SetMode(Modes::Type::ThirdPersonVehicle);
  EXPECT_FLOAT_EQ(Probe(kHead).second, 4) << "in the chase view";
}

// A see-through sign behind a solid wall is faded as well, and neither it nor one in front pulls the camera in.
TEST_F(CameraCollisionProbes, SeeThroughObstaclesOnTheLineFadeWhetherBeforeOrBehindTheWall) {
  auto glass = [&](const char* name, float behind) {
    auto paint = Material::Create({1, 1, 1, 1}, name);
    SceneObject& o = Wall(name, kHead + Vec3(0, 0, -behind));
    o.Add<TransparentCollision>();
    o.Add<MeshRenderer>().SetMaterial(paint);
    return paint;
  };
  auto before = glass("Before", 1);
  Wall("Solid", kHead + Vec3(0, 0, -2.1f));
  auto beyond = glass("Beyond", 3);
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(Probe(kHead).second, 2 - 0.5f, 1e-3f);
    Frame();
  }
  EXPECT_NEAR(before->color.w, 0.5f, 0.02f);
  EXPECT_NEAR(beyond->color.w, 0.5f, 0.02f);
}

}  // namespace
}  // namespace bay
