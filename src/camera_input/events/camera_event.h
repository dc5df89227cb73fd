#pragma once
/// Trigger volumes that change the camera while the hero stands in them: play an effect, change one parameter of
/// the current mode's parameter set (eased or at once), switch the mode's set, or send a named message to an
/// object. Only colliders whose object carries `CameraTrigger` set a volume off.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "camera_input/config/config.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/physics/collider.h"

namespace bay {

class SceneObject;
class Transform;

/// Marks the colliders that set camera volumes off (the hero's).
class CameraTrigger : public Component {};

/// Named operations of an object, called by name from scene data (a camera volume's message).
class MessageHandlers : public Component {
 public:
  void On(const std::string& name, std::function<void()> call) { handlers[name] = std::move(call); }
  /// Runs the named operation; false when this object has none of that name.
  bool Call(const std::string& name) const;
  /// Calls the operation on every handler component of `target`; false when none answered.
  static bool Send(SceneObject& target, const std::string& name);

 private:
  std::map<std::string, std::function<void()>> handlers;
};

/// A timed ease of one parameter of a named set, written into the parameter sets it was started on.
struct ITween {
  std::string mode;
  std::string key;
  float time = 0;
  float timeout = 0;
  Ref<Config> config;
  virtual ~ITween() = default;
  virtual void Interpolate(float t) = 0;
};

template <class V>
struct ValueTween : ITween {
  V t0{}, t1{};
  void Interpolate(float t) override;
};
using FloatTween = ValueTween<float>;
using Vector2Tween = ValueTween<Vec2>;
using Vector3Tween = ValueTween<Vec3>;

class CameraEvent : public Component {
 public:
  enum class EventType { Effect = 0, ConfigParam = 1, ConfigMode = 2, LookAt = 3, CustomMessage = 4 };
  using OldValue = std::variant<std::monostate, bool, float, Vec2, Vec3, std::string, Modes::Type>;

  EventType Type = EventType::Effect;
  std::string StringParam0;
  std::string StringParam1;
  Config::ConfigValue ConfigParamValueType = Config::ConfigValue::Bool;
  bool ConfigParamBool = false;
  float ConfigParamFloat = 0;
  Vec2 ConfigParamVector2{0};
  Vec3 ConfigParamVector3{0};
  CameraEffects::Type CameraEffect = CameraEffects::Type::Explosion;
  Ref<SceneObject> CustomObject;
  bool RestoreOnExit = false;
  bool SmoothFloatParams = false;
  float SmoothTimeout = 0;
  bool LookAtFrom = false, LookAtTo = false;
  Ref<SceneObject> LookAtFromObject, LookAtToObject;
  bool RestoreOnTimeout = false;
  float RestoreTimeout = 0;
  bool RestoreConfiguration = false;
  std::string RestoreConfigurationName;

  CameraEvent() = default;
  CameraEvent(const CameraEvent& other);

  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other) { Exit(false, &other); }
  void OnFrame();
  void Exit(bool onTimeout, Collider* other);

  void SmoothParam(const std::string& mode, const std::string& key, float t0, float t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, Vec2 t0, Vec2 t1, float time);
  void SmoothParam(const std::string& mode, const std::string& key, Vec3 t0, Vec3 t1, float time);

  bool Busy() const { return cameraTrigger.Get() != nullptr; }
  size_t RunningTweens() const { return tweens.size(); }

 private:
  /// The current camera mode's parameter sets, or none.
  static Config* CurrentConfig();
  template <class V>
  void AddTween(const std::string& mode, const std::string& key, V t0, V t1, float time);

  Ref<Collider> cameraTrigger;
  Ref<Config> changedConfig;  ///< The parameter sets the entry changed; the restore undoes it there.
  OldValue oldParam0, oldParam1, oldParam2;
  float restorationTimeout = 0;
  bool paramChanged = false;
  std::vector<std::unique_ptr<ITween>> tweens;
};

}  // namespace bay
