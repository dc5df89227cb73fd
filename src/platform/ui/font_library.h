#pragma once
/// The UI's typefaces (Roboto regular, bold, medium and the Material Icons font) rasterised on demand into one
/// glyph atlas. Sizes are whole screen pixels, so text is drawn at the size it shows.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/utf8.h"
#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

enum class FontFace : uint8_t { Regular, Bold, Medium, Icons, Italic, BoldItalic, Count };

struct Glyph {
  bool present = false;  ///< The face has this character (else it draws the face's missing-glyph box).
  IVec2 size{0};         ///< Bitmap size (px).
  Vec2 bearing{0};       ///< From the pen on the baseline to the bitmap's top-left, y up (px).
  float advance = 0;     ///< Pen advance (px).
  IVec2 atlasPosition{0};
  int inkPixels = 0;  ///< Bitmap pixels with any coverage.
};

struct FontMetrics {
  float ascender = 0;    ///< Above the baseline (px).
  float descender = 0;   ///< Below the baseline, negative (px).
  float lineHeight = 0;  ///< Baseline to baseline (px).
};

class FontLibrary {
 public:
  static FontLibrary& Shared();
  ~FontLibrary();

  /// Where a face is read from; defaults are the system font folders. Takes effect before the face's first use.
  void SetPath(FontFace face, std::string path);
  bool Available(FontFace face);
  bool HasCharacter(FontFace face, uint32_t codepoint);
  const Glyph& GetGlyph(FontFace face, int pixelSize, uint32_t codepoint);
  FontMetrics Metrics(FontFace face, int pixelSize);
  float Kerning(FontFace face, int pixelSize, uint32_t left, uint32_t right);

  /// White pixels whose alpha is the glyph coverage.
  const ImageData& Atlas() const { return *atlas; }
  std::shared_ptr<const ImageData> AtlasShared() const { return atlas; }
  /// Changes whenever glyphs are added to the atlas.
  uint64_t AtlasVersion() const { return version; }
  Vec4 UvOf(const Glyph& g) const;

  static constexpr int kAtlasWidth = 1024;
  static constexpr int kAtlasHeight = 2048;
  static constexpr int kMaxPixelSize = 256;

 private:
  FontLibrary();
  struct Impl;
  std::unique_ptr<Impl> impl;
  std::shared_ptr<ImageData> atlas;
  uint64_t version = 1;
};

}  // namespace bay
