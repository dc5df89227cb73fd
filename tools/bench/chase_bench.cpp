#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "bench.h"
#include "combat/explosions/explosion.h"
#include "content/scenes/scenes.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

/// Peak resident memory of this process so far (MB), from the kernel's high-water mark.
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

/// Processor time of the calling thread so far (ms).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The blast that rockets set off, from the gameplay scene's templates.
Explosion* BlastTemplate() {
  for (SceneObject* root : Engine::Current().TemplateScene().Roots())
    if (root->name == "RocketExplosion")
      if (Explosion* e = root->Get<Explosion>()) return e;
  return nullptr;
}

/// A police officer out of his car and alive.
bool OfficerOnFoot(const BaseNPC* npc) {
  return npc && npc->Owner().ActiveInHierarchy() && npc->StatusNpc && npc->StatusNpc->faction == Faction::Police &&
         !npc->StatusNpc->IsDead();
}

int OfficersOnFoot() {
  const TrafficManager* traffic = TrafficManager::TryInstance();
  int n = 0;
  if (traffic)
    for (const Ref<BaseNPC>& npc : traffic->spawnedNpcs)
      if (OfficerOnFoot(npc.Get())) ++n;
  return n;
}

constexpr int kBlastBearings = 8;        ///< Points round the hero a blast may go off at.
constexpr float kBlastDistance = 11.5f;  ///< From the hero (m); the blast reaches 8 m.

/// Distance from `at` to the nearest police officer on foot or police car; a large value with none about.
float DistanceToPolice(const Vec3& at) {
  const TrafficManager* traffic = TrafficManager::TryInstance();
  float best = 1e6f;
  auto consider = [&](const SceneObject& o) { best = std::min(best, Length(o.transform.Position() - at)); };
  if (!traffic) return best;
  for (const Ref<BaseNPC>& npc : traffic->spawnedNpcs)
    if (OfficerOnFoot(npc.Get())) consider(npc->Owner());
  for (const Ref<DrivableVehicle>& car : traffic->spawnedVehicle)
    if (DrivableVehicle* v = car.Get())
      if (const VehicleStatus* status = v->GetVehicleStatus();
          status && status->faction == Faction::Police && !status->IsDead())
        consider(v->Owner());
  return best;
}

/// The gameplay scene booted headless through the app's own code, with the hero wanted at five stars. He runs to
/// and fro while the police come for him and shoot, and every second a blast goes off in the street near him. Each
/// frame is timed on its own; nothing is drawn.
class Chase {
 public:
  explicit Chase(int carCap = 0, int pedestrianCap = 0) : carCap(carCap), pedestrianCap(pedestrianCap) {}

  bool Start() {
    RegisterScenes();
    if (!driver.Boot()) return false;
    driver.Wait(1);
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    hero = interactions ? interactions->CurrentPlayer() : nullptr;
    blast = BlastTemplate();
    if (!hero || !blast || !FactionsManager::TryInstance()) {
      std::fprintf(stderr, "chase: the gameplay scene lacks the hero, the blast or the factions\n");
      return false;
    }
    hero->Immortal = true;  // the chase goes on however well the police shoot
    return true;
  }

  /// One frame of play; the returned time covers the game's frame alone. `cpuMs` gets the main thread's processor
  /// time for it, which on a busy machine tells the frame's own work from the waits for a core.
  double Frame(double* cpuMs = nullptr) {
    Prepare();
    if (topUps > 0 && frame % (60 / topUps) == 0) TopUp();
    hero->LastHitOwner = nullptr;
    const Vec3 from = hero->GetTransform().Position();
    const double cpu0 = ThreadCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    driver.Step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (cpuMs) *cpuMs = ThreadCpuMs() - cpu0;
    if (HitEntity* by = hero->LastHitOwner.Get(); by && by->faction == Faction::Police) ++policeHits;
    ran += Length(hero->GetTransform().Position() - from);
    return ms;
  }

  /// Untimed frames with the hero wanted and standing still, so that the police cars pull up by him and let their
  /// officers out, until `officers` of them are on foot and the police have hit him, or `limit` seconds have passed.
  /// Returns the seconds it took; the hits counted so far are forgotten.
  int Arrive(int officers, int limit) {
    standing = arriving = true;
    int i = 0;
    for (; i < limit * 60 && (OfficersOnFoot() < officers || policeHits == 0); ++i) Frame();
    standing = arriving = false;
    policeHits = 0;
    return i / 60;
  }

