#pragma once
/// The metro stations' way down and way up: the hero walks to the stairs under a fixed camera and the screen fades
/// to black, and comes back up out of the dark a few steps onto the pavement.

namespace bay {

class Scene;

namespace missions {

/// One entry and one exit cutscene for each station of the scene. Built after the stations.
void BuildMetroCutscenes(Scene& scene);

}  // namespace missions
}  // namespace bay
