#pragma once
/// The city's animals: dogs that roam the park.

namespace bay {
struct CityPlan;
class SceneObject;
}  // namespace bay

namespace bay::population {

/// A dog: a small faceted body that wanders the walkable mesh and is put back home when it stays stuck.
SceneObject& BuildDog(const char* name, bool dark);
/// Lets two dogs loose in the park.
void AddParkAnimals(const CityPlan& plan);

}  // namespace bay::population
