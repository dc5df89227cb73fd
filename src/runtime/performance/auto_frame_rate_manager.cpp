/*
 * Chooses a frame rate for the device once at start and sets how far the camera draws each layer.
 * Memory and core count give a tier, the tier gives a rate, and the display's refresh rate caps it
 * before it is applied. A manual rate skips the tier but not the cap. The cull distances are
 * independent of all this and need only a camera.
 */
#include "runtime/performance/auto_frame_rate_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/system/application.h"
#include "platform/system/screen.h"
#include "platform/system/system_info.h"

namespace bay {

namespace {
// Upper bounds that still belong to their tier: exactly 2048 MB is low end, and exactly 6144 MB is
// not yet ultra.
constexpr int kLowEndMemoryMb = 2048, kLowEndCores = 4;
constexpr int kMidRangeMemoryMb = 3072, kMidRangeCores = 6;
constexpr int kHighEndMemoryMb = 6144;

struct LayerDistance {
  int layer;
  float distance;
};
// The layer number is used directly as an index into the camera's layerCullDistances, so it must
// stay within that array.
constexpr LayerDistance kLayerDistances[] = {{8, 15000}, {12, 200}, {14, 1800}, {27, 400}, {30, 15000}};
}  // namespace

std::string_view EnumName(AutoFrameRateManager::DeviceTier tier) {
  switch (tier) {
    case AutoFrameRateManager::DeviceTier::LowEnd:
      return "LowEnd";
    case AutoFrameRateManager::DeviceTier::MidRange:
      return "MidRange";
    case AutoFrameRateManager::DeviceTier::HighEnd:
      return "HighEnd";
    case AutoFrameRateManager::DeviceTier::Ultra:
      return "Ultra";
  }
  return "";
}

void AutoFrameRateManager::OnCreate() {
  // Only a root object takes part: one with a parent is neither kept across loads nor allowed to
  // replace an earlier manager.
  if (Owner().transform.Parent()) return;
  // Each load of the scene brings a new one that chooses again; the one it replaces goes, so they don't pile up.
  for (AutoFrameRateManager* earlier : SceneObject::FindAllOfType<AutoFrameRateManager>(true))
    if (earlier != this && !earlier->Owner().transform.Parent()) SceneObject::Destroy(earlier->Owner());
  SceneManager::KeepAcrossLoads(Owner());
}

void AutoFrameRateManager::OnStart() {
  if (manualTargetFrameRate > 0) {
    // A manual 120 on a 60 Hz display is applied as 60, while the log line shows the 120 that was
    // asked for.
    ApplyFrameRate(ClampToRefreshRate(manualTargetFrameRate));
    Log::Info("[AutoFrameRate] Manual override: {0} FPS (clamped to display refresh)", manualTargetFrameRate);
    return;
  }
  DeviceTier tier = GetDeviceTier();
  int recommended = GetFrameRateForTier(tier);
  int final = ClampToRefreshRate(recommended);
  ApplyFrameRate(final);
  Log::Info("[AutoFrameRate] Device Tier: {0}, Recommended: {1}, Final: {2}, Screen Refresh: {3}Hz", EnumName(tier),
            recommended, final, SystemInfo::RefreshRate());
}

AutoFrameRateManager::DeviceTier AutoFrameRateManager::GetDeviceTier() {
  int memory = SystemInfo::SystemMemoryMb();
  int cores = SystemInfo::ProcessorCount();
  // Falling short on either count is enough: 8192 MB with 4 cores is still LowEnd. Past the second
  // test there are more than 6 cores, so memory alone separates HighEnd from Ultra.
  if (memory <= kLowEndMemoryMb || cores <= kLowEndCores) return DeviceTier::LowEnd;
  if (memory <= kMidRangeMemoryMb || cores <= kMidRangeCores) return DeviceTier::MidRange;
  if (memory <= kHighEndMemoryMb) return DeviceTier::HighEnd;
  return DeviceTier::Ultra;
}

int AutoFrameRateManager::GetFrameRateForTier(DeviceTier tier) {
  switch (tier) {
    case DeviceTier::MidRange:
      return 45;
    case DeviceTier::HighEnd:
      return 60;
    case DeviceTier::Ultra:
      return 90;
    // LowEnd lands here, as would a value outside the enum, so the lowest rate is the fallback.
    default:
      return 30;
  }
}

int AutoFrameRateManager::ClampToRefreshRate(int desiredFps) { return std::min(desiredFps, SystemInfo::RefreshRate()); }

void AutoFrameRateManager::ApplyFrameRate(int fps) {
  Screen::SetVSyncCount(0);
  Application::SetTargetFrameRate(fps);
}

void DistanceCullingManager::OnStart() {
  Camera* camera = mainCamera.Get();
  if (!camera) return;
  // The fill must come first, since the table then overrides single layers: layer 12 ends up at
  // 200, and a layer not in the table keeps 500.
  camera->layerCullDistances.fill(kDefaultDistance);
  for (const LayerDistance& l : kLayerDistances) camera->layerCullDistances[static_cast<size_t>(l.layer)] = l.distance;
}

}  // namespace bay
