#pragma once
/// The island's missions: the authored mission tree under the event manager with its start and point templates,
/// the mission vehicles waiting at their spots, the direction arrow, and the HUD that missions speak through (the
/// dialog panel, the missions panel, the completion panel and the countdown).

#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace bay {

class Scene;
class SceneObject;
class MenuPanelManager;

namespace missions {

/// Names of the authored missions, as stored once done.
inline constexpr std::string_view kFirstWheels = "FirstWheels";
inline constexpr std::string_view kParkParcel = "ParkParcel";
inline constexpr std::string_view kCoastCruise = "CoastCruise";
inline constexpr std::string_view kBatRun = "BatRun";
inline constexpr std::string_view kYardBrawl = "YardBrawl";
inline constexpr std::string_view kGangPhones = "GangPhones";
inline constexpr std::string_view kYardSweep = "YardSweep";
/// The yard sweep's task; while it is current the gangs' boss comes out in the yard.
inline constexpr std::string_view kYardSweepTask = "Knock down the yard's three men and its boss with the bat";
inline constexpr std::string_view kHotStreak = "HotStreak";
inline constexpr std::string_view kGearUp = "GearUp";
inline constexpr std::string_view kParkLaps = "ParkLaps";

/// Reach of a start trigger and of a point on foot at scale 1 (m).
inline constexpr float kStartRadius = 1.6f;
/// Reach of a point driven into (m).
inline constexpr float kVehiclePointRadius = 6;
/// Reach of a light round a corner of a drive: wider than a drop-off's, since a new driver swings wide and stops nose
/// to the corner's kerb or fence a few metres past it, yet short of a car that goes straight on across the crossing (m).
inline constexpr float kCornerRadius = 9;

/// Where things stand, from the city plan.
Vec3 FirstWheelsStart();
/// The first job's follow-up: before the hospital's door, clear of the sidewalk's walking line.
Vec3 ParkParcelStart();
Vec3 FirstWheelsCarSpot();
/// The start of the shop job that follows the coast cruise.
Vec3 BatRunStart();
/// The start of the brawl by the gangs' yard.
Vec3 YardBrawlStart();
/// Where the gang phones send the hero first: by the yard, on the pavement across its street, where its people show.
Vec3 GangPhonesYardPoint();
/// The start of the hot streak, on the same pavement the other way along.
Vec3 HotStreakStart();
/// The start of the yard sweep: where the gang phones' point stood.
Vec3 YardSweepStart();
Vec3 FirstWheelsGoal();
/// The first job's drive by road, from its pickup to the hospital's door: up the kerb lane to the next avenue, left
/// up its north-going lane, left at the next crossing into the west-going lanes of the hospital's street.
std::vector<Vec3> FirstWheelsRoute();
/// The lights that lead the first job's drive a corner at a time, each just round a corner of its route, in the lane
/// it turns into: up the avenue, then into the hospital's street. The door comes after them.
std::vector<Vec3> FirstWheelsCorners();

/// The event manager with the mission tree, the templates, the vehicle spots and the arrow. Call before anything
/// else adds an event manager.
void BuildMissionWorld();

/// The mission screens: a missions button and the countdown on the game panel, the missions panel among the
/// switcher's panels, and the completion and dialog panels on a canvas of their own above the HUD.
void BuildMissionHud(SceneObject& gamePanel, MenuPanelManager& panels);
/// The popup of an achievement just earned, on the game panel: its picture and name, up for a few seconds.
SceneObject& BuildAchievementPopup(SceneObject& gamePanel);
/// The tutorial hints over the HUD: walking, the shop and, once near a car, getting in. Built after the HUD.
void BuildTrainings(Scene& scene);
/// The level list of the menu: numbered tiles with their stars; `back` is opened by its back control.
SceneObject& BuildLevelSelect(SceneObject& canvas, SceneObject& back, SceneObject& loading, MenuPanelManager& panels);
/// The cutscene panel in place of the HUD, and the race's start fades.
void BuildCutscenes(Scene& scene, SceneObject& canvas, SceneObject& gamePanel, MenuPanelManager& panels);

}  // namespace missions
}  // namespace bay
