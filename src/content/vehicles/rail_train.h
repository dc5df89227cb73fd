#pragma once
/// The city's rail train: a track laid round the rail loop of the city plan, a locomotive that runs on it, and the
/// train button and driver's panel of the HUD.

namespace bay {

class GameManager;
class SceneObject;

/// Lays the track, puts the locomotive on it, and gives the hub its train manager, the train button (on `hud`) and
/// the driver's panel, which takes the place of `onFootPanel` while the hero rides.
void PlaceRailTrain(GameManager& hub, SceneObject& hud, SceneObject* onFootPanel);

}  // namespace bay