  /// On, the blasts go off out of reach of the police (see `BlastPoint`); off, six metres to his side, where they
  /// also reach the police beside him.
  void SetBlastsClearOfPolice(bool on) { blastsClearOfPolice = on; }
  /// Off, the hero is not wanted and nothing blows up: the streets fill as in calm play.
  void SetChasing(bool on) { chasing = on; }
  /// Extra passes of the traffic's own spawn pass each game second, run between the timed frames. The game spawns
  /// at most one car and one pedestrian a second, and about as many leave the active sectors, so raised caps are
  /// never reached in play; the extra passes hold the streets at the caps while the frames are timed, in the chase
  /// too (see `TopUp`).
  void SetTopUpsPerSecond(int passes) { topUps = passes; }
  int Cars() const { return TrafficManager::TryInstance() ? TrafficManager::TryInstance()->currentVehicleCount : 0; }
  int Pedestrians() const {
    return TrafficManager::TryInstance() ? TrafficManager::TryInstance()->currentPedestrianCount : 0;
  }

  void Report() const {
    const TrafficManager* traffic = TrafficManager::TryInstance();
    const int police = OfficersOnFoot();
    std::fprintf(stderr,
                 "chase: %d cars (%d police cars), %d pedestrians, %d police officers, %d hits on the hero by the "
                 "police, %d blasts, the hero ran %.0f m, %d taps on what held the game, %d objects\n",
                 traffic ? traffic->currentVehicleCount : 0, traffic ? traffic->currentCopsVehicleCount : 0,
                 traffic ? traffic->currentPedestrianCount : 0, police, policeHits, blasts, ran, holds,
                 static_cast<int>(ObjectRegistry::LiveCount()));
  }

 private:
  /// The player's side of a frame: keep five stars, run, and now and then a blast.
  void Prepare() {
    TapAwayWhatHoldsTheGame();
    FactionsManager& factions = FactionsManager::Instance();
    const float wanted = -5 * PlayerRelations::OneStarWeight - 0.5f;
    const float now = factions.GetPlayerRelationsValue(Faction::Police);
    if (chasing && now > wanted) factions.ChangePlayerRelations(Faction::Police, wanted - now);
    if (TrafficManager* traffic = TrafficManager::TryInstance(); traffic && carCap > 0) {
      traffic->MaxCountVehicles = carCap;
      traffic->MaxCountPedestrians = pedestrianCap;
    }
    // Four seconds one way, four back.
    const bool ahead = (frame / 240) % 2 == 0;
    driver.SetKey(Key::W, !standing && ahead);
    driver.SetKey(Key::S, !standing && !ahead);
    if (chasing && !arriving && frame % 60 == 30) {
      const Vec3 at = blastsClearOfPolice ? BlastPoint()
                                          : hero->GetTransform().Position() +
                                                Vec3(frame % 120 == 30 ? 6.0f : -6.0f, 0.5f, 4);
      if (SceneObject* o = PoolManager::Instance().GetFromPool(blast->Owner(), at, kQuatIdentity))
        if (Explosion* e = o->Get<Explosion>()) {
          e->Init(hero);
          ++blasts;
        }
    }
    ++frame;
  }

  /// `kBlastDistance` from the hero, to one side and ahead, the side changing each time. With the police about, of the
  /// points that far from him all round, the one farthest from any officer on foot or police car: the blasts shake
  /// the street around the chase without cutting down the police who keep it going. Nearer, each blast reached the
  /// officers at his side and knocked him flat, and within a quarter of a minute there was no chase left.
  Vec3 BlastPoint() const {
    const Vec3 from = hero->GetTransform().Position();
    const Vec3 side = Normalize(Vec3(frame % 120 == 30 ? 3.0f : -3.0f, 0, 2)) * kBlastDistance;
    Vec3 best = side;
    float clearance = -1;
    for (int i = 0; i < kBlastBearings; ++i) {
      const Vec3 candidate = AngleAxis(360.0f * static_cast<float>(i) / kBlastBearings, kVec3Up) * side;
      const float d = DistanceToPolice(from + candidate);
      if (d > clearance) {
        clearance = d;
        best = candidate;
      }
    }
    return from + best + Vec3(0, 0.5f, 0);
  }

