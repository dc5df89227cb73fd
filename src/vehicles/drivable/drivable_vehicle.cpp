#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

const std::array<std::pair<VehicleList, std::string_view>, 32>& ProfileEnum<VehicleList>::Members() {
  static const std::array<std::pair<VehicleList, std::string_view>, 32> members{{
      {VehicleList::None, "None"},
      {VehicleList::F80Guard, "F80Guard"},
      {VehicleList::Pregunta, "Pregunta"},
      {VehicleList::Alpine, "Alpine"},
      {VehicleList::SteelSnake, "SteelSnake"},
      {VehicleList::ZBird, "ZBird"},
      {VehicleList::Arancione, "Arancione"},
      {VehicleList::SkyRay, "SkyRay"},
      {VehicleList::Cervo, "Cervo"},
      {VehicleList::Bike, "Bike"},
      {VehicleList::MamasCar, "MamasCar"},
      {VehicleList::Jeep, "Jeep"},
      {VehicleList::Van, "Van"},
      {VehicleList::Universal, "Universal"},
      {VehicleList::Ambulance, "Ambulance"},
      {VehicleList::Police, "Police"},
      {VehicleList::Helicopter, "Helicopter"},
      {VehicleList::MotoCrosser, "MotoCrosser"},
      {VehicleList::ShadowFighter, "ShadowFighter"},
      {VehicleList::RateSpacer, "RateSpacer"},
      {VehicleList::Avalanche, "Avalanche"},
      {VehicleList::Longcarr, "Longcarr"},
      {VehicleList::Hammster, "Hammster"},
      {VehicleList::Taxi, "Taxi"},
      {VehicleList::Bigfoot, "Bigfoot"},
      {VehicleList::Spider, "Spider"},
      {VehicleList::Steam, "Steam"},
      {VehicleList::Skull, "Skull"},
      {VehicleList::NimbusOver9K, "NimbusOver9K"},
      {VehicleList::HoneyBadger, "HoneyBadger"},
      {VehicleList::Tesla, "Tesla"},
      {VehicleList::MisterSmall, "MisterSmall"},
  }};
  return members;
}

std::string_view EnumName(VehicleList value) {
  for (const auto& [member, name] : ProfileEnum<VehicleList>::Members())
    if (member == value) return name;
  return "";
}

}  // namespace bay
