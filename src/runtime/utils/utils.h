#pragma once

namespace bay {

class Transform;

/// Pose copies between hierarchies.
class Utils {
 public:
  /// Copies local position, rotation and scale, then recurses into children matched by index and name, else by name.
  static void CopyTransforms(const Transform& source, Transform& target);
};

}  // namespace bay
