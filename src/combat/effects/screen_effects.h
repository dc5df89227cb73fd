#pragma once
/// How the player is hurt on screen: a red overlay that fades after a hit, and a hand-drawn crosshatch look for
/// the camera.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Camera;
class HitEntity;
class Image;

/// On a full-screen image: after `Hit` it shows at `MaxAlpha` and fades to nothing in `FadeoutTimer` seconds.
class BloodScreenSplash : public Component {
 public:
  static BloodScreenSplash* Instance() { return instance.Get(); }
  float FadeoutTimer = 1;  ///< (s)
  float MaxAlpha = 0.5f;
  Ref<HitEntity> Watched;  ///< Each damage it takes calls `Hit`; none: only callers of `Hit` show it.
  Ref<Image> bloodTexture;
  float timeout = 0;

  void OnCreate();
  void OnStart();
  void OnDestroy();
  void OnFrame();
  void Hit() { timeout = FadeoutTimer; }

 private:
  void OnWatchedDamage(float, HitEntity*) { Hit(); }

  static inline Ref<BloodScreenSplash> instance;
};

/// On a camera: draws the picture as pen strokes, darker areas with more crossing strokes.
class PostEffectDrawingCrosshatch : public Component {
 public:
  static constexpr float kTimeWrap = 100;
  static inline float ChangeWidth = 2;  ///< One write retunes every instance in the next frame.
  float timeX = 1;
  float Width = 2;  ///< Stroke width (px).

  void OnStart();
  void OnFrame();
  void OnDisable();

 private:
  Camera* Target();
};

}  // namespace bay
