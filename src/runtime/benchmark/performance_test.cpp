/*
 * Measures the device in three ways: timing work on the main thread, counting frames, and creating
 * objects as load. Each test is armed by Init, advances in its own frame or physics callback until
 * its time or number of attempts is used up, then raises EndTestingEvent with its score. The
 * processor test posts jobs to a shared worker pool and never waits for them, so its timing covers
 * only what the main thread spends.
 */
#include "runtime/benchmark/performance_test.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/system/system_info.h"

namespace bay {

namespace {

/// A small fixed set of worker threads for the processor test; work beyond `kMaxQueued` is dropped, so a slow
/// machine never piles up tasks.
class BenchmarkWorkers {
 public:
  static constexpr size_t kMaxQueued = 256;
  static BenchmarkWorkers& Shared() {
    // Built on the first call, so the first timed step of the processor test also pays for
    // starting the threads.
    static BenchmarkWorkers workers;
    return workers;
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      if (queue.size() >= kMaxQueued) return;
      queue.push_back(std::move(job));
    }
    // Notifying after the lock is released lets the woken worker take the mutex at once.
    wake.notify_one();
  }
  ~BenchmarkWorkers() {
    {
      std::lock_guard lock(mutex);
      // Set under the lock so that a worker about to wait cannot miss it. Queued jobs are dropped,
      // but a job already running finishes before join returns.
      stopping = true;
      queue.clear();
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }

 private:
  BenchmarkWorkers() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one
    // worker.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // Threads start in the constructor body, when all members, stopping included, are already
    // initialised.
    for (unsigned i = 0; i < n; ++i) threads.emplace_back([this] { Work(); });
  }
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      // Runs outside the lock, so other workers can take jobs and Post is not held up meanwhile.
      job();
    }
  }
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::vector<std::thread> threads;
  bool stopping = false;
};

size_t Substitute(std::string text) {
  static const std::pair<const char*, const char*> kReplacements[] = {{"tHa[Nt]", "<4>"},
                                                                      {"aND|caN|Ha[DS]|WaS", "<3>"},
                                                                      {"a[NSt]|BY", "<2>"},
                                                                      {"<[^>]*>", "|"},
                                                                      {"\\|[^|][^|]*\\|", "-"}};
  // Order matters, as later patterns work on earlier output: "tHaNxtHaN" becomes "<4>x<4>", then
  // "|x|", then "-", giving a length of 1. Each pattern is compiled anew on every call, which is
  // part of the load.
  for (auto& [pattern, replacement] : kReplacements) text = std::regex_replace(text, std::regex(pattern), replacement);
  return text.size();
}

}  // namespace

void PerformanceTest::CallEndTestingEvent(float result, PerformanceTest* test) {
  // Must be set before the event is raised: PerformanceDetecting::EndTest reads IsEnd to tell
  // whether the whole group has finished.
  IsEnd = true;
  EndTestingEvent.Raise(result, test);
}

std::vector<std::string> Variants::variantsCopy() {
  return {"agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
          "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
          "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct"};
}

void CPUTest::Init() {
  t = 0;
  absLeadTime = 0;
  // Starts high so that the first measured time replaces it.
  minLeadTime = 10000;
  maxLeadTime = 0;
  s = 0;
  isInit = true;
  timer = DetectingTime;
}

void CPUTest::OnPhysicsStep() {
  if (!isInit || IsEnd) return;
  const double start = WallClock::SteadySeconds();
  static const std::regex kHeaders(">.*\n|\n");
  // With the default count this is 100 * 0.27, or 27 rounds per physics step.
  int repeats = FloatToInt(count * point);
  for (int i = 0; i < repeats; ++i) {
    // The input is the empty text: reading a terminal's standard input would wait for the user.
    std::string sequence = std::regex_replace(std::string(), kHeaders, "");
    BenchmarkWorkers::Shared().Post([sequence] { (void)Substitute(sequence); });
    (void)Variants::variantsCopy();
  }
  t = (WallClock::SteadySeconds() - start) * 1000.0;
  results.push_back(t);
  minLeadTime = std::min(minLeadTime, t);
  maxLeadTime = std::max(maxLeadTime, t);
  double sum = 0;
  for (double r : results) sum += r;
  absLeadTime = sum / static_cast<double>(results.size());
  // Comes after the sample is stored, so the last step still counts and the mean is never taken
  // over nothing.
  Timer();
}

