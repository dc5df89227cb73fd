#include "content/sound/sound_library.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "content/sound/music.h"
#include "content/sound/synth.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "runtime/sound/base_sound_controller.h"

namespace bay {

namespace {

void FollowSoundChannel(AudioSource& source, bool inGame) {
  SceneObject& owner = source.Owner();
  // The controller drives the first source of its object; a second one would silently stay at full volume.
  if (owner.Get<AudioSource>() != &source) {
    Log::Warning("{}: only the first audio source of an object follows the sound volume", owner.name);
    return;
  }
  BaseSoundController* controller = owner.Get<BaseSoundController>();
  if (!controller) controller = &owner.Add<BaseSoundController>();
  controller->VolumeEffect = source.volume;
  controller->IsInGameSound = inGame;
}

}  // namespace

void FollowGameSounds(AudioSource& source) { FollowSoundChannel(source, true); }

void FollowSoundVolume(AudioSource& source) { FollowSoundChannel(source, false); }

}  // namespace bay

namespace bay::sounds {
namespace {

using namespace synth;

constexpr float kLoopFade = 0.12f;  ///< Crossfade over a loop's seam (s).
/// A step clip's whole length, its silent tail included (s). The hero steps again each time his pace has played
/// through a clip, so this sets the cadence: about two steps a second walking, three running and four sprinting,
/// as the walk, run and sprint cycles put the feet down.
constexpr float kFootstepLength = 0.5f;
constexpr int kSirensHeard = 2;
/// Every clip is levelled to its category and then lowered as a whole by this (−6 dB), its peaks with it, so that
/// two effects at full loudness at once, the hero's shot over a blast, still stay under full scale.
constexpr float kMixHeadroom = 0.5f;

/// A category's loudness (RMS of the samples) as levelled, before the headroom.
float LevelledRms(Category c) {
  switch (c) {
    case Category::Effect:
      return 0.2f;
    case Category::Light:
      return 0.035f;
    case Category::Interface:
      return 0.12f;
    case Category::Ambient:
      return 0.08f;
    case Category::Music:
      return 0.14f;
  }
  return 0.1f;
}

float Time(size_t i) { return static_cast<float>(i) / kSampleRate; }

/// Fills a buffer of `seconds` by calling `sample(t)` for each sample.
template <class F>
Buffer Render(float seconds, F&& sample) {
  Buffer b(Samples(seconds));
  for (size_t i = 0; i < b.size(); ++i) b[i] = sample(Time(i));
  return b;
}

// ---- Engines: harmonics of the firing rate through a resonant low-pass, with a rough of noise.

struct EngineSpec {
  const char* name;
  float firing;     ///< Firing frequency (Hz); the source's pitch raises it with revs.
  float cutoff;     ///< Body resonance (Hz).
  float roughness;  ///< Noise share.
  float whine;      ///< A high gear-whine partial's level.
};

/// Below this an engine's sound is felt more than heard, and a phone's speaker gives none of it (Hz).
constexpr float kEngineLowest = 90;
constexpr float kEngineEdge = 2500;  ///< Hz.
constexpr float kEngineLoop = 1;     ///< s: the waver's and the strokes' periods divide it.
constexpr int kEngineGears = 6;      ///< Clips of an engine under load, one for each gear of the player's box.
constexpr float kLoadOpening = 2.0f;          ///< Body resonance under load, as a share of the standing engine's.
constexpr float kLoadOpeningPerGear = 0.12f;  ///< More of it with each gear.
constexpr float kLoadRoughness = 0.15f;       ///< Noise share added under load,
constexpr float kLoadRoughnessPerGear = 0.02f;  ///< and with each gear.
constexpr float kLoadWhinePerGear = 0.01f;    ///< The gearbox's whine, with each gear.

Buffer Engine(const EngineSpec& e) {
  Oscillator saw(Wave::Saw), pulse(Wave::Square), sub(Wave::Sine), whine(Wave::Sine);
  Noise n(7);
  Resonant body(e.cutoff, 2.5f);
  // The ring passes each stroke's edge as a tick; softened, a stroke sounds as a beat rather than a click.
  OnePole rumble(e.firing * 3), floor(kEngineLowest), smooth(kEngineEdge);
  // A whole number of strokes fills the loop, so a stroke's edge would fall on the seam: the clip starts half a
  // stroke in.
  const float lead = 0.5f / e.firing;
  Buffer b = Render(lead + kEngineLoop + kLoopFade, [&](float t) {
    float wobble = 1.0f + 0.01f * std::sin(6.2831853f * 3.0f * t);
    float f = e.firing * wobble;
    float x = 0.6f * saw.Next(f) + 0.4f * pulse.Next(f * 0.5f, 0.3f);
    body.Step(x + e.roughness * rumble.LowPass(n.Next()) * 4.0f);
    // The body's ring carries the engine's note into the range a speaker plays; a faint sub keeps its weight, and
    // the rumble beneath is taken off, for it would only use up the loudness the clip is levelled to.
    float engine = 0.6f * body.low + 0.8f * body.band + 0.12f * sub.Next(f * 0.5f) + e.whine * whine.Next(f * 9.0f);
    return floor.HighPass(smooth.LowPass(engine));
  });
  b.erase(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(Samples(lead)));
  return MakeLoop(b, Samples(kEngineLoop), LoopSeam::InStep);
}

/// The same engine pulling in `gear` (1 to `kEngineGears`): under load its intake opens, so the body rings higher
/// and rougher, and each gear up adds a little more of it and of the gearbox's whine. The clip of the standing
/// engine stays the plain one; these are what the driver hears on the throttle.
EngineSpec UnderLoad(const EngineSpec& idle, int gear) {
  const float g = static_cast<float>(gear);
  return {idle.name, idle.firing, idle.cutoff * (kLoadOpening + kLoadOpeningPerGear * g),
          idle.roughness + kLoadRoughness + kLoadRoughnessPerGear * g, idle.whine + kLoadWhinePerGear * g};
}

/// A gear going in: the clunk of the selector and the short rattle of the box.
Buffer GearShift() {
  Noise n(250);
  Oscillator o(Wave::Sine);
  Resonant box(1800, 4.0f);
  Buffer b = Render(0.16f, [&](float t) {
    box.Step(n.Next());
    return 0.8f * o.Next(Sweep(160, 90, 0.04f, t)) * std::exp(-t * 60) + 0.5f * box.band * std::exp(-t * 35);
  });
  FadeEdges(b, 0.001f, 0.03f);
  return b;
}

// ---- Steps: a heel thump and a surface texture.

Buffer Step(float thump, float noiseCut, float noiseQ, float decay, float noiseGain, uint32_t seed) {
  Oscillator low(Wave::Sine);
  Noise n(seed);
  Resonant bp(noiseCut, noiseQ);
  Buffer b = Render(0.22f, [&](float t) {
    bp.Step(n.Next());
    float env = std::exp(-t * decay);
    return (0.7f * low.Next(Sweep(thump, thump * 0.6f, 0.05f, t)) * std::exp(-t * 40) + noiseGain * bp.band) * env;
  });
  FadeEdges(b, 0.002f, 0.02f);
  return b;
}

// ---- Shots: a crack, a body thump and a tail that rings in the street.

struct GunSpec {
  const char* name;
  float crack;      ///< Crack brightness (Hz).
  float thump;      ///< Body pitch (Hz).
  float length;     ///< Tail length (s).
  float tailDecay;  ///< Tail decay rate (1/s).
  float body;       ///< Body weight.
};

Buffer Gun(const GunSpec& g, uint32_t seed) {
  Noise n(seed);
  Oscillator boom(Wave::Sine);
  OnePole crackHp(g.crack), tailLp(1200);
  Buffer b = Render(g.length, [&](float t) {
    float white = n.Next();
    float crack = crackHp.HighPass(white) * std::exp(-t * 90);
    float thump = boom.Next(Sweep(g.thump, g.thump * 0.4f, 0.08f, t)) * std::exp(-t * 25) * g.body;
    float tail = tailLp.LowPass(white) * std::exp(-t * g.tailDecay) * 1.5f;
    return crack + thump + tail;
  });
  FadeEdges(b, 0.0005f, 0.05f);
  return b;
}

Buffer Explosion(uint32_t seed) {
  Noise n(seed);
  OnePole lp(2000), lp2(300);
  Oscillator rumble(Wave::Sine);
  Buffer b = Render(2.6f, [&](float t) {
    lp.SetCutoff(Sweep(3000, 120, 1.2f, t));
    float crackle = (n.Next() > 0.995f ? 1.0f : 0.0f) * std::exp(-t * 3) * 0.6f;
    float body = lp.LowPass(n.Next()) * (t < 0.01f ? t / 0.01f : std::exp(-(t - 0.01f) * 2.2f)) * 2.0f;
    float low = rumble.Next(Sweep(70, 28, 1.5f, t)) * std::exp(-t * 1.8f) * 0.9f;
    return body + low + lp2.LowPass(crackle);
  });
  FadeEdges(b, 0.001f, 0.3f);
  return b;
}

Buffer Hit(uint32_t seed, float pitch, float grit) {
  Noise n(seed);
  Oscillator o(Wave::Sine);
  OnePole lp(2500);
  Buffer b = Render(0.25f, [&](float t) {
    return o.Next(Sweep(pitch, pitch * 0.5f, 0.06f, t)) * std::exp(-t * 30) +
           grit * lp.LowPass(n.Next()) * std::exp(-t * 45);
  });
  FadeEdges(b, 0.001f, 0.02f);
  return b;
}

/// A two-tone wail whose sweep period divides the loop, so the pitch meets itself at the seam.
Buffer Siren() {
  Oscillator a(Wave::Square), b(Wave::Sine);
  OnePole lp(2500);
  constexpr float kPeriod = 1.5f;
  Buffer wail = Render(2 * kPeriod + kLoopFade, [&](float t) {
    float phase = std::fmod(t, kPeriod) / kPeriod;
    float sweep = 0.5f - 0.5f * std::cos(6.2831853f * phase);
    float f = 650.0f + 650.0f * sweep;
    return lp.LowPass(0.5f * a.Next(f, 0.5f) + 0.5f * b.Next(f));
  });
  return MakeLoop(wail, Samples(2 * kPeriod), LoopSeam::InStep);
}

Buffer Horn(float low, float high, float length) {
  Oscillator a(Wave::Square), b(Wave::Square);
  OnePole lp(1800);
  Adsr env{0.02f, 0.05f, 0.9f, 0.08f};
  Buffer out = Render(env.Length(length), [&](float t) {
    return lp.LowPass(0.5f * a.Next(low, 0.4f) + 0.5f * b.Next(high, 0.4f)) * env.Gain(t, length);
  });
  FadeEdges(out, 0.001f, 0.01f);
  return out;
}

Buffer Blip(float from, float to, float length, Wave wave = Wave::Sine) {
  Oscillator o(wave);
  OnePole lp(5000);
  Buffer b = Render(
      length, [&](float t) { return lp.LowPass(o.Next(Sweep(from, to, length, t))) * std::exp(-t * 6.0f / length); });
  FadeEdges(b, 0.001f, length * 0.3f);
  return b;
}

/// Notes in sequence, each a short bell; for pick-ups, level-ups and mission jingles.
Buffer Jingle(std::initializer_list<float> midi, float step, Wave wave = Wave::Triangle) {
  Buffer out;
  size_t k = 0;
  for (float m : midi) {
    float f = 440.0f * std::pow(2.0f, (m - 69.0f) / 12.0f);
    Oscillator o(wave), o2(Wave::Sine);
    Buffer note = Render(step * 2.5f, [&](float t) {
      return (0.7f * o.Next(f) + 0.3f * o2.Next(f * 2)) * std::exp(-t * 5.0f) * Clamp01(t * 400);
    });
    MixInto(out, note, 1, Samples(step * static_cast<float>(k++)));
  }
  FadeEdges(out, 0.001f, 0.05f);
  return out;
}

Buffer Whoosh(float length, float from, float to, uint32_t seed) {
  Noise n(seed);
  Resonant bp(from, 3.0f);
  return Render(length, [&](float t) {
    bp.Set(Sweep(from, to, length, t), 3.0f);
    bp.Step(n.Next());
    float u = t / length;
    return bp.band * std::sin(3.14159f * u);
  });
}

Buffer Splash(uint32_t seed) {
  Noise n(seed);
  OnePole lp(4000);
  Oscillator bubble(Wave::Sine);
  Buffer b = Render(0.7f, [&](float t) {
    lp.SetCutoff(Sweep(6000, 800, 0.6f, t));
    return lp.LowPass(n.Next()) * std::exp(-t * 6) * 1.5f +
           0.2f * bubble.Next(Sweep(500, 1400, 0.3f, t)) * std::exp(-t * 10);
  });
  FadeEdges(b, 0.002f, 0.1f);
  return b;
}

// ---- Ambience.

Buffer CityLoop() {
  constexpr float kLength = 8.0f;
  Noise n(41), events(42);
  OnePole rumble(180), traffic(900);
  Resonant pass(400, 1.5f);
  Buffer b = Render(kLength + kLoopFade, [&](float t) {
    // Cars passing: a band of noise that rises and falls every couple of seconds.
    float swell = 0.5f + 0.5f * std::sin(6.2831853f * t / 2.7f) * std::sin(6.2831853f * t / 4.1f);
    pass.Set(300 + 600 * swell, 1.5f);
    pass.Step(n.Next());
    return 1.2f * rumble.LowPass(n.Next()) * 3.0f + 0.5f * pass.band * swell + 0.3f * traffic.LowPass(events.Next());
  });
  // Two far-off horns.
  Buffer horn = Horn(330, 415, 0.35f);
  MixInto(b, horn, 0.08f, Samples(2.2f));
  MixInto(b, horn, 0.05f, Samples(6.1f));
  return b;
}

Buffer SeaLoop() {
  constexpr float kWave = 4.0f;
  Noise n(51);
  OnePole lp(600), hiss(4000);
  return Render(2 * kWave + kLoopFade, [&](float t) {
    float phase = std::fmod(t, kWave) / kWave;
    float surge = std::pow(0.5f - 0.5f * std::cos(6.2831853f * phase), 2.0f);
    lp.SetCutoff(300 + 1500 * surge);
    float white = n.Next();
    return lp.LowPass(white) * (0.4f + surge) * 2.0f + 0.15f * surge * (white - hiss.LowPass(white));
  });
}

Buffer ParkLoop() {
  constexpr float kLength = 9.0f;
  Noise n(61);
  OnePole wind(350);
  Buffer b = Render(kLength + kLoopFade, [&](float t) {
    float gust = 0.6f + 0.4f * std::sin(6.2831853f * t / 4.5f);
    return wind.LowPass(n.Next()) * gust * 2.5f;
  });
  // Birds: quick rising chirps with a trill, at fixed times so the loop is the same every run.
  const float times[] = {0.4f, 0.55f, 1.9f, 3.2f, 3.32f, 3.44f, 5.0f, 6.4f, 6.5f, 7.7f};
  uint32_t k = 0;
  for (float at : times) {
    float base = 2600.0f + 900.0f * static_cast<float>(k % 3);
    Oscillator o(Wave::Sine);
    Buffer chirp = Render(0.09f, [&](float t) {
      float f = Sweep(base, base * 1.5f, 0.09f, t) * (1.0f + 0.04f * std::sin(6.2831853f * 60 * t));
      return o.Next(f) * std::sin(3.14159f * t / 0.09f);
    });
    MixInto(b, chirp, 0.25f, Samples(at));
    ++k;
  }
  return b;
}

/// Clips to make: each job synthesises one entry, independent of the others, so they can run side by side.
struct Jobs {
  std::vector<std::function<Entry()>> list;
  /// `minLength` (s): a shorter clip is levelled on what sounds, then lengthened with silence.
  /// `voiceLimit`: copies heard at once, 0 for the sound module's default.
  /// `share`: the clip's level as a share of its category's.
  template <class F>
  void Add(std::string name, Category c, F make, bool loop = false, float loopLength = 0, float minLength = 0,
           int voiceLimit = 0, float share = 1) {
    list.push_back([name, c, make, loop, loopLength, minLength, voiceLimit, share]() {
      Buffer b = make();
      if (loop) b = MakeLoop(b, Samples(loopLength));
      Normalise(b, LevelledRms(c) * share);
      for (float& v : b) v *= kMixHeadroom;
      if (b.size() < Samples(minLength)) b.resize(Samples(minLength), 0.0f);
      Entry e{ToClip(name.c_str(), std::move(b)), c, loop};
      e.clip.voiceLimit = voiceLimit;
      return e;
    });
  }
};

std::vector<Entry> Run(const Jobs& jobs) {
  const size_t count = jobs.list.size();
  std::vector<Entry> out(count);
  std::atomic<size_t> next{0};
  // Taken from the back of the list, where the songs and loops stand: the longest jobs start first, so the short
  // ones fill the threads' gaps instead of the songs starting last and running on alone.
  auto worker = [&]() {
    for (size_t k = next++; k < count; k = next++) out[count - 1 - k] = jobs.list[count - 1 - k]();
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  return out;
}

}  // namespace

std::vector<Entry> Build() {
  Jobs jobs;
  const EngineSpec engines[] = {{"EngineCar", 46, 420, 0.15f, 0.05f},
                                {"EngineBike", 75, 900, 0.2f, 0.04f},
                                {"EngineHelicopter", 18, 200, 0.6f, 0.15f},
                                {"EngineTank", 24, 220, 0.4f, 0.1f}};
  // The engines of the player's car and motorbike pull in gears, and stand quieter than they pull.
  const EngineSpec geared[] = {engines[0], engines[1]};
  for (const EngineSpec& e : engines) {
    const bool standing = std::any_of(std::begin(geared), std::end(geared),
                                      [&](const EngineSpec& g) { return std::string_view(g.name) == e.name; });
    jobs.Add(
        e.name, Category::Effect, [e] { return Engine(e); }, true, kEngineLoop, 0, 0,
        standing ? kStandingEngineLevel : 1.0f);
  }
  for (const EngineSpec& e : geared)
    for (int gear = 1; gear <= kEngineGears; ++gear)
      jobs.Add(
          std::string(e.name) + "Gear" + std::to_string(gear), Category::Effect,
          [e, gear] { return Engine(UnderLoad(e, gear)); }, true, kEngineLoop);
  jobs.Add("GearShift", Category::Light, [] { return GearShift(); });

  struct Surface {
    const char* name;
    float thump, cut, q, decay, noise;
  };
  const Surface surfaces[] = {{"Concrete", 90, 2500, 1.0f, 28, 0.5f}, {"Grass", 70, 1200, 0.7f, 22, 0.6f},
                              {"Metal", 120, 3200, 6.0f, 14, 0.4f},   {"Wood", 110, 900, 2.5f, 24, 0.45f},
                              {"Sand", 60, 1800, 0.6f, 18, 0.7f},     {"Water", 80, 700, 0.8f, 12, 0.8f}};
  for (const Surface& s : surfaces)
    for (uint32_t v = 0; v < 2; ++v)
      jobs.Add(
          std::string("Footstep") + s.name + std::to_string(v + 1), Category::Light,
          [s, v] {
            return Step(s.thump * (1.0f + 0.08f * v), s.cut * (1.0f + 0.1f * v), s.q, s.decay, s.noise, 100 + v);
          },
          false, 0, kFootstepLength);
  // A walking machine's stomp: deep, slow to die and loud, unlike a man's step.
  for (uint32_t v = 0; v < 2; ++v)
    jobs.Add("MechStomp" + std::to_string(v + 1), Category::Effect,
             [v] { return Step(55.0f * (1.0f + 0.08f * v), 1800, 5.0f, 9, 0.7f, 260 + v); });

  const GunSpec guns[] = {{"ShotPistol", 2500, 180, 0.6f, 9, 0.6f},     {"ShotRifle", 3500, 140, 0.9f, 6, 0.8f},
                          {"ShotSmg", 3000, 170, 0.35f, 14, 0.5f},      {"ShotShotgun", 1500, 90, 1.1f, 5, 1.2f},
                          {"ShotSniper", 4000, 110, 1.4f, 3.5f, 1.0f},  {"ShotMinigun", 3200, 160, 0.2f, 20, 0.5f},
                          {"ShotTankCannon", 900, 60, 2.0f, 2.5f, 1.6f}};
  uint32_t seed = 200;
  for (const GunSpec& g : guns) jobs.Add(g.name, Category::Effect, [g, s = seed++] { return Gun(g, s); });
  jobs.Add("ShotLauncher", Category::Effect, [] { return Whoosh(0.8f, 300, 2500, 210); });
  jobs.Add("ShotLaser", Category::Effect, [] { return Blip(2600, 320, 0.22f, Wave::Square); });
  jobs.Add("Explosion", Category::Effect, [] { return Explosion(220); });
  jobs.Add("ExplosionSmall", Category::Effect, [] { return Hit(221, 90, 1.5f); });
  jobs.Add("HitPunch", Category::Effect, [] { return Hit(230, 140, 0.5f); });
  jobs.Add("HitKick", Category::Effect, [] { return Hit(231, 110, 0.7f); });
  jobs.Add("HitSuperKick", Category::Effect, [] { return Hit(232, 80, 1.2f); });
  jobs.Add("HitBullet", Category::Effect, [] { return Hit(233, 900, 1.0f); });
  jobs.Add("HitMetal", Category::Effect, [] { return Step(400, 3500, 8.0f, 10, 0.8f, 234); });
  jobs.Add("SwingFist", Category::Light, [] { return Whoosh(0.18f, 700, 2200, 246); });
  jobs.Add("SwingHeavy", Category::Light, [] { return Whoosh(0.3f, 400, 1400, 247); });
  jobs.Add("GunReload", Category::Light, [] { return Step(300, 4000, 9.0f, 35, 0.9f, 248); });
  jobs.Add("CarCrash", Category::Effect, [] { return Gun({"", 1200, 70, 1.0f, 5, 1.4f}, 235); });
  // Two sirens a chase: more only smear into one another.
  jobs.Add(
      "Siren", Category::Effect, [] { return Siren(); }, true, 3.0f, 0, kSirensHeard);
  jobs.Add("Horn", Category::Effect, [] { return Horn(392, 494, 0.5f); });
  jobs.Add("Klaxon", Category::Effect, [] { return Horn(220, 277, 0.9f); });
  jobs.Add("TrainHorn", Category::Effect, [] { return Horn(185, 233, 1.4f); });
  jobs.Add("TyreSqueal", Category::Effect, [] { return Whoosh(0.9f, 2200, 1800, 240); });
  jobs.Add("Splash", Category::Effect, [] { return Splash(241); });
  jobs.Add("SwimStroke", Category::Effect, [] { return Whoosh(0.45f, 500, 1500, 242); });
  jobs.Add("Landing", Category::Effect, [] { return Hit(243, 70, 0.8f); });
  jobs.Add("RopeShoot", Category::Effect, [] { return Whoosh(0.35f, 1200, 4000, 244); });
  jobs.Add("FlyWhoosh", Category::Effect, [] { return Whoosh(1.2f, 400, 900, 245); });
  jobs.Add("LowStamina", Category::Effect, [] { return Jingle({57, 57}, 0.35f, Wave::Sine); });

  jobs.Add("UiClick", Category::Interface, [] { return Blip(1800, 1200, 0.04f); });
  jobs.Add("UiBack", Category::Interface, [] { return Blip(1100, 700, 0.06f); });
  jobs.Add("UiDenied", Category::Interface, [] { return Blip(300, 240, 0.15f, Wave::Square); });
  jobs.Add("PhoneWake", Category::Interface, [] { return Jingle({88, 93}, 0.05f); });
  jobs.Add("Countdown", Category::Interface, [] { return Blip(880, 880, 0.18f, Wave::Triangle); });
  // The till: the drawer's thump under two coins.
  jobs.Add("Purchase", Category::Interface, [] {
    Buffer b = Jingle({88, 95}, 0.07f, Wave::Sine);
    MixInto(b, Hit(236, 180, 0.4f), 0.6f);
    return b;
  });
  jobs.Add("PickUpMoney", Category::Interface, [] { return Jingle({84, 88}, 0.07f); });
  jobs.Add("PickUpItem", Category::Interface, [] { return Jingle({76, 81}, 0.08f); });
  jobs.Add("LevelUp", Category::Interface, [] { return Jingle({72, 76, 79, 84}, 0.1f); });
  jobs.Add("MissionComplete", Category::Interface, [] { return Jingle({67, 72, 76, 79, 84}, 0.12f); });
  jobs.Add("QwestFailed", Category::Interface, [] { return Jingle({67, 63, 60, 55}, 0.18f, Wave::Square); });

  jobs.Add(
      "AmbientCity", Category::Ambient, [] { return CityLoop(); }, true, 8.0f);
  jobs.Add(
      "AmbientSea", Category::Ambient, [] { return SeaLoop(); }, true, 8.0f);
  jobs.Add(
      "AmbientPark", Category::Ambient, [] { return ParkLoop(); }, true, 9.0f);

  for (const music::Song& s : music::Songs()) {
    bool loop = s.name == "MenuTheme";
    jobs.Add(
        s.name, Category::Music,
        [&s, loop] {
          Buffer b = music::Render(s);
          if (!loop) {
            b.resize(Samples(music::BarsLength(s) + 1.0f));
            FadeEdges(b, 0.005f, 1.0f);
          }
          return b;
        },
        loop, music::BarsLength(s));
  }
  return Run(jobs);
}

float TargetRms(Category c) { return LevelledRms(c) * kMixHeadroom; }

const std::vector<Entry>& All() {
  static const std::vector<Entry> all = Build();
  return all;
}

const Entry* Find(std::string_view name) {
  for (const Entry& e : All())
    if (e.clip.name == name) return &e;
  return nullptr;
}

std::shared_ptr<AudioClip> Clip(std::string_view name) {
  const Entry* e = Find(name);
  return e ? AudioClip::Create(e->clip) : nullptr;
}

std::vector<std::shared_ptr<AudioClip>> GearedEngine(std::string_view name) {
  std::vector<std::shared_ptr<AudioClip>> clips;
  if (auto standing = Clip(name)) clips.push_back(std::move(standing));
  for (int gear = 1; gear <= kEngineGears; ++gear)
    if (auto pulling = Clip(std::string(name) + "Gear" + std::to_string(gear))) clips.push_back(std::move(pulling));
  return clips;
}

}  // namespace bay::sounds
