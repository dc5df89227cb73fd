#pragma once
/// A debug scene for fighting: the city street with a damage dummy, zombies and cave worms that chase the hero
/// over the navigation mesh, a health bar, a red splash when he is hurt, the sketch look, a frame-rate readout and
/// the developers' cheat panel.

namespace bay {

class Scene;

inline constexpr const char* kCombatLabScene = "CombatLab";

void BuildCombatLabScene(Scene& scene);

}  // namespace bay
