#include "combat/entities/entity_manager.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

EntityManager& EntityManager::Instance() {
  static EntityManager instance;
  return instance;
}

bool EntityManager::Contains(const std::vector<Ref<HitEntity>>& set, const HitEntity* e) {
  if (!e) return false;
  return std::any_of(set.begin(), set.end(), [&](const Ref<HitEntity>& r) { return r.RawId() == e->Id(); });
}

void EntityManager::Insert(std::vector<Ref<HitEntity>>& set, HitEntity* e) {
  if (!e || Contains(set, e)) return;
  // Drop entries of destroyed entities while here, so the sets do not grow over a long session.
  std::erase_if(set, [](const Ref<HitEntity>& r) { return !r; });
  set.emplace_back(e);
}

void EntityManager::Erase(std::vector<Ref<HitEntity>>& set, const HitEntity* e) {
  if (!e) return;
  std::erase_if(set, [&](const Ref<HitEntity>& r) { return r.RawId() == e->Id(); });
}

HitEntity* EntityManager::Player() const {
  for (auto& p : players)
    if (HitEntity* e = p.Get()) return e;
  return nullptr;
}

void EntityManager::Register(HitEntity* enemy) {
  Insert(enemies, enemy);
  Erase(killedEntities, enemy);
}

void EntityManager::RegisterPlayer(HitEntity* player) { Insert(players, player); }

void EntityManager::OnDeath(HitEntity* enemy) {
  if (!enemy) return;
  HitEntity* player = Player();
  if (!PlayerKillEvent.Empty() && player && enemy->LastHitOwner.Get() == player) PlayerKillEvent.Raise(enemy);
  Insert(killedEntities, enemy);
  Erase(enemies, enemy);
}

bool EntityManager::EntityWasKilled(const HitEntity* entity) const { return Contains(killedEntities, entity); }

HitEntity* EntityManager::Find(const Vec3& pos, float radius, std::string_view ignoreTag) const {
  HitEntity* best = nullptr;
  float bestSq = radius * radius;
  for (auto& r : enemies) {
    HitEntity* e = r.Get();
    if (!e || e->Owner().CompareTag(ignoreTag)) continue;
    float sq = SqrLength(e->GetTransform().Position() - pos);
    if (sq < bestSq) {
      bestSq = sq;
      best = e;
    }
  }
  return best;
}

}  // namespace bay

namespace bay {

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const Vec3& point, float radius) {
  PoolManager* pools = PoolManager::TryInstance();
  // A return can unregister entities, so the walk runs over a copy.
  std::vector<Ref<HitEntity>> nearby = enemies;
  for (const Ref<HitEntity>& ref : nearby) {
    HitEntity* e = ref.Get();
    if (!e || Contains(players, e)) continue;
    if (Length(e->Owner().transform.Position() - point) > radius) continue;
    if (pools) pools->ReturnToPool(&e->Owner());
  }
  ReturnAllLivingRagdollsAroundPoint(point, radius);
}

}  // namespace bay
