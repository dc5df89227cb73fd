#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "camera_input/effects/camera_effects.h"
#include "camera_input/effects/smooth_random.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    camera = &SceneObject::Create("Camera");
    camera->transform.SetPosition({0, 2, -5});
    EffectManager::SetViewCamera(camera);
    manager = &SceneObject::Create("Rig").Add<EffectManager>();
  }
  void TearDown() override {
    EffectManager::SetViewCamera(nullptr);
    engine.Shutdown();
  }
  /// One late step of the camera: the mode put the camera back at its pose, the effects ran over it.
  Vec3 Step(float dt, bool rewritePose = true) {
    Time::BeginFrame(dt);
    if (rewritePose) camera->transform.SetPosition({0, 2, -5});
    manager->PostUpdate();
    return camera->transform.Position();
  }
  Engine engine;
  SceneObject* camera = nullptr;
  EffectManager* manager = nullptr;
};

TEST_F(Effects, TimeLinePhasesAndEnd) {
  auto& e = manager->Create<SprintShake>();
  EXPECT_EQ(&manager->Create<SprintShake>(), &e);
  EXPECT_EQ(manager->Create(CameraEffects::Type::SprintShake), &e);
  e.Length = 0.8f;
  e.Play();
  struct Case {
    float t;
    CameraEffect::FadeState state;
  } cases[] = {{0.1f, CameraEffect::FadeState::FadeIn},
               {0.3f, CameraEffect::FadeState::FadeIn},
               {0.4f, CameraEffect::FadeState::FadeOut},
               {0.7f, CameraEffect::FadeState::FadeOut},
               {0.8f, CameraEffect::FadeState::FadeOut}};
  float now = 0;
  for (const Case& c : cases) {
    Step(c.t - now);
    now = c.t;
    EXPECT_EQ(e.GetFadeState(), c.state) << c.t;
    EXPECT_TRUE(e.Playing());
  }
  Step(0.05f);
  EXPECT_FALSE(e.Playing());
  e.Loop = true;
  e.Play();
  Step(0.3f);
  Step(0.3f);
  Step(0.3f);  // past the end: a looping run starts over
  EXPECT_TRUE(e.Playing());
  EXPECT_FLOAT_EQ(e.Timeout(), 0);
  manager->StopAll();
  EXPECT_FALSE(e.Playing());
}

// Some effect classes extend others (the head shake a nod, the earthquake and the blast the sprint sway): asking for
// one kind must never hand back a kind derived from it that was made first, or the nod would play as a head shake.
TEST_F(Effects, EachKindIsItsOwnEffectWhateverWasMadeBefore) {
  const CameraEffects::Type kinds[] = {CameraEffects::Type::No,         CameraEffects::Type::Yes,
                                       CameraEffects::Type::Explosion,  CameraEffects::Type::Earthquake,
                                       CameraEffects::Type::SprintShake, CameraEffects::Type::Stomp,
                                       CameraEffects::Type::FireKick};
  std::vector<CameraEffect*> made;
  for (CameraEffects::Type kind : kinds) {
    CameraEffect* e = manager->Create(kind);
    ASSERT_NE(e, nullptr);
    for (CameraEffect* other : made) EXPECT_NE(e, other) << "kind " << static_cast<int>(kind);
    EXPECT_EQ(manager->Create(kind), e) << "made once, then found again";
    made.push_back(e);
  }
  EXPECT_NE(dynamic_cast<No*>(manager->Create(CameraEffects::Type::No)), nullptr);
  EXPECT_EQ(dynamic_cast<No*>(manager->Create(CameraEffects::Type::Yes)), nullptr);
  EXPECT_EQ(dynamic_cast<ExplosionCFX*>(&manager->Create<SprintShake>()), nullptr);
  EXPECT_EQ(manager->Effects().size(), std::size(kinds));
  EXPECT_EQ(manager->Create(static_cast<CameraEffects::Type>(7)), nullptr);
}

