/*
 * Turns each shot announced by the weapon's after-attack event into the points of a line, and
 * empties them once the last shot is older than `LifeTime`. A line is borrowed from the pool when
 * first needed, then kept and refilled by later shots until disabling hands it back. The derived
 * tracer runs the same path for a second line, and both age by the shared `lastLaserTime`.
 */
#include "combat/effects/laser_tracer.h"

#include "combat/weapons/ranged_weapon.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/line_renderer.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void LaserTracer::OnCreate() {
  currentRangedWeapon = Get<RangedWeapon>();
  if (RangedWeapon* w = currentRangedWeapon.Get()) w->AfterAttackEvent.Add(this, &LaserTracer::AttackEvent);
}

bool LaserTracer::Usable() const { return Enabled() && Owner().ActiveInHierarchy(); }

void LaserTracer::AttackEvent(Weapon* /*weapon*/) {
  // Virtual, so one subscription also serves the tracer with two beams.
  ShootLaser();
  lastLaserTime = static_cast<float>(Time::Now());
}

void LaserTracer::ShootLaser() {
  if (!Usable()) return;
  RangedWeapon* w = currentRangedWeapon.Get();
  if (const Transform* muzzle = w ? w->MuzzleTransform() : nullptr) LineFromMuzzle(*muzzle, currentLaser);
}

void LaserTracer::LineFromMuzzle(const Transform& muzzle, Ref<LineRenderer>& line) {
  RangedWeapon* w = currentRangedWeapon.Get();
  if (!w) return;
  Vec3 dir = w->LastHitDirectionVector;
  float dirLength = Length(dir);
  // A direction too short to normalise becomes zero, which avoids a division by almost nothing.
  dir = dirLength > 0.00001f ? dir / dirLength : Vec3(0);
  if (!line) {
    PoolManager* pool = PoolManager::TryInstance();
    SceneObject* copy = pool && LaserPrefab ? pool->GetFromPool(*LaserPrefab) : nullptr;
    if (copy) line = copy->Get<LineRenderer>();
    if (!line) return;
  }
  const Vec3 m = muzzle.Position();
  // An end point practically at the world origin counts as not stored.
  const float L = SqrLength(w->LastHitPosition) < 1e-10f ? kNoHitLength : Length(w->LastHitPosition - m);
  std::vector<Vec3> points{m};
  Random& rng = Random::Shared();
  // With 12 m and segments of 5 m, jittered points fall at 5 and 10 and the exact end follows at
  // 12; at 10 m only the one at 5 is jittered.
  for (int k = 1; L / SegmentLength > static_cast<float>(k); ++k) {
    float a = rng.Range(-LaserScatter, LaserScatter), b = rng.Range(-LaserScatter, LaserScatter);
    points.push_back(m + dir * (SegmentLength * static_cast<float>(k)) + muzzle.Right() * a + muzzle.Up() * b);
  }
  points.push_back(m + dir * L);
  line->positions = std::move(points);
}

void LaserTracer::OnFrame() {
  if (currentLaser && static_cast<float>(Time::Now()) - lastLaserTime > LifeTime) currentLaser->positions.clear();
}

void LaserTracer::Hide(Ref<LineRenderer>& line, bool release) {
  LineRenderer* l = line.Get();
  if (!l) return;
  l->positions.clear();
  if (!release) return;
  // The reference is dropped only once the pool has the line, so the next shot borrows anew;
  // without a pool it is kept for reuse.
  if (PoolManager* pool = PoolManager::TryInstance()) {
    pool->ReturnToPool(l);
    line = nullptr;
  }
}

void LaserTracer::OnDisable() { Hide(currentLaser, true); }

void FireEyesTracer::ShootLaser() {
  if (!Usable()) return;
  LaserTracer::ShootLaser();
  if (SceneObject* eye = SecondMuzzle.Get()) LineFromMuzzle(eye->transform, secondLaser);
}

void FireEyesTracer::OnFrame() {
  if (!secondLaser) return;
  LaserTracer::OnFrame();
  if (static_cast<float>(Time::Now()) - lastLaserTime > LifeTime) secondLaser->positions.clear();
}

void FireEyesTracer::OnDisable() {
  if (!secondLaser) return;
  LaserTracer::OnDisable();
  Hide(secondLaser, true);
}

void LaserTracer::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({LaserPrefab.Get()}); }

}  // namespace bay