void CPUTest::Timer() {
  timer -= Time::Delta();
  if (timer <= 0) {
    isInit = false;
    EndTesting();
  }
}

void CPUTest::EndTesting() {
  // A mean of 10 ms scores 80 and 50 ms scores 0; slower devices go negative, as nothing clamps
  // the score.
  Result = static_cast<float>(100 - 2 * absLeadTime);
  Log::Info("CPU test: {}", Result);
  CallEndTestingEvent(Result, this);
  t = s;
}

std::vector<std::string> CPUTest::Chunks(const std::string& sequence) {
  size_t n = static_cast<size_t>(std::max(1, SystemInfo::ProcessorCount()));
  size_t size = sequence.size() / n;
  std::vector<std::string> chunks;
  for (size_t i = 0; i < n; ++i) {
    size_t from = i * size;
    chunks.push_back(i + 1 == n ? sequence.substr(from) : sequence.substr(from, size));
  }
  return chunks;
}

void FpsTest::Init() {
  isInit = true;
  timer = DetectingTime;
}

void FpsTest::OnFrame() {
  if (!isInit) return;
  timer -= Time::Delta();
  if (timer <= 0) {
    isInit = false;
    // The score uses frames over time, not the running mean from ChangeFps. Frames of 0.01 s and
    // 0.03 s make 50 per second this way, while averaging their rates would give about 67.
    absFps = fpsCounter / DetectingTime;
    EndTesting();
  }
  ChangeFps();
}

void FpsTest::ChangeFps() {
  fps = 1 / Time::Delta();
  fpsCounter += 1;
  sumFps += fps;
  absFps = sumFps / fpsCounter;
}

void FpsTest::EndTesting() {
  IsEnd = true;
  // Scales so that MaxFps scores 100. Faster devices score above that: 87 frames per second
  // against 58 gives 150.
  Result = absFps * (100 / MaxFps);
  CallEndTestingEvent(Result, this);
}

void InstantiateTest::Init() {
  IsEnd = false;
  count = 0;
  attempts = 0;
  Counter = 1;
  timer = DetectingTime / InstantiateObjectsCount;
  // When the time per object is shorter than a physics step, several are created per step: 1 s for
  // 100 objects is 0.01 s each, so a 0.02 s step gives a Counter of 2.
  if (timer < Time::FixedDelta()) Counter = Time::FixedDelta() / timer;
}

void InstantiateTest::OnPhysicsStep() {
  if (IsEnd) return;
  if (timer <= 0) {
    int n = FloatToInt(Counter);
    for (int i = 0; i < n; ++i) {
      // Counted before the try, so an attempt that throws still brings the end closer.
      attempts += 1;
      try {
        TryInstantiate();
      } catch (const std::exception&) {
        CatchInstantiate();
      }
    }
  }
  timer -= Time::FixedDelta();
  // A failed creation counts too: with its templates gone the test still ends, its score lowered for each failure,
  // rather than holding the benchmark screen for ever.
  if (static_cast<float>(attempts) >= InstantiateObjectsCount) EndTesting();
}

void InstantiateTest::TryInstantiate() {
  if (InstantiatePoints.empty() || InstantiateObjects.empty()) throw std::runtime_error("no templates or points");
  Random& random = Random::Shared();
  SceneObject* point =
      InstantiatePoints[static_cast<size_t>(random.Range(0, static_cast<int>(InstantiatePoints.size())))].Get();
  SceneObject* prefab =
      InstantiateObjects[static_cast<size_t>(random.Range(0, static_cast<int>(InstantiateObjects.size())))].Get();
  if (!point || !prefab) throw std::runtime_error("a template or point is gone");
  SceneObject& copy = Instantiate(*prefab, point->transform.Position(), point->transform.Rotation());
  copy.name = std::to_string(count);
  count += 1;
  ObjectsInScene.push_back(&copy);
  // Checked after adding, so with a limit of 50 the 51st copy removes the oldest. The entry is
  // erased even if its object is already gone.
  if (static_cast<float>(ObjectsInScene.size()) > MaxObjectOnScene) {
    if (SceneObject* oldest = ObjectsInScene.front().Get()) SceneObject::Destroy(*oldest);
    ObjectsInScene.erase(ObjectsInScene.begin());
  }
}

void InstantiateTest::EndTesting() {
  IsEnd = true;
  CallEndTestingEvent(Result, this);
}

}  // namespace bay
