/*
 * Simulates particles on the CPU and turns them into billboards. Each late frame `Simulate`
 * advances the cycle, spawns what bursts and rate call for, then ages and moves the particles, new
 * ones included; `AppendGeometry` later reads the survivors. Positions are stored in world or
 * local space according to `worldSpace`, and spawning, gravity and drawing each follow that
 * choice.
 */
#include "platform/render/particle_system.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kDotSize = 64;  ///< Side of the default particle picture (px).

// Draws points in the enclosing cube until one falls inside the sphere, which about half do. After
// eight misses it returns zero, which the caller must handle.
Vec3 RandomInSphere(Random& r) {
  for (int i = 0; i < 8; ++i) {
    Vec3 p{r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f)};
    if (SqrLength(p) <= 1) return p;
  }
  return kVec3Zero;
}

}  // namespace

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() {
  static std::shared_ptr<Material> material = [] {
    ImageData dot{kDotSize, kDotSize, {}};
    dot.pixels.resize(kDotSize * kDotSize * 4);
    for (int y = 0; y < kDotSize; ++y) {
      for (int x = 0; x < kDotSize; ++x) {
        // Samples at pixel centres, mapped to -1..1: column 0 gives 0.5 / 64 * 2 - 1 = -0.984.
        float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2 - 1,
              dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2 - 1;
        // Reaches zero at the inscribed circle and stays there in the corners; squaring it below
        // softens the fade.
        float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
        uint8_t* p = &dot.pixels[static_cast<size_t>((y * kDotSize + x) * 4)];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(FloatToInt(a * a * 255.0f));
      }
    }
    auto m = Material::CreateEffect("Particle");
    m->texture = Texture::Create(std::move(dot), false);
    m->texture->wrap = TextureWrap::Clamp;
    return m;
  }();
  return material;
}

void ParticleSystem::OnEnable() {
  EffectRenderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  EffectRenderer::OnDisable();
  playing = false;
  particles.clear();
}

void ParticleSystem::Play() {
  playing = true;
  emitting = true;
  time = 0;
  emitDebt = 0;
  nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing = false;
  if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::EmitBursts() {
  if (bursts.empty()) {
    Play();
    return;
  }
  for (const Burst& b : bursts) Emit(b.count);
}

void ParticleSystem::Spawn() {
  // At the limit new particles are dropped; the live ones are not replaced.
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  Random& r = random;
  Vec3 position{0}, direction{0, 0, 1};
  switch (shape) {
    case EmitterShape::Point:
      break;
    case EmitterShape::Sphere:
      direction = Normalize(RandomInSphere(r));
      if (direction == kVec3Zero) direction = kVec3Up;
      position = direction * radius * r.Value();
      break;
    case EmitterShape::Cone: {
      float angle = r.Range(0.0f, coneAngle) * kDeg2Rad;
      float around = r.Range(0.0f, 2 * kPi);
      // Tilts away from +z by `angle`. The start position uses the same `around`, so particles
      // lean outwards from the side where they begin.
      direction = {std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle)};
      position = Vec3(std::cos(around), std::sin(around), 0) * radius * r.Value();
      break;
    }
    case EmitterShape::Box:
      position = Vec3(r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f), r.Range(-0.5f, 0.5f)) * boxSize;
      break;
  }
  Particle p;
  p.position = position;
  p.velocity = direction * r.Range(speedMin, speedMax);
  if (worldSpace) {
    const Transform& t = GetTransform();
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(p.velocity);
  }
  p.age = 0;
  // The floor keeps `AppendGeometry` from dividing by a zero lifetime.
  p.lifetime = std::max(r.Range(lifetimeMin, lifetimeMax), 0.001f);
  p.size = r.Range(sizeMin, sizeMax);
  p.rotation = r.Range(rotationMin, rotationMax);
  p.spin = r.Range(spinMin, spinMax);
  float t = r.Value();
  p.color = startColor + (startColorAlt - startColor) * t;
  particles.push_back(p);
}

void ParticleSystem::OnLateFrame() { Simulate(Time::Delta()); }

void ParticleSystem::Simulate(float dt) {
  // Also turns away a NaN step.
  if (!(dt > 0)) return;
  if (playing) {
    time += dt;
    // Stops at the first burst not yet due, so `bursts` must be sorted by time.
    for (; nextBurst < bursts.size() && bursts[nextBurst].time <= time; ++nextBurst) Emit(bursts[nextBurst].count);
    if (emitting && rate > 0) {
      // Carries the fraction over: at rate 10, a step of 0.25 s owes 2.5, emits 2 and keeps 0.5,
      // so the next emits 3. A long step is capped at one cycle's worth.
      emitDebt += rate * std::min(dt, duration > 0 ? duration : dt);
      int n = FloorToInt(emitDebt);
      emitDebt -= static_cast<float>(n);
      Emit(n);
    }
    if (duration > 0 && time >= duration) {
      if (loop) {
        // Keeps the overshoot, so with a duration of 1 a time of 1.25 continues at 0.25.
        time = std::fmod(time, duration);
        nextBurst = 0;
      } else {
        playing = false;
      }
    }
  }
  Vec3 g = kVec3Down * (kGravity * gravity);
  if (!worldSpace) g = GetTransform().InverseTransformDirection(g);
  // Clamped so that strong drag or a long step halts a particle instead of reversing it.
  float keep = Clamp01(1 - drag * dt);
  size_t live = 0;
  for (Particle& p : particles) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + g * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    // Compacts in place and in order; `live` never passes the particle being read.
    particles[live++] = p;
  }
  particles.resize(live);
}

void ParticleSystem::AppendGeometry(const EffectView& view, EffectGeometry& out) {
  if (particles.empty()) return;
  Material& m = material ? *material : *DefaultMaterial();
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  // A billboard has one size, so an uneven scale is reduced to its largest axis.
  float sizeScale = worldSpace ? 1.0f : std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  out.Begin(m, t.Position(), sortingOrder);
  for (const Particle& p : particles) {
    float f = p.age / p.lifetime;
    Vec3 at = worldSpace ? p.position : t.TransformPoint(p.position);
    float size = p.size * LerpUnclamped(sizeOverLifeStart, sizeOverLifeEnd, f) * sizeScale;
    Vec4 color = p.color * (colorOverLifeStart + (colorOverLifeEnd - colorOverLifeStart) * f);
    out.Billboard(view, at, size, p.rotation, color);
  }
  out.End();
}

}  // namespace bay