TEST_F(Effects, FallDipIsLimitedByLandingSpeedAndHoldsWhilePaused) {
  auto& fall = manager->Create<Fall>();
  fall.Mass = 1;
  fall.Strength = 0;
  fall.Damping = 0;
  fall.Force = 100;
  fall.ForceFrames = 3;
  fall.FadeIn = fall.FadeOut = 0;
  struct Case {
    float velocity, dip;
  } cases[] = {{5, 1}, {25, 2}, {-3, 0}};
  for (const Case& c : cases) {
    fall.ImpactVelocity = c.velocity;
    fall.Play();
    float lowest = 2;
    for (int i = 0; i < 10; ++i) lowest = std::min(lowest, Step(1.0f / 60).y);
    EXPECT_NEAR(2 - lowest, c.dip, 1e-4f) << c.velocity;
  }
  fall.ImpactVelocity = 25;
  fall.Play();
  Step(1.0f / 60);
  Vec3 held = camera->transform.Position();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(0, false), held);  // paused: the mode no longer rewrites the pose
}

TEST_F(Effects, UnsetSpringsAndAnInstantKickStayFinite) {
  auto& stomp = manager->Create<Stomp>();  // mass 0, as a fresh component
  stomp.Play();
  auto& kick = manager->Create<FireKick>();
  kick.Length = 0.2f;
  kick.KickTime = 0.2f;
  kick.KickAngle = 3;
  kick.FadeIn = kick.FadeOut = 0;
  kick.Play();
  auto& blast = manager->Create<ExplosionCFX>();
  blast.position = camera->transform.Position();
  blast.Play();
  for (int i = 0; i < 20; ++i) {
    Vec3 p = Step(1.0f / 60);
    ASSERT_TRUE(IsFinite(p));
    ASSERT_TRUE(IsFinite(camera->transform.Rotation()));
  }
  EXPECT_FLOAT_EQ(kick.Kick(), 0);
}

TEST_F(Effects, FireKickTiltsUpAndEasesBack) {
  auto& kick = manager->Create<FireKick>();
  kick.Length = 0.4f;
  kick.KickTime = 0.1f;
  kick.KickAngle = 4;
  kick.FadeIn = kick.FadeOut = 0;
  kick.Play();
  Step(0.1f, false);
  EXPECT_NEAR(kick.Kick(), 4, 1e-4f);
  Vec3 angles = EulerFromQuat(camera->transform.Rotation());
  EXPECT_NEAR(angles.x, 356, 1e-3f);  // pitch is positive downward, so up is negative
  Step(0.3f, false);
  EXPECT_NEAR(kick.Kick(), 0, 1e-4f);
}

// Rounds fired faster than the kick eases off: each shot tilts the view up again from where the aim was, and once the
// burst is over the view is back where it was aimed, not higher by what was left of each kick.
TEST_F(Effects, ABurstOfKicksLeavesTheViewWhereItWasAimed) {
  auto& kick = manager->Create<FireKick>();
  kick.Length = 1;
  kick.KickTime = 0;
  kick.KickAngle = 2;
  kick.FadeIn = kick.FadeOut = 0;
  auto pitch = [&] { return EulerFromQuat(camera->transform.Rotation()).x; };
  for (int shot = 0; shot < 4; ++shot) {
    kick.Play();
    Step(1.0f / 60, false);
    EXPECT_NEAR(pitch(), 358, 0.05f) << "shot " << shot << ": two degrees over the aim, never more";
    for (int frame = 0; frame < 22; ++frame) Step(1.0f / 60, false);
  }
  for (int frame = 0; frame < 70; ++frame) Step(1.0f / 60, false);
  EXPECT_NEAR(camera->transform.Forward().y, 0, 1e-4f) << "back on the aim after the burst";
}

TEST(NoiseTable, NeverGivesNaN) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Random r(seed);
    Perlin p(r);
    for (float x = 0; x < 4; x += 0.37f) ASSERT_TRUE(std::isfinite(p.Noise(x, x * 0.5f))) << seed;
  }
}

}  // namespace
}  // namespace bay
