#pragma once
/// Small looks at the running game that the script commands and the tour's sections share.

#include <algorithm>
#include <utility>

#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/core/scene_object.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

/// True while the named object exists and is active in the hierarchy.
inline bool Shows(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

inline SceneObject* MainCamera() { return SceneObject::FindWithTag("MainCamera"); }

/// Puts the main camera at a viewpoint, looking at its target; false without a main camera.
inline bool Look(const Viewpoint& view) {
  SceneObject* camera = MainCamera();
  if (!camera) return false;
  camera->transform.SetPosition(view.position);
  camera->transform.LookAt(view.target);
  return true;
}

/// Flight, the kick and the rope worn in the three active slots and the climb in a passive one, as a player who had
/// bought them would wear them; false without a loadout.
inline bool WearEveryPower() {
  StuffManager* stuff = StuffManager::Instance();
  if (!stuff) return false;
  const std::pair<int, int> slots[] = {{content::item_ids::kFlight, 0},
                                       {content::item_ids::kSuperKick, 1},
                                       {content::item_ids::kRope, 2},
                                       {content::item_ids::kWallClimb, 0}};
  for (auto [id, slot] : slots)
    if (auto* item = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(id))) stuff->EquipAbility(item, slot);
  return true;
}

/// Raises the traffic cap while it lives, as a higher density setting does, and puts the cap back after. Four cars
/// roam the fifteen sectors round the hero, so one may not take a given street for minutes; a step that waits for a
/// car at one spot shows it on a busy day instead.
class BusyTraffic {
 public:
  static constexpr int kCars = 10;  ///< Traffic cap while it lives.

  BusyTraffic() : traffic(TrafficManager::TryInstance()), usual(traffic ? traffic->MaxCountVehicles : 0) {
    if (traffic) traffic->MaxCountVehicles = std::max(usual, kCars);
  }
  ~BusyTraffic() {
    if (traffic && TrafficManager::TryInstance() == traffic) traffic->MaxCountVehicles = usual;
  }
  BusyTraffic(const BusyTraffic&) = delete;
  BusyTraffic& operator=(const BusyTraffic&) = delete;

 private:
  TrafficManager* traffic;
  int usual;
};

}  // namespace bay
