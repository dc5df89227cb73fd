#pragma once
/// The gameplay HUD's screen marks: the waypoint's mark with its distance, and the mission types' marks.

namespace bay {

class Camera;
class MiniMap;
class SceneObject;
class UIMarkManager;

/// Marks for targets off to the left stand centred on this share of the screen's width, and take this much room
/// to either side of it (layout units): the widest, the waypoint's disc with its edge pointer and the distance under
/// it. What reads on the left, as the message feed, starts right of that strip.
inline constexpr float kMarksLeftEdge = 0.1f;
inline constexpr float kMarksEdgeHalfWidth = 96;

/// A layer over the game panel that takes no pointers, the mark types, the views and the waypoint's beacon.
UIMarkManager& BuildScreenMarks(SceneObject& gamePanel, Camera& view, MiniMap* map);
/// Tells the marks what they must never cover: the readouts and buttons of the game panel, once it is complete,
/// and the touch controls under `controls`; and, for a mark on the edge, the message feed's column.
void KeepMarksClearOfHud(SceneObject& gamePanel, SceneObject& controls);
/// Hides the marks while any screen over play under `root` shows (a question, a card, the full map), built hidden
/// or not; those that take the game panel's place hide them with it anyway.
void HideMarksUnderScreensOverPlay(SceneObject& gamePanel, SceneObject& root);

}  // namespace bay
