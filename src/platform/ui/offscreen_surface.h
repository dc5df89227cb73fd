#pragma once
/// A small drawing context with no visible window, for tests and tools that draw the UI on their own: it
/// renders into memory, reads the picture back and writes it as a PNG.

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

class OffscreenSurface {
 public:
  OffscreenSurface();
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;

  /// Opens a context of that size (px) and makes it current; false, with `Error()`, when there is no GLES 3.
  bool Open(int width, int height);
  void Close();
  const std::string& Error() const { return error; }
  IVec2 Size() const { return size; }
  void Clear(Vec4 color);
  /// The picture so far, row 0 at the top.
  ImageData ReadPixels() const;

  static bool SavePng(const ImageData& image, const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  IVec2 size{0};
  std::string error;
};

}  // namespace bay
