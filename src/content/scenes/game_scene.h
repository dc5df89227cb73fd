#pragma once
/// The gameplay scene: the city with its hero, traffic and missions, and the HUD over it.

namespace bay {

class Scene;

void BuildGameScene(Scene& scene);

}  // namespace bay
