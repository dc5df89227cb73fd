#pragma once

#include <string_view>

namespace bay {

/// Faction relations and the wanted level. Only the stored player relations exist so far.
class FactionsManager {
 public:
  static constexpr std::string_view kPlayerRelationsFactionsKey = "PlayerRelationsFactions";
  static constexpr std::string_view kPlayerRelationsValuesKey = "PlayerRelationsValues";
  static void ClearPlayerRelations();
};

}  // namespace bay
