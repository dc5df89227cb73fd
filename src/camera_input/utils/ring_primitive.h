#pragma once
/// A flat elliptical ring drawn as a debug aid: the follow point's dead zone, seen from above.

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

class SceneObject;

class RingPrimitive {
 public:
  static constexpr int kMinSegments = 3, kMaxSegments = 100;
  static constexpr float kMaxSize = 100;  ///< Radii and thickness are held to 0..100.

  /// A new object "DebugRing" drawing the ring in `color`, turned over so that it faces up.
  static SceneObject& Create(float radiusA, float radiusB, float thickness, int segments, const Vec4& color);
  /// Rebuilds the ring of an object made by `Create`.
  static void Generate(SceneObject& obj, float radiusA, float radiusB, float thickness, int segments);
  /// Two rims of `segments` points each (outer radii a and b, inner ones `thickness` less), facing down.
  static MeshData GenerateGeometry(float radiusA, float radiusB, float thickness, int segments);
};

}  // namespace bay
