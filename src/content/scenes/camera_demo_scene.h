#pragma once

namespace bay {

class Scene;
/// A debug scene: the city, a stand-in hero at the spawn and the camera rig with the on-foot controls.
void BuildCameraDemoScene(Scene& scene);

}  // namespace bay
