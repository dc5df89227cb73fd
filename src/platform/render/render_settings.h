#pragma once
/// Per-scene look: ambient light, linear fog and the sky. Every scene starts from these defaults, so fog switched
/// on in one scene is off in the next.

#include "platform/math/math.h"

namespace bay {

class Scene;

struct RenderSettings {
  Vec3 ambientSky{0.62f, 0.70f, 0.82f};     ///< Light from above (display colour).
  Vec3 ambientGround{0.36f, 0.33f, 0.30f};  ///< Light from below.
  float ambientIntensity = 0.55f;

  bool fog = false;
  Vec3 fogColor{0.74f, 0.82f, 0.90f};  ///< Usually the sky's horizon colour.
  float fogStart = 0;                  ///< (m)
  float fogEnd = 300;                  ///< (m)
  /// Camera height (m) over which the haze's distances double: from high up, the air between the eye and the ground
  /// is clearer than along a street. 0 keeps the haze the same at every height.
  float fogThinningHeight = 0;
  /// Metres the sun's shadows reach further for each metre the camera stands above the street's eye heights (a high
  /// view sees the ground from afar, and a city without shadows looks flat from there). 0: the quality's reach only.
  float shadowReachPerHeight = 0;

  Vec3 skyTop{0.30f, 0.52f, 0.84f};
  Vec3 skyHorizon{0.74f, 0.82f, 0.90f};
  Vec3 skyBottom{0.46f, 0.48f, 0.50f};
  Vec3 cloudColor{1, 1, 1};
  float cloudCover = 0.45f;     ///< 0 clear .. 1 overcast.
  float cloudScale = 1;         ///< Bigger is larger clouds.
  float skyRotation = 0;        ///< Turn of the clouds about the vertical (degrees).
  float sunDiscSize = 0.9995f;  ///< Cosine of the sun disc's radius; 1 hides it.

  /// The settings of a scene; a scene not seen before gets the defaults.
  static RenderSettings& Of(const Scene& scene);
  /// The active scene's settings (the defaults outside any scene).
  static RenderSettings& Active();
  /// Forgets a scene's settings once it is unloaded.
  static void Forget(const Scene& scene);
};

}  // namespace bay
