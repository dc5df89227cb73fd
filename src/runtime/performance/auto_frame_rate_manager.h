#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace bay {

class Camera;

/// Picks the target frame rate from the device's memory and processors, never above the display's refresh rate.
/// It survives scene changes; each load of its scene brings one that chooses again and replaces the one before.
class AutoFrameRateManager : public Component {
 public:
  enum class DeviceTier : int { LowEnd = 0, MidRange = 1, HighEnd = 2, Ultra = 3 };

  int manualTargetFrameRate = 0;  ///< Above 0 overrides the automatic choice (frames/s).

  void OnCreate();
  void OnStart();

  static DeviceTier GetDeviceTier();
  static int GetFrameRateForTier(DeviceTier tier);
  static int ClampToRefreshRate(int desiredFps);
  static void ApplyFrameRate(int fps);
};
std::string_view EnumName(AutoFrameRateManager::DeviceTier tier);

/// Gives the main camera per-layer cull distances, so small things are not drawn far away.
class DistanceCullingManager : public Component {
 public:
  static constexpr float kDefaultDistance = 500;  ///< m.
  Ref<Camera> mainCamera;

  void OnStart();
};

}  // namespace bay
