#pragma once
/// The gameplay HUD's minimap: the map world far below the city, its camera, the round map on the HUD with the
/// hero's arrow and the marks of the city's landmarks.

#include "content/art/textures.h"
#include "content/art/palette.h"
#include "content/ui/theme.h"

#include <memory>

namespace bay {

class Camera;
class MarkForMiniMap;
class Metro;
class MiniMap;
class SceneObject;
class Texture;

/// The round map's diameter, and the layout units from the screen's top down to it: it stands under the wallet.
inline constexpr float kMiniMapOnScreen = 280;
inline constexpr float kMiniMapTop = theme::kMargin + theme::kTopBarHeight + 28;

/// Gives a mark the map's look: a disc of `colour` with `icon` cut out of it, and the edge arrow beyond range.
void StyleMiniMapMark(MarkForMiniMap& mark, textures::Icon icon, palette::Srgb colour);

/// The waypoint's picture on the map: a pin cut out of a disc. The screen's waypoint mark wears it too.
std::shared_ptr<Texture> WaypointIcon();

/// Builds the map world and puts the round map in `panel`'s top-right corner, under the wallet.
MiniMap& BuildHudMinimap(SceneObject& panel, SceneObject& hero, Camera& view);
/// The full map on the HUD canvas, hidden: a press sets the waypoint, a drag pans, pinch or wheel zoom.
SceneObject& BuildFullMapPanel(SceneObject& canvas, MiniMap& map);
/// The station's clickable mark on the map.
void AddStationMapMark(Metro& station);

}  // namespace bay
