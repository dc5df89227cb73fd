#include "population/factions/factions_manager.h"

#include <cstdint>

#include "runtime/profile/base_profile.h"

namespace bay {

void FactionsManager::ClearPlayerRelations() {
  // The element kinds do not matter for clearing: only the length entry is read.
  BaseProfile::ClearArray<int32_t>(kPlayerRelationsFactionsKey);
  BaseProfile::ClearArray<float>(kPlayerRelationsValuesKey);
}

}  // namespace bay
