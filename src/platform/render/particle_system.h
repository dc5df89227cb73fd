#pragma once
/// A CPU-simulated emitter of camera-facing particles: a rate and bursts, lifetime, speed, size and colour over
/// life, gravity and drag. Enough for muzzle flashes, sparks, smoke, fire, explosions and splashes.

#include <memory>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/effect_geometry.h"

namespace bay {

enum class EmitterShape { Point, Sphere, Cone, Box };

class ParticleSystem : public EffectRenderer {
 public:
  struct Burst {
    float time = 0;  ///< Since the start of the cycle (s).
    int count = 10;
  };

  float duration = 1;  ///< One cycle (s).
  bool loop = true;
  bool playOnEnable = true;
  bool worldSpace = true;  ///< Particles stay where they were emitted; else they move with the object.
  int maxParticles = 500;
  float lifetimeMin = 1, lifetimeMax = 1;  ///< (s)
  float speedMin = 5, speedMax = 5;        ///< Start speed (m/s).
  float sizeMin = 0.5f, sizeMax = 0.5f;    ///< Start size (m).
  float rotationMin = 0, rotationMax = 0;  ///< Start turn in the view plane (degrees).
  float spinMin = 0, spinMax = 0;          ///< (degrees/s)
  Vec4 startColor{1, 1, 1, 1};
  Vec4 startColorAlt{1, 1, 1, 1};  ///< Each particle starts at a random blend of the two.
  float gravity = 0;               ///< Multiplies 9.81 m/s² downwards.
  float drag = 0;                  ///< Speed lost per second, as a fraction.
  bool emitting = true;            ///< Emission switch; stopping it keeps the live particles.
  float rate = 10;                 ///< Particles per second.
  std::vector<Burst> bursts;
  EmitterShape shape = EmitterShape::Cone;
  float radius = 0.1f;                               ///< Sphere and cone base (m).
  float coneAngle = 25;                              ///< Half angle around +z (degrees).
  Vec3 boxSize{1, 1, 1};                             ///< (m)
  float sizeOverLifeStart = 1, sizeOverLifeEnd = 1;  ///< Multipliers of the start size.
  Vec4 colorOverLifeStart{1, 1, 1, 1};               ///< Multiplies the start colour at birth.
  Vec4 colorOverLifeEnd{1, 1, 1, 0};                 ///< ... and at death.
  std::shared_ptr<Material> material;                ///< None: a soft round dot, alpha blended.

  void OnEnable();
  void OnDisable();
  void OnLateFrame();

  /// Starts a cycle; while playing, it restarts the cycle and keeps the live particles.
  void Play();
  /// Stops emitting; `clear` also removes the live particles.
  void Stop(bool clear = false);
  void Clear() { particles.clear(); }
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Spawns a cycle's bursts now, where the emitter stands, without starting a cycle: an emitter moved from point to
  /// point within one frame leaves a burst at each. One with no bursts plays a cycle instead.
  void EmitBursts();
  bool IsPlaying() const { return playing; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  /// Advances by `dt` seconds (the late-frame callback does it with the frame time).
  void Simulate(float dt);
  void AppendGeometry(const EffectView& view, EffectGeometry& out) override;

  static std::shared_ptr<Material> DefaultMaterial();

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, lifetime, size, rotation, spin;
    Vec4 color;
  };
  void Spawn();
  std::vector<Particle> particles;
  Random random{0x5eed};
  float time = 0;
  float emitDebt = 0;
  size_t nextBurst = 0;
  bool playing = false;
};

}  // namespace bay
