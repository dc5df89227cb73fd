#pragma once
/// Camera-facing geometry that effects (particles, lines, trails, world sprites) build on the CPU each view.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/gpu_vertex.h"
#include "platform/render/material.h"
#include "platform/render/render_list.h"

namespace bay {

struct EffectView {
  Vec3 position{0};
  Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};

class EffectGeometry {
 public:
  struct Batch {
    Material* material = nullptr;
    uint32_t first = 0, count = 0;
    Vec3 center{0};
    int order = 0;  ///< Higher draws later, over lower.
  };

  void Clear();
  /// Starts a batch of one material; the quads that follow belong to it until `End`.
  void Begin(Material& material, const Vec3& center, int order = 0);
  void End();
  /// A quad from four corners (bottom left, bottom right, top right, top left) and a uv rectangle (x, y, w, h).
  void Quad(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl, const Vec4& color,
            const Vec4& uvRect = Vec4(0, 0, 1, 1));
  /// A camera-facing square of side `size`, turned by `rotation` degrees in the view plane.
  void Billboard(const EffectView& view, const Vec3& center, float size, float rotation, const Vec4& color);
  /// A strip facing the camera through `points`, with a width and colour per point.
  void Ribbon(const EffectView& view, const std::vector<Vec3>& points, const std::vector<float>& widths,
              const std::vector<Vec4>& colors);

  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Batch> batches;

 private:
  bool open = false;
};

/// Base of the components that draw through `EffectGeometry`; the renderer asks each enabled one per view.
class EffectRenderer : public Component {
 public:
  int sortingOrder = 0;  ///< Higher ones cover lower ones.

  EffectRenderer() = default;
  EffectRenderer(const EffectRenderer&) = default;
  ~EffectRenderer() override { RenderList<EffectRenderer>::Remove(*this); }
  void OnEnable() { RenderList<EffectRenderer>::Add(*this); }
  void OnDisable() { RenderList<EffectRenderer>::Remove(*this); }
  virtual void AppendGeometry(const EffectView& view, EffectGeometry& out) = 0;

  RenderListSlot listSlot;
};

}  // namespace bay
