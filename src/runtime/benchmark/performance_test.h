#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class PerformanceTest;

/// One benchmark test: runs for `DetectingTime` and reports a score where about 100 is good.
class PerformanceTest : public Component {
 public:
  using CalcOfResults = Event<float, PerformanceTest*>;

  bool IsEnd = false;
  bool IsNotReturnResults = false;  ///< Only loads the device; the score is not counted.
  float DetectingTime = 0;          ///< s.
  float Result = 0;
  CalcOfResults EndTestingEvent;

  virtual void Init() = 0;
  virtual float GetResult() const { return Result; }
  virtual void EndTesting() = 0;
  void CallEndTestingEvent(float result, PerformanceTest* test);
};

/// The nine variant patterns of the regular-expression benchmark.
class Variants {
 public:
  static std::vector<std::string> variantsCopy();
};

/// Times, per physics step, the main thread's preparation and start of regular-expression work on workers.
class CPUTest : public PerformanceTest {
 public:
  static constexpr float point = 0.27f;
  static constexpr double MaxLeadTime = 50;  ///< ms.
  float s = 0;
  float count = 100;

  void Init() override;
  void EndTesting() override;
  void OnPhysicsStep();
  /// One chunk per processor; the last takes the rest.
  static std::vector<std::string> Chunks(const std::string& sequence);
  double MeanLeadTime() const { return absLeadTime; }

 private:
  void Timer();
  double t = 0, absLeadTime = 0, minLeadTime = 0, maxLeadTime = 0;
  bool isInit = false;
  float timer = 0;
  std::vector<double> results;
};

/// Scores the mean frame rate against `MaxFps`.
class FpsTest : public PerformanceTest {
 public:
  float MaxFps = 58;
  void Init() override;
  void EndTesting() override;
  void OnFrame();
  void ChangeFps();

 private:
  float timer = 0, sumFps = 0, fpsCounter = 0, fps = 0, absFps = 0;
  bool isInit = false;
};

/// Loads the device by creating objects from templates at points; its score is authored.
class InstantiateTest : public PerformanceTest {
 public:
  static constexpr float kFailurePenalty = 10;
  std::vector<Ref<SceneObject>> InstantiateObjects;
  std::vector<Ref<SceneObject>> InstantiatePoints;
  float MaxObjectOnScene = 50;
  float InstantiateObjectsCount = 100;

  void Init() override;
  void EndTesting() override;
  void OnPhysicsStep();
  void TryInstantiate();
  void CatchInstantiate() { Result -= kFailurePenalty; }
  int Created() const { return count; }
  size_t Alive() const { return ObjectsInScene.size(); }

 private:
  float timer = 0;
  std::vector<Ref<SceneObject>> ObjectsInScene;
  float Counter = 1;
  int count = 0;     ///< Objects created.
  int attempts = 0;  ///< Creations tried, failed ones included.
};

}  // namespace bay