  /// One extra spawn pass between timed frames. While the hero is wanted, the police check inside the pass writes
  /// both caps down (to 6 at five stars) before the pass comes to its pedestrian, so in a chase the pass itself never
  /// spawns a walker and the streets empty as walkers leave the active sectors. When the pass lowered the caps, they
  /// are raised again and the pass's pedestrian step is run once more on them.
  void TopUp() {
    TrafficManager* traffic = TrafficManager::TryInstance();
    if (!traffic || !traffic->Awaked()) return;
    traffic->SlowUpdate();
    if (carCap <= 0 || traffic->MaxCountPedestrians >= pedestrianCap) return;
    traffic->MaxCountVehicles = carCap;
    traffic->MaxCountPedestrians = pedestrianCap;
    if (traffic->MaxCountPedestrians > traffic->currentPedestrianCount)
      traffic->currentPedestrianCount +=
          traffic->SpawnTraffic(1, traffic->sectorToSidewalkPoints,
                                [traffic](RoadPoint& point) { return traffic->SpawnPedestrtianAtPoint(point); });
  }

  /// The timed ad break, the full-screen ad after it, a reward card or the request for a rating, tapped away as a
  /// player would, on frames that are not timed: the time measured is that of play.
  void TapAwayWhatHoldsTheGame() {
    Ui* ui = Ui::Current();
    auto shows = [&](std::string_view name) {
      auto w = ui ? ui->FindWidget(name) : std::nullopt;
      return w && w->reachable;
    };
    for (int frames = 0; frames < 600; ++frames) {
      const char* holder = shows("FullScreenAd") ? "Close" : nullptr;
      for (const char* h : {"ContinueButton", "CompleteOkButton", "DialogPanel", "LaterButton", "Later"})
        if (!holder && shows(h)) holder = h;
      if (!holder && Time::Scale() > 0) return;
      driver.SetKey(Key::W, false);
      driver.SetKey(Key::S, false);
      if (holder) {
        driver.Tap(holder);
        ++holds;
      }
      driver.Step();
    }
  }

  GameDriver driver{[] {
    DriverOptions o;
    o.scene = "Game";
    return o;
  }()};
  Player* hero = nullptr;
  Explosion* blast = nullptr;
  int carCap, pedestrianCap;
  int frame = 0;
  bool chasing = true;
  bool standing = false;  ///< The hero stands still.
  bool arriving = false;  ///< The police are on their way: nothing blows up.
  bool blastsClearOfPolice = false;
  int topUps = 0;
  int blasts = 0;
  int policeHits = 0;
  int holds = 0;
  double ran = 0;
};

struct Times {
  double mean = 0, p99 = 0;
  double cpuMean = 0;  ///< Of the main thread's processor time.
};

/// The load a measurement ran at: the fewest and the mean of the live cars and pedestrians over its frames.
struct Load {
  int fewestCars = 1 << 30, fewestPedestrians = 1 << 30;
  double cars = 0, pedestrians = 0;
};

/// With BAYLINE_BENCH_FRAMES naming a file, each timed frame's wall and processor times (ms) and the live objects
/// after it are appended to it, one frame a line: where a run's mean comes from (a slow start, objects made in the
/// middle of the run, a machine that got busy).
std::FILE* FrameLog() {
  static std::FILE* log = [] {
    const char* path = std::getenv("BAYLINE_BENCH_FRAMES");
    return path ? std::fopen(path, "a") : nullptr;
  }();
  return log;
}

Times Measure(Chase& chase, int frames, Load* load = nullptr) {
  std::vector<double> times;
  times.reserve(frames);
  double cpu = 0;
  for (int i = 0; i < frames; ++i) {
    double frameCpu = 0;
    times.push_back(chase.Frame(&frameCpu));
    cpu += frameCpu;
    if (std::FILE* log = FrameLog())
      std::fprintf(log, "%d %.4f %.4f %zu\n", i, times.back(), frameCpu, ObjectRegistry::LiveCount());
    if (!load) continue;
    load->fewestCars = std::min(load->fewestCars, chase.Cars());
    load->fewestPedestrians = std::min(load->fewestPedestrians, chase.Pedestrians());
    load->cars += chase.Cars() / static_cast<double>(frames);
    load->pedestrians += chase.Pedestrians() / static_cast<double>(frames);
  }
  Times t;
  t.mean = std::accumulate(times.begin(), times.end(), 0.0) / std::max<size_t>(1, times.size());
  t.cpuMean = cpu / std::max(1, frames);
  std::sort(times.begin(), times.end());
  t.p99 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)];
  return t;
}

