/*
 * Runs simple enemies that chase and bite the player, with a kill tally, spawners and a health
 * bar. EnemyAI::OnFrame picks a state from the distance and the path; the zombie's and the worm's
 * UpdateAnimState turn that state into animation and agentSpeed, which OnFrame then uses to move.
 * Death runs from the subclass's OnDie through EnemyAI to HitEntity and, if the object survives
 * that, ends in the tally.
 */
#include "combat/demo/demo_enemies.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "combat/entities/entity_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {

// ---- The chase ----

void EnemyAI::OnStart() {
  HitEntity::OnStart();
  agent = Get<NavMeshAgent>();
  animState = AnimationState::Idle;
  player = EntityManager::Instance().Player();
  sampleCount = nextSample = 0;
}

// Averages the latest directions from a ring buffer to smooth the path's corners. Until the buffer
// is full only the filled slots count: (1, 0) and then (0, 1) give (0.5, 0.5).
Vec2 EnemyAI::Filtered(const Vec2& sample) {
  samples[static_cast<size_t>(nextSample)] = sample;
  nextSample = (nextSample + 1) % kFilterSamples;
  sampleCount = std::min(sampleCount + 1, kFilterSamples);
  Vec2 sum(0);
  for (int i = 0; i < sampleCount; ++i) sum += samples[static_cast<size_t>(i)];
  return sum / static_cast<float>(sampleCount);
}

void EnemyAI::StopAgent(bool stop) {
  if (NavMeshAgent* a = agent.Get()) a->isStopped = stop;
}

// targetSpeed holds the current smoothed value, not the goal. Each call closes a share of the gap:
// at 0.02 s a frame that is a tenth, so from 0 towards 1 it goes 0.1, 0.19. The clamp stops frames
// longer than 0.2 s from overshooting.
float EnemyAI::Smooth(float target) {
  targetSpeed += (target - targetSpeed) * Clamp01(Time::Delta() * 5);
  return targetSpeed;
}

void EnemyAI::OnFrame() {
  const float dt = Time::Delta();
  if (Dead) {
    deadTimeout += dt;
    // A corpse goes only when it is old enough and there are too many, so a few may lie for good.
    // The count drops before the object is destroyed.
    if (deadTimeout > kCorpseSeconds && corpseCounter > kCorpseLimit) {
      --corpseCounter;
      SceneObject::Destroy(Owner());
    }
    return;
  }
  HitEntity* target = player.Get();
  if (!target || target->Dead) animState = AnimationState::Idle;
  // Runs before this frame's state is chosen below, so animation and speed follow the state left
  // by the previous frame, except when a lost or dead target has just set Idle.
  UpdateAnimState();
  if (!target) return;
  Transform& t = GetTransform();
  const Vec3 to = target->GetTransform().Position() - t.Position();
  if (SqrLength(to) < AttackDistance * AttackDistance) {
    animState = AnimationState::Attack;
    StopAgent(true);
    // Runs down only while the target is in range; stepping out of range pauses the wait for the
    // next bite instead of resetting it.
    attackTimer -= dt;
    if (attackTimer < 0) {
      target->OnHit(DamageType::Bullet, this, kBite, t.Position() + t.Forward() + t.Up() * 0.5f, kVec3Zero, 0);
      attackTimer = AttackTimeout;
    }
    return;
  }
  NavMeshAgent* a = agent.Get();
  if (!a) return;
  a->isStopped = false;
  a->SetDestination(target->GetTransform().Position());
  if (!a->HasPath()) {
    animState = AnimationState::Idle;
    return;
  }
  animState = Aggresive ? AnimationState::Run : AnimationState::Walk;
  // The agent supplies only the next corner of the path; the step itself is made here with
  // agentSpeed. Height is dropped, so the step is level.
  Vec3 d = Normalize(a->SteeringTarget() - t.Position());
  Vec2 f = Filtered({d.x, d.z});
  Vec3 dir = Normalize(Vec3(f.x, 0, f.y));
  t.SetPosition(t.Position() + dir * (agentSpeed * dt));
  // A zero direction has no facing to turn to, so the old rotation stays.
  if (SqrLength(dir) > 0) t.SetRotation(LookRotation(dir, kVec3Up));
}

