#pragma once
/// A picture on the GPU, made from an `ImageData`; or a render target that a camera draws into.

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"
#include "platform/render/resource_tally.h"

namespace bay {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
 public:
  /// `srgb`: the pixels are display colours (pictures); false for data such as masks.
  static std::shared_ptr<Texture> Create(ImageData image, bool srgb = true);
  /// A render target of that pixel size with its own depth buffer.
  static std::shared_ptr<Texture> CreateRenderTarget(int width, int height);
  /// The live textures and their pixels, uploaded levels and depth buffers.
  static ResourceTotals Live() { return Kind().Live(); }
  /// A render target takes a new pixel size (its picture is lost until drawn again); nothing for a picture or the
  /// same size.
  void ResizeRenderTarget(int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width; }
  int Height() const { return height; }
  /// Render targets hold their rows bottom up, unlike pictures: whoever draws one as a picture flips v.
  bool RowsBottomUp() const { return renderTarget; }
  const ImageData& Image() const { return image; }
  /// Replaces the pixels (same or new size); the upload happens at the next draw.
  void SetImage(ImageData image);
  TextureFilter filter = TextureFilter::Trilinear;  ///< Sampling between texels.
  TextureWrap wrap = TextureWrap::Repeat;           ///< Outside 0..1.
  std::string name;

  // Host side.
  unsigned GlTexture();
  unsigned GlFramebuffer();  ///< Render targets only.

 private:
  Texture() = default;
  void Release();
  static ResourceTally& Kind();
  ImageData image;
  int width = 0, height = 0;
  bool srgb = true;
  bool renderTarget = false;
  bool dirty = true;
  uint32_t generation = 0;
  unsigned tex = 0, fbo = 0, depth = 0;
  TextureFilter uploadedFilter = TextureFilter::Trilinear;
  TextureWrap uploadedWrap = TextureWrap::Repeat;
  ResourceTally::Entry tally{Kind()};
};

}  // namespace bay
