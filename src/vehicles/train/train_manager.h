#pragma once
/// The rail train: it runs along its track on a spline follower whose signed speed the driver's panel sets
/// (engine, accelerator, brake, reverse, horn). Boarding and leaving are done by the gameplay hub.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class AudioSource;
class SceneObject;
class SplineFollower;

/// The train's points and horn.
class TrainSpecific : public Component {
 public:
  Ref<SceneObject> getInTrainPos;   ///< Where the boarding player is placed.
  Ref<SceneObject> getOutTrainPos;  ///< Where the leaving player is placed.
  Ref<SceneObject> driver;          ///< The player rides parented under it.
  Ref<SceneObject> hip;             ///< The seated pose's hips.
  Ref<AudioSource> audioSource;   ///< The horn.
};

class TrainManager : public Component {
 public:
  static constexpr float kAccelerationRate = 0.1f;  ///< Share of the gap to cruising speed closed per second.
  static constexpr float kBrakeRate = 0.5f;
  static constexpr float kReverseRate = 0.05f;

  float trainMaxSpeed = 30;
  bool trainEngine = false;
  bool trainAccelerator = false;
  bool trainBrake = false;
  bool trainReverse = false;
  Ref<SplineFollower> trainSpline;
  Ref<SceneObject> forwarTrain;   ///< Shown while the train runs forwards or stands.
  Ref<SceneObject> backwardTrain; ///< Shown while it runs backwards.
  Ref<TrainSpecific> trainSpecific;
  std::vector<Ref<SceneObject>> highlighters;  ///< One per panel button.

  void OnStart() { trainEngine = true; }
  void OnFrame();

  // Panel buttons.
  void TrainEngine();
  void TrainAccelerator();
  void TrainBrake();
  void TrainReverse();
  /// The player leaves: a running train brakes.
  void GetOutOfTrain();
  void Horn();
  void HandleHighlighters(int id);

 private:
  void SetMode(bool accelerate, bool brake, bool reverse);
};

}  // namespace bay
