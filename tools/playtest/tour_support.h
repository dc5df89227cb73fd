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

/// Raises the traffic caps while it lives, as a higher density setting does, and puts them back after. Four cars and
/// three walkers roam the fifteen sectors round the hero, so none may come by a given spot for minutes; a step that
/// waits for one there shows it on a busy day instead.
class BusyTraffic {
 public:
  static constexpr int kCars = 10;    ///< Car cap while it lives.
  static constexpr int kWalkers = 8;  ///< Pedestrian cap while it lives.

  BusyTraffic() : traffic(TrafficManager::TryInstance()) {
    if (!traffic) return;
    usualCars = traffic->MaxCountVehicles;
    usualWalkers = traffic->MaxCountPedestrians;
    traffic->MaxCountVehicles = std::max(usualCars, kCars);
    traffic->MaxCountPedestrians = std::max(usualWalkers, kWalkers);
  }
  ~BusyTraffic() {
    if (!traffic || TrafficManager::TryInstance() != traffic) return;
    traffic->MaxCountVehicles = usualCars;
    traffic->MaxCountPedestrians = usualWalkers;
  }
  BusyTraffic(const BusyTraffic&) = delete;
  BusyTraffic& operator=(const BusyTraffic&) = delete;

 private:
  TrafficManager* traffic;
  int usualCars = 0, usualWalkers = 0;
};

/// Keeps robot cars out of the traffic while it lives, and lets them come again after; those already out stay.
class NoRobotCars {
 public:
  NoRobotCars() : traffic(TrafficManager::TryInstance()) {
    if (!traffic) return;
    usual = traffic->TransformersMaxCountOnHighLevel;
    traffic->TransformersMaxCountOnHighLevel = 0;
  }
  ~NoRobotCars() {
    if (traffic && TrafficManager::TryInstance() == traffic) traffic->TransformersMaxCountOnHighLevel = usual;
  }
  NoRobotCars(const NoRobotCars&) = delete;
  NoRobotCars& operator=(const NoRobotCars&) = delete;

 private:
  TrafficManager* traffic;
  int usual = 0;
};

}  // namespace bay
