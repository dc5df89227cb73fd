#pragma once
/// The main menu: the play, new game, settings and quit buttons, the shop and level buttons, the player card, the
/// island card, the settings and the screens that open from there.

namespace bay {

class Scene;

void BuildMenuScene(Scene& scene);

}  // namespace bay
