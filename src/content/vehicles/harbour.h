#pragma once
/// The harbour on the south shore: a sheet at water level that only boats ride on, a concrete slipway from the quay
/// down into the sea, and a water scooter moored beside it.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class SceneObject;

/// Keeps a fixed spawn spot on only while its sector is active, so the vehicle it puts out is never placed in a
/// part of the city nobody sees (where it would be cleared at once).
class SectorBoundSpot : public Component {
 public:
  Ref<SceneObject> spot;  ///< The respawner's object.

  void OnStart();
};

class ControlableObjectRespawner;

/// Places the harbour; returns the respawner of the scooter's berth (none in a city without the port).
ControlableObjectRespawner* PlaceHarbour(SceneObject& scooterTemplate);

}  // namespace bay
