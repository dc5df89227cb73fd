#pragma once

#include <set>

#include "platform/core/object.h"

namespace bay {

class HitEntity;

/// The process-wide registry of damage entities. Only the living and killed sets exist so far.
class EntityManager {
 public:
  static EntityManager& Instance();
  void Register(const HitEntity& entity);
  void OnDeath(const HitEntity& entity);
  bool EntityWasKilled(const HitEntity& entity) const;

 private:
  std::set<ObjectId> living, killed;
};

}  // namespace bay
