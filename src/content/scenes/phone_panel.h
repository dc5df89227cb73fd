#pragma once
/// The hero's phone on the HUD: the open button, the phone's screens with the keypad, the code table of the
/// vehicles it can call up, the code list, the banners, and the helmets and bracelets its outfit app cycles.

namespace bay {

class GameManager;
class SceneObject;
struct GameplayWorld;

namespace content {

void BuildPhone(SceneObject& canvas, SceneObject& gamePanel, GameManager& hub, const GameplayWorld& world);

}  // namespace content
}  // namespace bay
