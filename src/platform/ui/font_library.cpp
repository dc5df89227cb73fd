/*
 * Loads font faces with FreeType on demand and packs their rendered glyphs into one shared atlas
 * image. A lookup goes through Get(), which opens the face once, and Sized(), which sets its pixel
 * size; GetGlyph() then renders the character, copies its coverage into the atlas and caches the
 * result. Sizes are clamped to the allowed range before use, so equal requests share a cache
 * entry. The version rises with each glyph copied in, which tells users of the atlas that its
 * pixels changed. Glyphs are never evicted, so the atlas only fills up.
 */
#include "platform/ui/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/log.h"

namespace bay {
namespace {

constexpr const char* kDefaultPaths[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf",
};
// The paths are matched to FontFace by position, so a new face needs its path at the same index;
// this catches a wrong count but not a wrong order.
static_assert(sizeof(kDefaultPaths) / sizeof(kDefaultPaths[0]) == static_cast<size_t>(FontFace::Count));
constexpr int kGlyphPadding = 1;  ///< Empty pixels between atlas entries, so filtering never bleeds.

}  // namespace

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  struct Face {
    std::string path;
    FT_Face face = nullptr;
    bool tried = false;
    int currentSize = 0;
  };
  Face faces[static_cast<int>(FontFace::Count)];
  // A map keeps its elements in place as it grows, so the references GetGlyph() hands out stay
  // good.
  std::map<uint64_t, Glyph> glyphs;
  // The packing cursor: glyphs go left to right on a shelf as tall as its tallest entry, and a new
  // shelf starts below it when the row is full.
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  bool fullWarned = false;

  FT_Face Get(FontFace f) {
    Face& face = faces[static_cast<int>(f)];
    if (!face.tried) {
      // Set before the attempt, so a font that fails is logged once and not opened again on each
      // lookup.
      face.tried = true;
      if (!library && FT_Init_FreeType(&library) != 0) {
        Log::Error("the font library could not start");
        return nullptr;
      }
      if (FT_New_Face(library, face.path.c_str(), 0, &face.face) != 0) {
        Log::Error("cannot read the font {}", face.path);
        face.face = nullptr;
      }
    }
    return face.face;
  }
  FT_Face Sized(FontFace f, int size) {
    FT_Face face = Get(f);
    Face& entry = faces[static_cast<int>(f)];
    // The size is state of the FreeType face, shared by all lookups on it; remembering it avoids
    // setting it again for every character. The 0 passed as width means the same as the height.
    if (face && entry.currentSize != size) {
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
      entry.currentSize = size;
    }
    return face;
  }
};

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

FontLibrary::FontLibrary() : impl(std::make_unique<Impl>()), atlas(std::make_shared<ImageData>()) {
  for (int i = 0; i < static_cast<int>(FontFace::Count); ++i) impl->faces[i].path = kDefaultPaths[i];
  atlas->width = kAtlasWidth;
  atlas->height = kAtlasHeight;
  atlas->pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
  // Every texel is white with alpha 0, and glyphs write alpha only, so filtering at their edges
  // blends white with white and leaves no dark fringe.
  for (size_t i = 0; i < atlas->pixels.size(); i += 4)
    atlas->pixels[i] = atlas->pixels[i + 1] = atlas->pixels[i + 2] = 255;
}

// Faces belong to the library and must be released before it.
FontLibrary::~FontLibrary() {
  for (auto& f : impl->faces)
    if (f.face) FT_Done_Face(f.face);
  if (impl->library) FT_Done_FreeType(impl->library);
}

void FontLibrary::SetPath(FontFace face, std::string path) {
  auto& f = impl->faces[static_cast<int>(face)];
  // Has an effect only until the face is first used, since glyphs from the old file may already be
  // cached.
  if (!f.tried) f.path = std::move(path);
}

bool FontLibrary::Available(FontFace face) { return impl->Get(face) != nullptr; }

bool FontLibrary::HasCharacter(FontFace face, uint32_t codepoint) {
  FT_Face f = impl->Get(face);
  return f && FT_Get_Char_Index(f, codepoint) != 0;
}

