#pragma once
/// Keeps a mission's vehicle waiting at its spot: while the mission may still be played and its vehicle is gone,
/// a new one is taken from the pools (so the mission's marks find it) and parked there, out of the player's sight
/// range unless the scene is just starting. Once the mission runs, its map mark sits on the waiting vehicle until the
/// player takes it.

#include <string>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class MarkForMiniMap;

class QwestVehicleSpot : public Component {
 public:
  static constexpr float kCheckInterval = 1;     ///< s between checks.
  static constexpr float kPlayerClearance = 40;  ///< A new vehicle appears only this far from the player (m).
  static constexpr float kClearanceLift = 0.3f;  ///< m between the road and the bottom of the box kept clear.

  Ref<SceneObject> VehicleTemplate;
  std::string QwestName;  ///< The mission the vehicle belongs to.
  Ref<MarkForMiniMap> MapMark;  ///< Optional: shown over the waiting vehicle while the mission runs.
  /// Layers whose bodies keep the spot taken: while one stands in the vehicle's place (a car of the traffic waiting
  /// in the kerb lane, say), no vehicle is put out on top of it. 0 checks nothing.
  int32_t ClearanceLayers = 0;

  SceneObject* Vehicle() const;

  void OnStart();
  void OnPhysicsStep();

 private:
  bool Needed() const;
  bool Running() const;  ///< The mission has started and not ended.
  void Park();
  bool Clear() const;  ///< Nothing of `ClearanceLayers` stands where the vehicle would.
  void Released(SceneObject& returned);  ///< Its vehicle went back to the pool.
  void PlaceMapMark();

  Ref<SceneObject> vehicle;
  float wait = 0;
};

}  // namespace bay
