#pragma once
/// Registers every scene of the game with the scene manager, in build order.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bay {

void RegisterScenes();

/// A named view of the island for the picture tour: where the camera stands and what it looks at.
struct Viewpoint {
  std::string name;
  Vec3 position{0};
  Vec3 target{0};
};

/// The tour's views of the city: each district at street level and from above.
std::vector<Viewpoint> CityViewpoints();

}  // namespace bay
