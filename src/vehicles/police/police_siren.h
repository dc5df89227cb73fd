#pragma once
/// `PoliceSiren` sounds the siren and flashes the roof lights and minimap marks of a police car while an officer
/// drives it, and goes dark when the officer leaves or the car returns to its pool.

#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/i_initable.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

class PoliceSiren : public Component, public IInitable {
 public:
  static constexpr int kChangeMarkerWaitingFrame = 15;
  static constexpr float kDriverSeatDelay = 0.2f;  ///< s the traffic system takes to seat the officer.

  bool playerIsdDriving = false;
  Ref<SceneObject> BlueLight;
  Ref<SceneObject> RedLight;
  Ref<SceneObject> BlueMark;
  Ref<SceneObject> RedMark;
  float ChangeLightTime = 0.5f;  ///< s.
  Ref<AudioSource> SirenAudioSource;
  std::shared_ptr<AudioClip> SirenSound;
  bool working = false;
  bool activeRedLight = false;
  bool activeRedMark = false;
  Ref<DummyDriver> currentDummyDriver;

  void Init() override;
  void DeInit() override;
  void InitDummyDriver();

  void OnCreate() { DeInit(); }
  void OnPhysicsStep();
  void OnLateFrame();

 private:
  float lightTimer = 0;  ///< Starts at zero, so the first step flips the lights.
  int markFrames = 0;
};

}  // namespace bay
