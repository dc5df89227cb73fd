#pragma once

#include <string>
#include <vector>

#include "economy/items/game_item.h"
#include "player/stats/stats_list.h"

namespace bay {

/// A stat a vehicle's shop panel shows.
struct StatAttribute {
  StatsList statType = StatsList::None;
  float value = 0;
};

/// An extra feature shown for a vehicle.
struct AdditionalFeature {
  IconName sprite;
  std::string description;
};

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
