#pragma once
/// Scenes for looking at the content through the real renderer: every outfit standing in a row, every vehicle
/// parked on a lot, and the hero's main clips as strips of frames. The picture tour draws them.

#include <span>
#include <string_view>
#include <vector>

#include "content/scenes/scenes.h"

namespace bay {

class Scene;

inline constexpr const char* kPeopleLineUpScene = "PeopleLineUp";
inline constexpr const char* kVehicleLineUpScene = "VehicleLineUp";
inline constexpr const char* kClipStripScene = "ClipStrip";

void BuildPeopleLineUpScene(Scene& scene);
void BuildVehicleLineUpScene(Scene& scene);
void BuildClipStripScene(Scene& scene);

/// Where the camera stands for each picture of a line-up scene. The vehicles' views take the picture's shape
/// (width over height) and the camera's vertical field of view (degrees), so a narrow picture still holds each row.
std::vector<Viewpoint> PeopleLineUpViews();
std::vector<Viewpoint> VehicleLineUpViews(float aspect = 16.0f / 9.0f, float verticalFieldOfView = 60);

/// The clips that the strips show: the hero's main moves.
std::span<const char* const> StripClips();
/// Poses the strip's figures on successive moments of `clip`; false when the clip or the strip is missing.
bool PoseClipStrip(std::string_view clip);

}  // namespace bay
