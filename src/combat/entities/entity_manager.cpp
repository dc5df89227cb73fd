#include "combat/entities/entity_manager.h"

#include "player/damage/hit_entity.h"

namespace bay {

EntityManager& EntityManager::Instance() {
  static EntityManager manager;
  return manager;
}

void EntityManager::Register(const HitEntity& entity) {
  living.insert(entity.Id());
  killed.erase(entity.Id());
}

void EntityManager::OnDeath(const HitEntity& entity) {
  living.erase(entity.Id());
  killed.insert(entity.Id());
}

bool EntityManager::EntityWasKilled(const HitEntity& entity) const { return killed.contains(entity.Id()); }

}  // namespace bay
