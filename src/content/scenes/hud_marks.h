#pragma once
/// The gameplay HUD's screen marks: the waypoint's mark with its distance, and the mission types' marks.

namespace bay {

class Camera;
class MiniMap;
class SceneObject;
class UIMarkManager;

/// A layer over the game panel that takes no pointers, the mark types, the views and the waypoint's beacon.
UIMarkManager& BuildScreenMarks(SceneObject& gamePanel, Camera& view, MiniMap* map);
/// Tells the marks what they must never cover: the readouts and buttons of the game panel, once it is complete,
/// and the touch controls under `controls`.
void KeepMarksClearOfHud(SceneObject& gamePanel, SceneObject& controls);
/// Hides the marks while any screen over play under `root` shows (a question, a card, the full map), built hidden
/// or not; those that take the game panel's place hide them with it anyway.
void HideMarksUnderScreensOverPlay(SceneObject& gamePanel, SceneObject& root);

}  // namespace bay