void EnemyAI::OnPhysicsStep() {
  HitEntity* target = player.Get();
  if (Dead || animState != AnimationState::Attack || !target) return;
  Vec3 to = target->GetTransform().Position() - GetTransform().Position();
  // Levelled so that the enemy turns without tilting. The check below skips a target straight
  // above or below, which leaves no direction.
  to.y = 0;
  if (SqrLength(to) < 1e-6f) return;
  GetTransform().SetRotation(
      Slerp(GetTransform().Rotation(), LookRotation(Normalize(to), kVec3Up), 10 * Time::FixedDelta()));
}

void EnemyAI::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
                    float defenceReduction) {
  // The base call can end in this object's destruction, so the reference is tested before any
  // member is touched.
  Ref<EnemyAI> self(this);
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
  if (self) Aggresive = true;
}

void EnemyAI::OnDie() {
  if (Dead) return;
  Ref<EnemyAI> self(this);
  HitEntity::OnDie();
  if (!self) return;
  animState = AnimationState::Dead;
  // Called by hand because OnFrame returns early for the dead and would never apply the Dead
  // state.
  UpdateAnimState();
  if (Collider* c = Get<Collider>()) c->SetEnabled(false);
  if (NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
  deadTimeout = 0;
  ++corpseCounter;
}

// ---- The zombie ----

void Zombie::OnStart() {
  EnemyAI::OnStart();
  if (!animator) animator = GetInChildren<Animator>();
  injured = Random::Shared().Range(0, 2) == 1;
  // OnFrame sets the position itself, so the clip must not move the object as well.
  if (Animator* a = animator.Get()) a->applyRootMotion = false;
}

void Zombie::UpdateAnimState() {
  float target = 0;
  switch (animState) {
    case AnimationState::Idle:
      StopAgent(true);
      break;
    case AnimationState::Walk:
    case AnimationState::Attack:
      target = 0.5f;
      break;
    case AnimationState::Run:
      target = 1;
      break;
    case AnimationState::Dead:
      // Drops the speed at once instead of easing it out, so the smoothing below returns 0.
      targetSpeed = 0;
      StopAgent(true);
      break;
  }
  const float s = Smooth(target);
  // Maps the animation's blend value to a walking speed: 0.25 gives 0.5, and a full run of 1 gives
  // 0.5 + 0.5 * 7 = 4.
  agentSpeed = s <= 0.5f ? s * 2 : 0.5f + (s - 0.5f) * 7;
  if (Animator* a = animator.Get()) {
    a->SetFloat("Speed", s);
    a->SetBool("Injured", injured);
  }
}

void Zombie::OnDie() {
  // Needed besides the same test in EnemyAI::OnDie: that one returns without a sign, and the kill
  // would be tallied again.
  if (Dead) return;
  Ref<Zombie> self(this);
  EnemyAI::OnDie();
  if (!self) return;
  if (Animator* a = animator.Get()) a->SetBool("Die", true);
  if (ZombieHUD* hud = ZombieHUD::Instance()) hud->ZombieKilled();
}

// ---- The worm ----

void CaveWorm::OnStart() {
  EnemyAI::OnStart();
  if (!animator) animator = GetInChildren<Animator>();
}

void CaveWorm::PlayClip(const char* clip) {
  // UpdateAnimState asks for a clip every frame; without this test the cross-fade would start over
  // each time.
  if (playing == clip) return;
  playing = clip;
  if (Animator* a = animator.Get()) a->CrossFadeInFixedTime(clip, 0.15f);
}

void CaveWorm::UpdateAnimState() {
  float target = targetSpeed;
  switch (animState) {
    case AnimationState::Idle:
      target = 0;
      PlayClip(ClipIdle);
      StopAgent(true);
      break;
    case AnimationState::Walk:
      target = 2;
      PlayClip(ClipMove);
      break;
    case AnimationState::Run:
      break;
    case AnimationState::Attack:
      target = 0.5f;
      PlayClip(ClipAttack);
      break;
    case AnimationState::Dead:
      target = 0.5f;
      PlayClip(ClipDead);
      StopAgent(true);
      break;
  }
  // Unlike the zombie's, the worm's smoothed value is the speed itself, so its walk settles at 2.
  agentSpeed = Smooth(target);
}

void CaveWorm::OnDie() {
  if (Dead) return;
  Ref<CaveWorm> self(this);
  EnemyAI::OnDie();
  if (!self) return;
  if (ZombieHUD* hud = ZombieHUD::Instance()) hud->WormKilled();
}

// ---- The tally, the spawner, the bar ----

void ZombieHUD::OnCreate() {
  instance = this;
  // Falls back to the label on its own object when none was assigned.
  if (!Text) Text = Get<bay::Text>();
  Refresh();
}

void ZombieHUD::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void ZombieHUD::Refresh() {
  if (bay::Text* t = Text.Get()) t->text = fmt::format("Zombies {}   Worms {}", zombies, worms);
}

void ZombieHUD::ZombieKilled() {
  ++zombies;
  Refresh();
}

void ZombieHUD::WormKilled() {
  ++worms;
  Refresh();
}

void ZombieSpawner::SpawnZombieAt(const Vec3& position) {
  if (SceneObject* t = ZombiePrefab.Get()) Instantiate(*t, position, kQuatIdentity);
}

void ZombieSpawner::SpawnWormAt(const Vec3& position) {
  if (SceneObject* t = WormPrefab.Get()) Instantiate(*t, position, kQuatIdentity);
}

void ZombieSpawner::SpawnZombie() { SpawnZombieAt(GetTransform().Position()); }

void ZombieSpawner::SpawnWorm() { SpawnWormAt(GetTransform().Position()); }

// Makes kHellCount pairs, all at the spawner's own position.
void ZombieSpawner::SpawnHell() {
  for (int i = 0; i < kHellCount; ++i) {
    SpawnZombie();
    SpawnWorm();
  }
}

void ZombieSpawner::SpawnHellOnce() {
  // Works once for each spawner; SpawnHell itself can be repeated.
  if (spawnHell) return;
  spawnHell = true;
  SpawnHell();
}

// Negative health becomes 0.1, the value up to which the bar drops its bottom gap.
void HealthBar::SetHealth(float newHealth) { health = newHealth < 0 ? 0.1f : newHealth; }

void HealthBar::OnLateFrame() {
  Image* empty = HealthBarEmpty.Get();
  Image* full = HealthBarFull.Get();
  if (auto* r = empty ? empty->Owner().Get<RectTransform>() : nullptr) {
    // PosY is measured from the top, hence the flip. Both anchors share one point, so the size
    // delta is the actual size.
    r->SetAnchors({PosX, 1 - PosY}, {PosX, 1 - PosY});
    r->SetPivot({0, 1});
    r->SetAnchoredPosition({0, 0});
    r->SetSizeDelta(kSize);
  }
  if (auto* r = full ? full->Owner().Get<RectTransform>() : nullptr) {
    // b is the empty part at the top and e a small gap at the bottom. At health 75, b is a quarter
    // of the height and e is 0.25 * 5 = 1.25; the maximum below keeps a nearly empty bar from
    // getting a negative height.
    const float b = kSize.y - health / 100 * kSize.y;
    const float e = health > 0.1f ? Clamp01(1 - health / 100) * 5 : 0;
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetAnchoredPosition({0, -b});
    r->SetSizeDelta({kSize.x, std::max(0.0f, kSize.y - b - e)});
  }
}

}  // namespace bay
