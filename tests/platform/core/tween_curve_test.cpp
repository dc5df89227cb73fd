/*
 * Steps tweens through fixed frames and compares their values with ones worked out by hand, then
 * checks the easing functions and keyed curves directly. The fixture loads an empty scene, and
 * Frames moves the engine on by 0.1 s a step unless told otherwise, so n frames stand for n tenths
 * of a second. Tweens report through setter lambdas that write to locals of the test. The ease and
 * curve tests need no engine, since they only evaluate functions of time.
 */
#include <gtest/gtest.h>

#include "platform/core/curve.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/tween.h"

namespace bay {
namespace {

/// Starts a tween from inside the frame, as a UI element does when it appears.
struct FadeIn : Component {
  float value = -1;
  // OnStart runs during a frame, so this tween is made partway through one, unlike those a test
  // makes between frames.
  void OnStart() {
    Tween::Float(0, 1, 1, [this](float v) { value = v; }).SetEase(Ease::Linear).SetOwner(*this);
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Register("Tweens", [](Scene&) {});
    engine.LoadSceneNow("Tweens", false);
  }
  void TearDown() override {
    engine.Shutdown();
    // The time scale is global and a test here sets it to 0, so it is put back for whatever runs
    // next.
    Time::SetScale(1);
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine;
};

TEST_F(TweenTest, ValueReachesItsEndExactlyOnceAndStartsFromTheCreationFrame) {
  float value = -1;
  int completions = 0;
  TweenHandle h =
      Tween::Float(0, 10, 1, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  // Five frames are 0.5 s of a 1 s linear tween from 0 to 10, hence 5. Five more reach the end,
  // and the later frames must not complete it again.
  Frames(5);
  EXPECT_NEAR(value, 5, 1e-4f);
  Frames(5);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  Frames(3);
  EXPECT_EQ(completions, 1);

  Vec3 v(0);
  // The delay holds the value at its start for 0.2 s, then 0.4 s of motion ends at 0.6 s; the
  // seven frames in total reach 0.7 s.
  Tween::Vector3(Vec3(0), Vec3(2, 4, 6), 0.4f, [&](Vec3 x) { v = x; }).SetDelay(0.2f);
  Frames(2);
  EXPECT_EQ(v, Vec3(0));
  Frames(5);
  EXPECT_EQ(v, Vec3(2, 4, 6));

  auto& fade = SceneObject::Create("Panel").Add<FadeIn>();
  Frames(1);
  EXPECT_FLOAT_EQ(fade.value, 0);  // the time of the frame it was made in passed before it existed
  Frames(1);
  EXPECT_NEAR(fade.value, 0.1f, 1e-5f);
}

TEST_F(TweenTest, GameTimeTweensStopAtScaleZeroAndRealTimeOnesRun) {
  float game = 0, real = 0;
  Tween::Float(0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  Tween::Float(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  Time::SetScale(0);
  Frames(5);
  EXPECT_FLOAT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCarryTheSpareTime) {
  std::vector<float> seen;
  int done = 0;
  Tween::Float(0, 1, 0.4f, [&](float v) { seen.push_back(v); })
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  // At 0.3 s the value is 0.3 / 0.4 = 0.75. Two yoyo cycles last 0.8 s and finish where they
  // began, so by 0.9 s the value is 0, not 1.
  Frames(3);
  EXPECT_NEAR(seen.back(), 0.75f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);  // 0.6 s: on the way back
  Frames(3);
  EXPECT_FLOAT_EQ(seen.back(), 0);
  EXPECT_EQ(done, 1);

  float forever = 0;
  TweenHandle h = Tween::Float(0, 1, 0.4f, [&](float v) { forever = v; }).SetEase(Ease::Linear).SetLoops(-1);
  Frames(5);
  EXPECT_NEAR(forever, 0.25f, 1e-4f);  // 0.5 s into 0.4 s cycles
  EXPECT_TRUE(h.IsActive());
}

TEST_F(TweenTest, KilledByHandleOrOwnerAndDiesWithItsOwner) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  float va = 0, vb = 0, vc = 0;
  int completions = 0;
  Tween::Float(0, 1, 1, [&](float v) { va = v; }).SetOwner(a).OnComplete([&] { ++completions; });
  Tween::Float(0, 1, 1, [&](float v) { vb = v; }).SetOwner(b).OnComplete([&] { ++completions; });
  TweenHandle c = Tween::Float(0, 1, 1, [&](float v) { vc = v; }).OnComplete([&] { ++completions; });
  Frames(2);
  // With true, killing also completes: the setter gets the end value and OnComplete runs. The
  // result is the number of tweens killed.
  EXPECT_EQ(Tween::KillOwner(a, true), 1);
  EXPECT_FLOAT_EQ(va, 1);
  EXPECT_EQ(completions, 1);
  SceneObject::Destroy(b);
  Frames(2);
  // Read only after frames have run, because Destroy takes effect at the end of a frame and the
  // tween may still move until then.
  float frozen = vb;
  Frames(10);
  EXPECT_FLOAT_EQ(vb, frozen);
  EXPECT_EQ(completions, 2);  // only `c` finished by itself
  EXPECT_FLOAT_EQ(vc, 1);
  EXPECT_FALSE(c.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);

  // A setter that kills its own tween, and a completion that starts the next one.
  int calls = 0;
  float next = 0;
  TweenHandle self;
  // Captured by reference because `self` receives its handle only after the lambda has been built.
  self = Tween::Float(0, 1, 1, [&](float) {
    ++calls;
    self.Kill();
  });
  // The call comes at 0.1 s and its tween lasts 0.2 s, so both fit in the five frames.
  Tween::DelayedCall(0.1f, [&] { Tween::Float(0, 1, 0.2f, [&](float v) { next = v; }).SetEase(Ease::Linear); });
  Frames(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FLOAT_EQ(next, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, SequencePlaysStepsInOrderWithIntervalsJoinsAndCallbacks) {
  std::vector<std::string> log;
  float a = 0, b = 0, c = 0;
  TweenHandle seq = Tween::Sequence();
  // The steps lie on one timeline: a runs from 0 to 0.5 s, the interval lasts until 0.8 s, the
  // callback fires there, and b and c start together. Join adds c beside b instead of after it, so
  // the end is at 1.2 s, set by the longer b.
  seq.Append(Tween::Float(0, 1, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] {
       log.push_back("a");
     }))
      .AppendInterval(0.3f)
      .AppendCallback([&] { log.push_back("call"); })
      .Append(Tween::Float(0, 2, 0.4f, [&](float v) { b = v; }).SetEase(Ease::Linear))
      .Join(Tween::Float(5, 6, 0.2f, [&](float v) { c = v; }).SetEase(Ease::Linear))
      .OnComplete([&] { log.push_back("done"); });
  // Set between the end of a at 0.5 s and the callback at 0.8 s, so the log also shows that the
  // sequence keeps its interval.
  Tween::DelayedCall(0.65f, [&] { log.push_back("delayed"); });
  Frames(3);
  EXPECT_NEAR(a, 0.6f, 1e-4f);
  EXPECT_EQ(b, 0);  // not started, so not set
  Frames(2);
  EXPECT_FLOAT_EQ(a, 1);
  Frames(4);  // 0.9 s: b and c began at 0.8
  // Both are 0.1 s in: b is a quarter of the way to 2, and c is halfway from 5 to 6.
  EXPECT_NEAR(b, 0.5f, 1e-4f);
  EXPECT_NEAR(c, 5.5f, 1e-4f);
  Frames(4);
  EXPECT_FLOAT_EQ(b, 2);
  EXPECT_FLOAT_EQ(c, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "delayed", "call", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndBackAndElasticOvershoot) {
  for (Ease e :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
        Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5f) << static_cast<int>(e);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5f) << static_cast<int>(e);
    float mid = EaseValue(e, 0.5f);
    // The bounds are wider than 0 to 1 because back and elastic curves may leave that range on the
    // way.
    EXPECT_TRUE(mid > -0.5f && mid < 1.5f) << static_cast<int>(e);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.5f), 0.25f);
  // Ease out mirrors ease in: 1 - (1 - 0.5)^3 = 0.875.
  EXPECT_FLOAT_EQ(EaseValue(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_NEAR(EaseValue(Ease::InOutCubic, 0.5f), 0.5f, 1e-6f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1);
  EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1);
}

TEST(Curve, HermiteSegmentsWrapAndHold) {
  Curve line = Curve::Linear(0, 0, 2, 10);
  EXPECT_NEAR(line.Evaluate(0.5f), 2.5f, 1e-5f);
  // Outside its keys the curve holds the nearest end value until a wrap mode is set.
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(line.Evaluate(3), 10);
  line.postWrap = WrapMode::Loop;
  // Time 2.5 wraps to 0.5, which gives 2.5 at 5 per second; PingPong instead runs back to 1.5,
  // which gives 7.5.
  EXPECT_NEAR(line.Evaluate(2.5f), 2.5f, 1e-5f);
  line.postWrap = WrapMode::PingPong;
  EXPECT_NEAR(line.Evaluate(2.5f), 7.5f, 1e-5f);

  Curve ease = Curve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  // Flat tangents at both ends give 3t^2 - 2t^3, so t = 0.25 yields 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.01f), 0.001f);

  Curve bump({{0, 0, 0, 4}, {1, 0, -4, 0}});
  EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-5f);  // slopes of 4 in and -4 out lift the middle to 1
  // An infinite outgoing slope makes the segment hold its first value until the next key's time is
  // reached.
  Curve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 3, 0, 0}});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 3);

  Curve keyed;
  // A curve without keys evaluates to 0, and one with a single key gives that key's value at any
  // time.
  EXPECT_FLOAT_EQ(keyed.Evaluate(1), 0);
  keyed.AddKey({1, 5});
  EXPECT_FLOAT_EQ(keyed.Evaluate(-3), 5);
  keyed.AddKey({0, 1});
  // A key at a time already present replaces the old one, so the count stays 2; the key at 0,
  // added later, is still sorted to the front.
  keyed.AddKey({1, 7});
  ASSERT_EQ(keyed.Keys().size(), 2u);
  EXPECT_FLOAT_EQ(keyed.Keys().front().value, 1);
  EXPECT_FLOAT_EQ(keyed.Evaluate(1), 7);
}

}  // namespace
}  // namespace bay
