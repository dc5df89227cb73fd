#pragma once
/// Where the ragdoll code finds bones: the rig's root and hips paths. The hips go by "rig:Hips" in some rigs and
/// by "hips" in ours, so a lookup accepts both.

#include <string_view>

namespace bay {

class Transform;

struct RagdollName {
  std::string_view metaRig;
  std::string_view getHipsTransform;
  std::string_view hipsTransform;
};

struct GameStat {
  static constexpr RagdollName ragdollName{"metarig", "metarig/rig:Hips", "rig:Hips"};
  static constexpr std::string_view kHipsBone = "hips";

  /// The hips under a figure's root: "metarig/rig:Hips" or "metarig/hips", else nullptr.
  static Transform* FindHips(const Transform& figureRoot);
  /// The hips directly under `parent` (a rig root or "metarig") by either name, else nullptr.
  static Transform* FindHipsChild(const Transform& parent);
};

}  // namespace bay
