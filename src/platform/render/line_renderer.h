#pragma once
/// A camera-facing strip through a list of points, in world space or the object's own space.

#include <memory>
#include <vector>

#include "platform/render/effect_geometry.h"

namespace bay {

class LineRenderer : public EffectRenderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  ///< Else the points move with the object.
  bool loop = false;          ///< Joins the last point to the first.
  float startWidth = 0.1f;    ///< (m)
  float endWidth = 0.1f;      ///< (m)
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 1};
  std::shared_ptr<Material> material;  ///< None: plain unlit colour. Its float "_Progress" (0..1) reveals that
                                       ///< fraction of the line's length from the first point.

  void SetPosition(int index, const Vec3& p);
  void AppendGeometry(const EffectView& view, EffectGeometry& out) override;
  static std::shared_ptr<Material> DefaultMaterial();

 private:
  void Reveal(float fraction);
  std::vector<Vec3> points;
  std::vector<float> widths;
  std::vector<Vec4> colors;
};

}  // namespace bay
