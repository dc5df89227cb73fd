#pragma once
/// The transforming robot's content: the robot NPC with its folding transformation model and growing box, the
/// robot cars of the traffic that release it, and the car form a robot folds into.

#include <vector>

#include "platform/core/scene_object.h"

namespace bay {

class TrafficManager;
class Transformer;

struct RobotTemplates {
  SceneObject* npcRobot = nullptr;        ///< Stands up out of a robot car and fights.
  std::vector<SceneObject*> robotCars;    ///< Chase the player in the traffic, each turning into `npcRobot`.
  SceneObject* carForm = nullptr;         ///< The car a robot folds itself into.
};

/// Builds them once per scene; later calls return the same ones.
const RobotTemplates& BuildRobotTemplates();
/// Gives a robot body its transformer: the folding model, the growing box, the car form and the space checks.
/// `Model` is the robot's own visible model.
Transformer& AddTransformerParts(SceneObject& robot, SceneObject& model);
/// Lets robot cars into the traffic: their templates, the cooldown between them and the cap.
void AddRobotCars(TrafficManager& traffic);

}  // namespace bay
