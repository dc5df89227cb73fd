/*
 * Forwards named axis and button reads to `VirtualInput` and panel choices to
 * `ControlsPanelManager`. It keeps no state, so each read reflects the input layer at the moment
 * of the call. Vehicle kinds are first translated to control kinds, then take the same path as a
 * direct choice.
 */
#include "camera_input/controls/controls.h"

#include "camera_input/controls/controls_panel_manager.h"
#include "platform/input/virtual_input.h"

namespace bay {

float Controls::GetAxis(std::string_view axeName) { return VirtualInput::GetAxis(axeName); }
bool Controls::GetButton(std::string_view btnName) { return VirtualInput::GetButton(btnName); }
bool Controls::GetButtonDown(std::string_view btnName) { return VirtualInput::GetButtonDown(btnName); }
bool Controls::GetButtonUp(std::string_view btnName) { return VirtualInput::GetButtonUp(btnName); }

// Without a manager in the scene the request is dropped, not queued; a caller that needs the panel
// must ask again later.
void Controls::SetControlsByType(ControlsType type) {
  if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchPanel(type);
}

// The two enums are matched by name, not by number, and the names differ in places: `Motorbike`
// selects `Moto`, while `Bicycle` selects `Bike`.
void Controls::SetControlsByVehicle(VehicleType type) {
  switch (type) {
    case VehicleType::Car:
      SetControlsByType(ControlsType::Car);
      break;
    case VehicleType::Motorbike:
      SetControlsByType(ControlsType::Moto);
      break;
    case VehicleType::Bicycle:
      SetControlsByType(ControlsType::Bike);
      break;
    case VehicleType::Tank:
      SetControlsByType(ControlsType::Tank);
      break;
    case VehicleType::Copter:
      SetControlsByType(ControlsType::Copter);
      break;
    case VehicleType::Mech:
      SetControlsByType(ControlsType::Mech);
      break;
    default:
      break;
  }
}

void Controls::SetControlsSubPanel(ControlsType type, int index) {
  if (ControlsPanelManager* m = ControlsPanelManager::Instance()) m->SwitchSubPanel(type, index);
}

}  // namespace bay
