#pragma once
/// Enemies for test and demonstration scenes: a zombie driven by an animator and a cave worm driven by plain clip
/// states. They chase the player over the navigation mesh, bite when close, run once hurt, and leave corpses that
/// are cleared once too many lie around. A spawner places them; a counter tallies kills; a bar shows a health.

#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/damage/hit_entity.h"

namespace bay {

class Animator;
class Image;
class NavMeshAgent;
class Text;

class EnemyAI : public HitEntity {
 public:
  enum class AnimationState : int { Idle = 0, Walk = 1, Run = 2, Attack = 3, Dead = 4 };
  static constexpr int kCorpseLimit = 10;
  static constexpr float kCorpseSeconds = 5;
  static constexpr float kBite = 10;
  static constexpr int kFilterSamples = 10;

  float AttackDistance = 2;  ///< (m)
  float AttackTimeout = 1;   ///< Seconds between bites.
  bool Aggresive = false;    ///< Hurt once: it runs.
  Ref<NavMeshAgent> agent;
  float attackTimer = 0;
  Ref<HitEntity> player;
  float targetSpeed = 0;
  static inline int corpseCounter = 0;  ///< Shared by every kind.
  float deadTimeout = 0;
  float agentSpeed = 0;  ///< (m/s) actually moved.
  AnimationState animState = AnimationState::Idle;

  void OnStart() override;
  void OnFrame();
  void OnPhysicsStep();
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
  virtual void UpdateAnimState() {}

 protected:
  /// Eases `targetSpeed` towards `target` and returns it.
  float Smooth(float target);
  void StopAgent(bool stop);

 private:
  Vec2 Filtered(const Vec2& sample);
  std::array<Vec2, kFilterSamples> samples{};
  int sampleCount = 0, nextSample = 0;
};

class Zombie : public EnemyAI {
 public:
  Ref<Animator> animator;
  bool injured = false;  ///< Limps: chosen at start, one in two.

  void OnStart() override;
  void OnDie() override;
  void UpdateAnimState() override;
};

class CaveWorm : public EnemyAI {
 public:
  // The worm's clips, as states of its animator.
  const char* ClipIdle = "WormIdle";
  const char* ClipMove = "WormMove";
  const char* ClipAttack = "WormAttack";
  const char* ClipDead = "WormDead";
  Ref<Animator> animator;

  void OnStart() override;
  void OnDie() override;
  void UpdateAnimState() override;

 private:
  const char* playing = nullptr;
  void PlayClip(const char* clip);
};

/// The kill tally of the demo enemies; `Text` shows it.
class ZombieHUD : public Component {
 public:
  static ZombieHUD* Instance() { return instance.Get(); }
  Ref<SceneObject> HUD;
  Vec2 Position{0}, Size{0}, Pos2{0}, Size2{0};
  Ref<bay::Text> Text;
  int zombies = 0, worms = 0;

  void OnCreate();
  void OnDestroy();
  void ZombieKilled();
  void WormKilled();

 private:
  void Refresh();
  static inline Ref<ZombieHUD> instance;
};

class ZombieSpawner : public Component {
 public:
  static constexpr int kHellCount = 10;
  static ZombieSpawner* Instance() { return instance.Get(); }
  Ref<SceneObject> ZombiePrefab, WormPrefab;
  bool spawnHell = false;

  void OnCreate() { instance = this; }
  void SpawnZombieAt(const Vec3& position);
  void SpawnWormAt(const Vec3& position);
  void SpawnZombie();
  void SpawnWorm();
  void SpawnHell();
  void SpawnHellOnce();

 private:
  static inline Ref<ZombieSpawner> instance;
};

/// A vertical screen bar of a health from 0 to 100.
class HealthBar : public Component {
 public:
  static constexpr Vec2 kSize{50, 200};  ///< (px)
  static HealthBar* Instance() { return instance.Get(); }
  float PosX = 0.05f, PosY = 0.3f;  ///< Screen fractions of the bar's top left.
  Ref<Image> HealthBarFull, HealthBarEmpty;
  float health = 100;

  void OnCreate() { instance = this; }
  void SetHealth(float newHealth);
  void OnLateFrame();

 private:
  static inline Ref<HealthBar> instance;
};

}  // namespace bay
