#pragma once
/// The city's metro: a station at each metro place of the plan, the manager, the HUD's way-down button and the
/// map panel whose station marks are tapped to ride.

#include "platform/render/mesh_data.h"

namespace bay {

class SceneObject;

/// The white "M" on each side of a station's sign cube of that side (m), standing just proud of its faces.
MeshData MetroSignLetters(float side);

/// Builds the stations in the city and, on the HUD canvas, the get-in button (on `gamePanel`) and the map panel.
void BuildMetro(SceneObject& hudCanvas, SceneObject& gamePanel);
/// The stations' entrances alone, for a scene of the city without the metro's HUD.
void BuildMetroStationModels();

}  // namespace bay
