#pragma once
/// Stays where it is and turns smoothly toward a point, with a callback when the turn is done; as the current mode
/// it keeps turning toward the point one unit above its target. Cutscenes use it.

#include <functional>
#include <vector>

#include "camera_input/rig/camera_manager.h"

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
  void RegisterFinishCallback(std::function<void()> callback) { finishedCallback.push_back(std::move(callback)); }
  void ApplyCurrentCamera();
  bool Turning() const { return targetTimeout >= 0; }

 private:
  Vec3 newTarget{0}, oldTarget{0};
  Quat oldRot = kQuatIdentity, newRot = kQuatIdentity;
  float targetTimeoutMax = 1, targetTimeout = -1;
  std::vector<std::function<void()>> finishedCallback;
};

}  // namespace bay
