#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace bay {

class Random;

/// A weighted list of templates: the pedestrian mix of a city area, or the drivers of a vehicle.
struct PrefabDistribution {
  struct Chance {
    Ref<SceneObject> Prefab;
    float Percent = 0;  ///< Weight; a percentage with two decimals once normalised.
  };

  std::vector<Chance> Chances;

  /// A template drawn by weight; none from an empty mix.
  SceneObject* GetRandomPrefab() const;
  SceneObject* GetRandomPrefab(Random& random) const;
  /// Rescales the weights to percentages with two decimals (halves to even).
  PrefabDistribution& Normalize();
  /// One line "{weight}% - {name}\n" per entry.
  std::string GetStatusForLog() const;

  /// The weights of all inputs summed per template, normalised.
  static PrefabDistribution AverageDistribution(const std::vector<const PrefabDistribution*>& distributions);
  /// The inputs blended with weights inversely proportional to their distances, normalised.
  static PrefabDistribution AverageDistanceDistribution(
      const std::vector<std::pair<const PrefabDistribution*, float>>& distributionToDistance);
};

/// A scene marker giving the pedestrian mix of the sector it stands in and, blended, of those around.
class CivilianWeightObject : public Component {
 public:
  PrefabDistribution Distribution;
};

}  // namespace bay
