#pragma once
/// A camera-facing strip that follows the object, each point fading out after `time` seconds.

#include <memory>
#include <vector>

#include "platform/render/effect_geometry.h"

namespace bay {

class TrailRenderer : public EffectRenderer {
 public:
  float time = 0.5f;               ///< Life of a point (s).
  float minVertexDistance = 0.1f;  ///< A new point after moving this far (m).
  float startWidth = 0.2f;         ///< At the object (m).
  float endWidth = 0;              ///< At the oldest point (m).
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};
  bool emitting = true;                ///< Off: no new points; the trail fades away.
  std::shared_ptr<Material> material;  ///< None: plain unlit colour.

  void OnEnable();
  void OnLateFrame();
  void Clear() { points.clear(); }
  void AppendGeometry(const EffectView& view, EffectGeometry& out) override;

 private:
  struct Point {
    Vec3 position;
    double born;
  };
  std::vector<Point> points;
  std::vector<Vec3> line;
  std::vector<float> widths;
  std::vector<Vec4> colors;
};

}  // namespace bay