constexpr int kOfficersToArrive = 4;  ///< Officers on foot before the chase is timed.
constexpr int kArrivalLimit = 60;     ///< Longest wait for them (s of game time).

/// The police arrive and open fire while the hero stands by, then a minute of the chase is timed.
BenchWorkload chase("chase", {"sim_mean_ms", "sim_p99_ms", "sim_cpu_ms", "peak_mb"}, [](BenchReport& report) {
  Chase chase;
  if (!chase.Start()) return;
  chase.SetBlastsClearOfPolice(true);
  const int arrived = chase.Arrive(kOfficersToArrive, kArrivalLimit);
  std::fprintf(stderr, "chase: %d police officers on foot and shooting after %d s\n", OfficersOnFoot(), arrived);
  Times t = Measure(chase, 60 * 60);
  report.Figure("sim_mean_ms", t.mean);
  report.Figure("sim_p99_ms", t.p99);
  report.Figure("sim_cpu_ms", t.cpuMean);
  report.Figure("peak_mb", PeakResidentMb());
  chase.Report();
});

constexpr int kCrowdCap = 60;

/// Calm play with the caps at 60 cars and 60 pedestrians until the streets are full, the traffic's spawn pass run
/// four extra times a second.
void FillStreets(Chase& chase) {
  chase.SetChasing(false);
  chase.SetTopUpsPerSecond(4);
  int i = 0;
  for (; i < 240 * 60 && (chase.Cars() < kCrowdCap || chase.Pedestrians() < kCrowdCap); ++i) chase.Frame();
  std::fprintf(stderr, "crowd: %d cars and %d pedestrians after %d s of calm play\n", chase.Cars(),
               chase.Pedestrians(), i / 60);
}

/// 30 s timed; prints the load they ran at.
Times MeasureCrowd(Chase& chase, const char* what, Load& load) {
  Times t = Measure(chase, 30 * 60, &load);
  std::fprintf(stderr, "crowd: %s timed at %.1f cars (fewest %d) and %.1f pedestrians (fewest %d)\n", what, load.cars,
               load.fewestCars, load.pedestrians, load.fewestPedestrians);
  return t;
}

/// The same chase in full streets: the streets filled in calm play, then the hero is wanted, the police come for
/// ten seconds, and 30 s of the chase are timed, the streets kept at the caps the same way. The game runs the same
/// on every run, so figures that differ from run to run tell the machine's load, not the crowd's.
BenchWorkload crowd("crowd", {"crowd_mean_ms", "crowd_p99_ms", "crowd_cpu_ms", "crowd_cars", "crowd_pedestrians"},
                    [](BenchReport& report) {
  Chase chase(kCrowdCap, kCrowdCap);
  if (!chase.Start()) return;
  FillStreets(chase);
  chase.SetChasing(true);
  for (int i = 0; i < 10 * 60; ++i) chase.Frame();
  Load load;
  Times t = MeasureCrowd(chase, "the chase", load);
  report.Figure("crowd_mean_ms", t.mean);
  report.Figure("crowd_p99_ms", t.p99);
  report.Figure("crowd_cpu_ms", t.cpuMean);
  report.Figure("crowd_cars", load.cars);
  report.Figure("crowd_pedestrians", load.pedestrians);
  chase.Report();
});

/// The full streets in calm play: nobody is wanted and nothing blows up; once the streets are full, 30 s of the hero
/// running to and fro among them are timed.
BenchWorkload crowdCalm("crowd_calm", {"crowd_calm_mean_ms", "crowd_calm_p99_ms", "crowd_calm_cpu_ms"},
                        [](BenchReport& report) {
  Chase chase(kCrowdCap, kCrowdCap);
  if (!chase.Start()) return;
  FillStreets(chase);
  Load load;
  Times t = MeasureCrowd(chase, "calm play", load);
  report.Figure("crowd_calm_mean_ms", t.mean);
  report.Figure("crowd_calm_p99_ms", t.p99);
  report.Figure("crowd_calm_cpu_ms", t.cpuMean);
  chase.Report();
});

}  // namespace
}  // namespace bay
