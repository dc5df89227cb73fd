#pragma once
/// The settings of the device rather than of the player's progress: graphics, volumes and the benchmark's verdict.
/// Each member's name is its key in the profile store, and the progress reset leaves them all in place.

#include <array>
#include <string_view>

namespace bay {

enum class SystemSettingsList { QualityLevel, FarClipPlane, SoundVolume, MusicVolume, PerformanceDetected };

/// The member's name, which is also its profile key.
constexpr std::string_view SystemSettingName(SystemSettingsList setting) {
  switch (setting) {
    case SystemSettingsList::QualityLevel:
      return "QualityLevel";
    case SystemSettingsList::FarClipPlane:
      return "FarClipPlane";
    case SystemSettingsList::SoundVolume:
      return "SoundVolume";
    case SystemSettingsList::MusicVolume:
      return "MusicVolume";
    case SystemSettingsList::PerformanceDetected:
      return "PerformanceDetected";
  }
  return {};
}

inline constexpr std::array kSystemSettings{SystemSettingsList::QualityLevel, SystemSettingsList::FarClipPlane,
                                            SystemSettingsList::SoundVolume, SystemSettingsList::MusicVolume,
                                            SystemSettingsList::PerformanceDetected};

}  // namespace bay
