#pragma once
/// The city's animals: dogs that roam the park.

namespace bay {
struct CityPlan;
class GameManager;
class SceneObject;
}  // namespace bay

namespace bay::population {

/// A dog: a small faceted body that wanders the walkable mesh and is put back home when it stays stuck.
SceneObject& BuildDog(const char* name, bool dark);
/// A saddled horse that the player rides with the drive controls.
SceneObject& BuildHorse();
/// The riding panel: the dismount button that shows a while after mounting.
void BuildAnimalRidePanel(GameManager& hub, SceneObject& controls);
/// Lets two dogs loose in the park and stands a horse beside it.
void AddParkAnimals(const CityPlan& plan);

}  // namespace bay::population
