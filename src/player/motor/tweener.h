#pragma once
/// Moves or turns transforms to a target over a time, in the physics step, calling back when done.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"

namespace bay {

class Tweener : public Component {
 public:
  using OnFinish = std::function<void()>;

  class Tween {
   public:
    virtual ~Tween() = default;
    Ref<SceneObject> object;  ///< The object whose transform moves.
    float Time = 0;           ///< Duration (s).
    float Timeout = 0;        ///< Elapsed (s).
    OnFinish callback;
    /// Advances one step of `dt` seconds.
    virtual void Update(float dt) = 0;
  };
  class TweenPos : public Tween {
   public:
    Vec3 TargetPos{0}, StartPos{0};
    void Update(float dt) override;
  };
  class TweenRot : public Tween {
   public:
    Quat TargetRot = kQuatIdentity, StartRot = kQuatIdentity;
    void Update(float dt) override;
  };

  /// The instance; made on first use as "Tweener" under the camera helper root "CameraRoot".
  static Tweener& Instance();

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();
  /// Advances every running tween by `dt` (the physics step calls it with the fixed step).
  void Step(float dt);

  void MoveTo(Transform& t, const Vec3& targetPos, float time, OnFinish onFinish = {});
  void RotateTo(Transform& t, const Quat& rotation, float time, OnFinish onFinish = {});
  /// Ends every tween of `o` where it stands, without its callback.
  void Stop(const SceneObject& o);
  size_t RunningCount() const { return tweens.size(); }

 private:
  static inline Ref<Tweener> instance;
  std::vector<std::shared_ptr<Tween>> tweens;
  std::vector<std::shared_ptr<Tween>> added;  ///< Started during a step; they join after it.
  bool stepping = false;
};

}  // namespace bay
