#pragma once
/// The city's cars as templates: a table of models on a few body shapes, each a `DrivableCar` on four wheel
/// colliders with turning wheel models, glass, lights and a brake-light specific, on the vehicles layer. Bodies
/// dent, smoke, burn and blow up into a wreck that throws its wheels off.

#include <string>
#include <vector>

#include "content/art/palette.h"
#include "platform/core/scene_object.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {

enum class BodyShape { Saloon, Hatchback, Pickup, Van, Bus };
enum class RoofSign { None, Taxi, PoliceLights };

struct CarSpec {
  std::string name;
  std::string shown;  ///< The name the player reads; `name` when empty.
  VehicleList model = VehicleList::None;
  BodyShape body = BodyShape::Saloon;
  palette::Srgb paint = palette::kPaintSilver;
  palette::Srgb accent = palette::kPaintSilver;  ///< Doors and lower sides; the paint when equal.
  float mass = 1500;                             ///< kg.
  float health = 1500;
  float top_speed = 120;  ///< km/h.
  /// Pull of the body: heavier cars need more to feel alike. A town car of about 1 is at 100 km/h five seconds
  /// after pulling away.
  float acceleration = 1.08f;
  RoofSign roof = RoofSign::None;
  bool robotForm = false;  ///< The car form of the transforming robot, entered and left by its routine.
};

/// The shared pieces every car template points at.
struct CarKit {
  SceneObject* controller = nullptr;  ///< Template of the player's car controller.
  SceneObject* smokeLow = nullptr;    ///< The damage steps' effects, shared by every car.
  SceneObject* smokeMedium = nullptr;
  SceneObject* smokeCritical = nullptr;  ///< Fire under black smoke.
  SceneObject* explosion = nullptr;      ///< The blast of a car blowing up.
  SceneObject* looseTyre = nullptr;      ///< A burst tyre rolling away.
};

/// The pools know a controller by its name: a kit whose controller differs from the ordinary cars' names it apart.
CarKit BuildCarKit(const std::string& controllerName = "CarController");
/// The smoke steps and the blast alone (no controller, no loose tyre), for the vehicles that are not cars.
CarKit BuildDamageKit();
SceneObject& BuildCar(const CarKit& kit, const CarSpec& spec);

/// The city's car line-up, one template each.
std::vector<CarSpec> CityCars();
std::vector<SceneObject*> BuildCityCars(const CarKit& kit);

/// The city bus: a long, heavy car on its own controller, whose view rides well behind and over its roof. It is
/// called up by phone rather than driven in the traffic.
CarSpec CityBus();
SceneObject& BuildCityBus();

}  // namespace bay
