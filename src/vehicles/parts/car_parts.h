#pragma once
/// Small parts a car template may carry: `SpeedCalculator` shows a body's speed in miles per hour,
/// `TireDamageScript` bursts a tyre touched at speed, and `CarBodyParts` hands extra body meshes to the dent maker.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/text.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/damage/car_damage.h"

namespace bay {

class SpeedCalculator : public Component {
 public:
  static constexpr float kMilesPerHourPerMetrePerSecond = 2.2369363f;

  Ref<SceneObject> Player;  ///< Not read.
  float Speed = 0;          ///< mph.
  Ref<Rigidbody> rb;
  Ref<Text> SpeedText;
  Ref<Text> GearText;
  Ref<Text> RPMText;

  void OnPhysicsStep();
};

class TireDamageScript : public Component, public IPooledParts {
 public:
  float Speed = 0;  ///< mph at the last touch.
  Ref<SpeedCalculator> Player;
  Ref<SceneObject> TireMesh;
  Ref<SceneObject> TireRigid;  ///< Template of the loose tyre.
  void ListPooledParts(std::vector<PooledPart>& parts) const override { parts.push_back({TireRigid.Get()}); }
  Ref<WheelCollider> TheWheelCollider;
  Ref<SceneObject> PopedTireSpawnPos;
  float TirePopSpeed = 60;  ///< mph.
  static constexpr float kLooseTyreSeconds = 30;      ///< s a loose tyre lies about before it goes back to its pool.
  static constexpr float kLooseTyreMostInSight = 30;  ///< s longer at most that it stays while in view.

  void OnTriggerEnter(Collider& other);

 private:
  /// A pooled car goes home with its tyre back on, so the next ride does not start on a bare rim.
  void RestoreTyre(SceneObject& car);
  float wheelRadius = 0;  ///< The wheel's radius before the burst (m).
};

class CarBodyParts : public Component {
 public:
  std::vector<Ref<MeshRenderer>> meshRenderers;

  void OnEnable();

 private:
  bool registered = false;  ///< A pooled car enables again and again; its parts must dent once.
};

}  // namespace bay
