#pragma once

#include <vector>

namespace bay {

class SceneObject;

/// A template that a component takes from the pools in play, and how many of it one such component holds at once.
struct PooledPart {
  const SceneObject* prefab = nullptr;
  int most = 1;
};

/// A component that takes templates from the pools only once it is used (a tank's gun and wheel dust, a suit's car
/// form, a respawner's man), which names them so that their pools can be filled at load instead of in play. Scene
/// objects and templates alike are asked.
class IPooledParts {
 public:
  virtual ~IPooledParts() = default;
  /// Appends the templates; an empty slot may be appended as none.
  virtual void ListPooledParts(std::vector<PooledPart>& parts) const = 0;
};

}  // namespace bay
