#include "missions/races/race_utils.h"

#include "hud/marks/ui_mark_manager.h"
#include "platform/core/scene_object.h"
#include "vehicles/controllers/vehicle_controller.h"

namespace bay {

void RaceUtils::BlockVehicleControl(VehicleController* controller, bool block) {
  if (!controller) return;
  controller->IsInitialized = !block;
}

void RaceUtils::RefreshCheckPointArrow(SceneObject* target, bool activate) {
  // The screen's static mark, with its distance; the map's waypoint gives it up while a race holds it.
  UIMarkManager* marks = UIMarkManager::Instance();
  if (!marks) return;
  marks->SetTargetStaticMark(target);
  marks->ActivateStaticMark(activate);
}

std::vector<Vec3>& RaceUtils::CalculateGridAdvanced(std::vector<Vec3>& positions, const Quat& rotation) {
  for (Vec3& p : positions) p = rotation * p;
  return positions;
}

}  // namespace bay
