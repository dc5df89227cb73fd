#pragma once
/// The island with its light, sky and a main camera: the ground every gameplay scene stands on.

#include "content/city/city_plan.h"

namespace bay {

class Scene;
class SceneObject;

/// The plan of the island, made once per process.
const CityPlan& SharedCityPlan();
/// The city, the sun, the sky settings and a camera tagged "MainCamera"; returns the camera's object.
SceneObject& BuildCityScene(Scene& scene);

}  // namespace bay
