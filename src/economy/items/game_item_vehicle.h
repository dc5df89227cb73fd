#pragma once

#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "player/stats/stat_records.h"

namespace bay {

/// A vehicle that becomes the garage's main vehicle; the class-wide figures scale the shop's bars.
class GameItemVehicle : public GameItem {
 public:
  static inline float maxSpeed = 0;
  static inline float maxAcceleration = 0;
  static inline float maxHealth = 0;

  Ref<SceneObject> VehiclePrefab;
  std::vector<StatAttribute> StatAttributes;
  std::vector<AdditionalFeature> AdditionalFeatures;

  GameItemVehicle() { Type = ItemsTypes::Vehicle; }
  void Init() override;
  bool SameParametrWithOther(std::span<const ItemParam> parametrs) const override;
};

}  // namespace bay
