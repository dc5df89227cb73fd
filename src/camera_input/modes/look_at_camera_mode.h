#pragma once
/// Stays where it is and turns smoothly toward a point, with a callback when the turn is done; as the current mode
/// it keeps turning toward the point one unit above its target. Cutscenes use it.

#include <functional>

#include "camera_input/rig/camera_manager.h"
#include "platform/core/event.h"

namespace bay {

class LookAtCameraMode : public CameraMode {
 public:
  static constexpr float kOpenSkyDistance = 100;  ///< Metres ahead when nothing is in view.
  static constexpr float kFollowTurnTime = 0.1f;  ///< Seconds of the turn restarted each physics step.

  Modes::Type Type() const override { return Modes::Type::LookAt; }
  void Init() override;
  void OnActivate() override { ApplyCurrentCamera(); }
  void FixedStepUpdate() override;
  void PostUpdate() override;

  void LookAt(const Vec3& point, float timeout);
  void LookAt(const Vec3& from, const Vec3& point, float timeout);
  void LookFrom(const Vec3& from, float timeout);
  /// Calls `method` on `owner` each time a turn ends, until it is unregistered or `owner` is gone.
  template <class T>
  void RegisterFinishCallback(T* owner, void (T::*method)()) {
    finishedCallback.Add(owner, method);
  }
  template <class T>
  void UnregisterFinishCallback(T* owner, void (T::*method)()) {
    finishedCallback.Remove(owner, method);
  }
  /// The same for a handler of the caller's own, known by its owner and a tag of the caller's choice.
  void RegisterFinishCallback(const Object* owner, int tag, std::function<void()> callback) {
    finishedCallback.Add(owner, tag, std::move(callback));
  }
  void UnregisterFinishCallback(const Object* owner, int tag) { finishedCallback.Remove(owner, tag); }
  void ApplyCurrentCamera();
  bool Turning() const { return targetTimeout >= 0; }

 private:
  Vec3 newTarget{0}, oldTarget{0};
  Quat oldRot = kQuatIdentity, newRot = kQuatIdentity;
  float targetTimeoutMax = 1, targetTimeout = -1;
  Event<> finishedCallback;
};

}  // namespace bay