FontMetrics FontLibrary::Metrics(FontFace face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  FT_Face f = impl->Sized(face, pixelSize);
  if (!f) return {pixelSize * 0.8f, -pixelSize * 0.2f, pixelSize * 1.2f};
  // FreeType gives these in 64ths of a pixel; the descender is negative, below the baseline.
  return {f->size->metrics.ascender / 64.0f, f->size->metrics.descender / 64.0f, f->size->metrics.height / 64.0f};
}

float FontLibrary::Kerning(FontFace face, int pixelSize, uint32_t left, uint32_t right) {
  FT_Face f = impl->Sized(face, std::clamp(pixelSize, 1, kMaxPixelSize));
  if (!f || !FT_HAS_KERNING(f)) return 0;
  FT_Vector k{};
  FT_Get_Kerning(f, FT_Get_Char_Index(f, left), FT_Get_Char_Index(f, right), FT_KERNING_DEFAULT, &k);
  return k.x / 64.0f;
}

const Glyph& FontLibrary::GetGlyph(FontFace face, int pixelSize, uint32_t codepoint) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The code point fills the low 32 bits, the size the bits from 32 and the face those from 56.
  // Face value 1, size 32 and code point 0x41 give 0x0100002000000041.
  uint64_t key = (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  if (auto it = impl->glyphs.find(key); it != impl->glyphs.end()) return it->second;
  // The entry is made before rendering, so a glyph that fails is cached too, with whatever fields
  // were filled by then, and is not tried again.
  Glyph& g = impl->glyphs[key];
  FT_Face f = impl->Sized(face, pixelSize);
  if (!f) return g;
  FT_UInt index = FT_Get_Char_Index(f, codepoint);
  // Index 0 is the font's missing-glyph shape. It is still rendered, so an unknown character shows
  // as that shape with present false.
  g.present = index != 0;
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  FT_GlyphSlot slot = f->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.size = {static_cast<int>(bm.width), static_cast<int>(bm.rows)};
  g.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
  g.advance = slot->advance.x / 64.0f;
  // A space has no pixels but does have an advance, so it takes no atlas room and still moves the
  // pen.
  if (g.size.x == 0 || g.size.y == 0) return g;

  if (impl->shelfX + g.size.x + kGlyphPadding > kAtlasWidth) {
    impl->shelfX = 0;
    impl->shelfY += impl->shelfHeight + kGlyphPadding;
    impl->shelfHeight = 0;
  }
  if (impl->shelfY + g.size.y + kGlyphPadding > kAtlasHeight) {
    if (!impl->fullWarned) Log::Warning("the glyph atlas is full; further glyphs are not drawn");
    impl->fullWarned = true;
    // With no size nothing is drawn, while the advance stays, so the text around it keeps its
    // spacing.
    g.size = {0, 0};
    return g;
  }
  // The padding lies left of and above each glyph: the first, 10 wide, covers columns 1 to 10 and
  // moves the cursor to 11, so the next starts at 12 with column 11 empty between them.
  g.atlasPosition = {impl->shelfX + kGlyphPadding, impl->shelfY + kGlyphPadding};
  impl->shelfX += g.size.x + kGlyphPadding;
  impl->shelfHeight = std::max(impl->shelfHeight, g.size.y + kGlyphPadding);
  for (int y = 0; y < g.size.y; ++y) {
    // Rows are stepped by pitch, not width, because FreeType may pad them.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out =
        atlas->pixels.data() + (static_cast<size_t>(g.atlasPosition.y + y) * kAtlasWidth + g.atlasPosition.x) * 4;
    for (int x = 0; x < g.size.x; ++x) {
      // Monochrome bitmaps hold eight pixels a byte, leftmost in the highest bit: x = 10 reads
      // byte 1, bit 5, giving 0 or 255. Otherwise each byte is taken as the coverage itself.
      unsigned char a = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
      out[x * 4 + 3] = a;
      if (a) ++g.inkPixels;
    }
  }
  ++version;
  return g;
}

// Returns left, top, right and bottom as fractions of the atlas, the order UiDrawList::AddRect()
// takes.
Vec4 FontLibrary::UvOf(const Glyph& g) const {
  float w = static_cast<float>(kAtlasWidth), h = static_cast<float>(kAtlasHeight);
  return {g.atlasPosition.x / w, g.atlasPosition.y / h, (g.atlasPosition.x + g.size.x) / w,
          (g.atlasPosition.y + g.size.y) / h};
}

}  // namespace bay
