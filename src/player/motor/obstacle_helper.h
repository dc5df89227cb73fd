#pragma once
/// Finds a wall ahead of a character within reach, where its top is and how high it stands above the feet.

#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

enum class ObstacleType { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

struct Obstacle {
  ObstacleType Type = ObstacleType::None;
  Vec3 WallPoint{0};   ///< On top of the wall, where the character would land.
  Vec3 WallNormal{0};  ///< Of the wall face.
  float Height = 0;    ///< From the top probe's origin down to the wall top (m).
  float Distance = 0;  ///< From the probe origin to the wall face (m).
};

class ObstacleHelper {
 public:
  static constexpr float HeightObstacleLow = 1.0f;   ///< Below this above the feet: low (m).
  static constexpr float HeightObstacleMid = 1.5f;   ///< Below this: medium (m).
  static constexpr float HeightObstacleHigh = 3.0f;  ///< Below this: high; above: none (m).
  static constexpr float HeightCharacter = 2.0f;     ///< Head room needed on top (m).
  static constexpr float kProbeRise = 0.5f;          ///< The wall probe starts this far above the feet (m).
  static constexpr float kWallUpLimit = 0.2f;        ///< A face whose normal's up part reaches this is a floor.
  static constexpr float kTopProbeStep = 0.25f;      ///< How far past the face the top probe looks (m).

  struct RayHitComparer {
    bool operator()(const RaycastHit& a, const RaycastHit& b) const { return a.distance < b.distance; }
  };

  /// `pos` is the character's feet, `dir` its direction of travel.
  static Obstacle FindObstacle(const Vec3& pos, const Vec3& dir, float maxDistance, float maxHeight, int32_t layerMask);
  static ObstacleType GetType(const Vec3& ground, const Vec3& wall);
};

}  // namespace bay
