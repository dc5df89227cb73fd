#pragma once
/// The gameplay HUD's minimap: the map world far below the city, its camera, the round map on the HUD with the
/// hero's arrow and the marks of the city's landmarks.

namespace bay {

class Camera;
class MiniMap;
class SceneObject;

/// Builds the map world and puts the round map in `panel`'s top-right corner, under the wallet.
MiniMap& BuildHudMinimap(SceneObject& panel, SceneObject& hero, Camera& view);

}  // namespace bay
