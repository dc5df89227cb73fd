#pragma once
/// Scene effects of the gameplay scenes (the underwater look, the turning sky) and screen-size ratios for scaling UI.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class Camera;

/// Fog and a solid background in the water's colour while the camera is below the surface.
class UnderwaterEffect : public Component {
 public:
  static constexpr float kNoWater = -1000;
  static constexpr float kSurfaceMargin = 0.1f;  ///< The camera must be this far under the surface (m).

  Vec3 FogColor{0.05f, 0.22f, 0.28f};
  float FogDensity = 0;  ///< Not used.
  float FogStartDistance = 24;  ///< The fog's end distance under water; it starts at a quarter of it (m).
  Vec3 noramalColor{0};
  float normalFogStart = 0, normalFogEnd = 0;  ///< The scene's own fog distances, captured at creation (m).
  bool fogBeforeDive = false;  ///< Whether the scene had fog when the camera went under; surfacing restores it.
  Ref<Camera> gameCamera;
  float depth = kNoWater;  ///< The water surface's height at the player; written by the player's surface sensor.
  bool effectEnabled = false;

  /// The registered effect, else the first one found.
  static UnderwaterEffect* Instance();
  /// The registered effect only, without a search (for per-step writers).
  static UnderwaterEffect* Current() { return instance.Get(); }

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnFrame() { UnderwaterCameraEffect(); }

  void SetDepth(float d) { depth = d; }
  void UnderwaterCameraEffect();
  void EnableEffect();
  void DisableEffect();

 private:
  static Camera* RigCamera();
  static inline Ref<UnderwaterEffect> instance;
};

/// Turns the sky with game time, 0.35 degrees a second.
class SkyboxRotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 0.35f;
  void OnPhysicsStep();
};

/// Ratios of the screen against the reference 1920 x 1080.
struct ScreenUtils {
  static constexpr float EthalonWidth = 1920;
  static constexpr float EthalonHeight = 1080;
  static float ScaleRatio();
  /// Dots per inch over 160; 1 when the host reports none.
  static float DpxRatio();
};


}  // namespace bay
