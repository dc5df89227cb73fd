#pragma once
/// What the race classes share: the race states, the vehicle tags of a race and a few small operations on race
/// vehicles, grids and the checkpoint arrow.

#include <functional>
#include <utility>
#include <vector>

#include "platform/math/math.h"

namespace bay {

class SceneObject;
class VehicleController;

enum class RaceState : int { BeforeStart = 0, Start = 1, Race = 2, Finish = 3 };

using RaceStateChanged = std::function<void(RaceState)>;

class RaceUtils {
 public:
  static constexpr const char* UntaggedTag = "Untagged";
  static constexpr const char* RacerTag = "Racer";              ///< An opponent's vehicle; the player cannot enter it.
  static constexpr const char* PlayerRacerTag = "PlayerRacer";  ///< The player's race vehicle.

  /// Stops (`block`) or frees the controller's driving step; nothing for no controller.
  static void BlockVehicleControl(VehicleController* controller, bool block);
  /// Points the screen's static mark (the one with a distance) at the checkpoint, or hides it.
  static void RefreshCheckPointArrow(SceneObject* target, bool activate);

  /// Turns every offset about the origin by `rotation`, in place; returns the same array.
  static std::vector<Vec3>& CalculateGridAdvanced(std::vector<Vec3>& positions, const Quat& rotation);

  template <class T>
  static void SwapElements(std::vector<T>& list, size_t a, size_t b) {
    if (a != b) std::swap(list[a], list[b]);
  }
};

}  // namespace bay
