/*
 * Lays out a line of text as one textured quad per visible glyph, in the plane of the camera or of
 * the object. Glyphs come from a sheet per font face, which copies each character from the font
 * library's atlas when it is first asked for and marks its picture as changed. AppendGeometry
 * therefore asks for all characters first, then takes the picture, and only then emits quads.
 * Measuring goes through the same sheet, so Width can add glyphs too.
 */
#include "platform/render/world_text.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/scene_object.h"
#include "platform/render/texture.h"

namespace bay {

namespace {

/// The glyphs world texts have shown, each in a cell of its own, for one face at `WorldText::kPixelSize`.
class GlyphSheet {
 public:
  static constexpr int kCell = 64, kColumns = 16, kRows = 16;

  struct Entry {
    Glyph glyph;
    Vec4 uv{0};  ///< x, y, width, height in 0..1 from the top left.
  };

  // Sheets live until exit, and the map does not move its elements, so the returned reference
  // stays valid as other faces are added.
  static GlyphSheet& For(FontFace face) {
    static std::unordered_map<int, GlyphSheet> sheets;
    auto [it, fresh] = sheets.try_emplace(static_cast<int>(face));
    if (fresh) it->second.face = face;
    return it->second;
  }

  const Entry& Get(char32_t c) {
    if (auto it = entries.find(c); it != entries.end()) return it->second;
    Entry& e = entries[c];
    FontLibrary& fonts = FontLibrary::Shared();
    e.glyph = fonts.GetGlyph(face, WorldText::kPixelSize, c);
    // The entry is already inserted, so the first character gets slot 0. Blanks such as spaces use
    // up a number too. An entry that returns early here keeps its advance but has a zero `uv`,
    // which AppendGeometry takes as nothing to draw.
    const int slot = static_cast<int>(entries.size()) - 1;
    if (slot >= kColumns * kRows || e.glyph.size.x <= 0 || e.glyph.size.y <= 0) return e;
    if (image.pixels.empty()) {
      image.width = kColumns * kCell;
      image.height = kRows * kCell;
      image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    }
    // Slots fill row by row: slot 17 is column 1, row 1, so its cell starts at (64, 64).
    const int x0 = (slot % kColumns) * kCell, y0 = (slot / kColumns) * kCell;
    const int w = std::min(e.glyph.size.x, kCell), h = std::min(e.glyph.size.y, kCell);
    const ImageData& atlas = fonts.Atlas();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t from = (static_cast<size_t>(e.glyph.atlasPosition.y + y) * atlas.width +
                             e.glyph.atlasPosition.x + x) * 4;
        const size_t to = (static_cast<size_t>(y0 + y) * image.width + x0 + x) * 4;
        std::copy_n(&atlas.pixels[from], 4, &image.pixels[to]);
      }
    e.uv = Vec4(static_cast<float>(x0) / image.width, static_cast<float>(y0) / image.height,
                static_cast<float>(w) / image.width, static_cast<float>(h) / image.height);
    dirty = true;
    return e;
  }

  std::shared_ptr<Texture> Picture() {
    if (!texture) {
      // The texture receives a copy, as the sheet goes on adding glyphs to its own pixels. If only
      // blanks were asked for so far, `image` is empty and Texture puts a white texel in its place
      // until a visible glyph arrives.
      texture = Texture::Create(image, false);
      texture->name = "WorldTextGlyphs";
      texture->wrap = TextureWrap::Clamp;
    } else if (dirty) {
      // Replacing the pixels inside the same texture lets materials that already hold it see the
      // new glyphs.
      texture->SetImage(image);
    }
    dirty = false;
    return texture;
  }

 private:
  FontFace face = FontFace::Bold;
  std::unordered_map<char32_t, Entry> entries;
  ImageData image;
  std::shared_ptr<Texture> texture;
  bool dirty = false;
};

}  // namespace

float WorldText::Width() const {
  GlyphSheet& sheet = GlyphSheet::For(face);
  float pen = 0;
  for (char32_t c : DecodeUtf8(text)) pen += sheet.Get(c).glyph.advance;
  return pen * height / kPixelSize;
}

void WorldText::AppendGeometry(const EffectView& view, EffectGeometry& out) {
  if (text.empty()) return;
  GlyphSheet& sheet = GlyphSheet::For(face);
  const std::u32string chars = DecodeUtf8(text);
  for (char32_t c : chars) sheet.Get(c);  // every glyph in the sheet before its picture is taken
  if (!material) material = Material::CreateEffect("WorldText");
  // Set on each call because `face` may have changed, and each face has its own sheet.
  material->texture = sheet.Picture();

  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  const float unit = height / kPixelSize;  // metres per glyph pixel
  const Vec3 right = (billboard ? view.right : t.Right()) * (unit * scale.x);
  const Vec3 up = (billboard ? view.up : t.Up()) * (unit * scale.y);
  const FontMetrics m = FontLibrary::Shared().Metrics(face, kPixelSize);
  const Vec3 center = t.Position();
  // The line is centred on the object: half its advance to the left, the middle of its ascent on the centre.
  float pen = -Width() / unit * 0.5f;
  const float baseline = -(m.ascender + m.descender) * 0.5f;
  const Vec4 tint = glm::clamp(color, Vec4(0), Vec4(1));
  out.Begin(*material, center, sortingOrder);
  for (char32_t c : chars) {
    const GlyphSheet::Entry& e = sheet.Get(c);
    if (e.uv.z > 0) {
      // Still in glyph pixels with y upwards, so the bottom is the top minus the height; `right`
      // and `up` carry the scale to metres.
      const float left = pen + e.glyph.bearing.x, top = baseline + e.glyph.bearing.y;
      const float rightEdge = left + e.glyph.size.x, bottom = top - e.glyph.size.y;
      const Vec3 bl = center + right * left + up * bottom, br = center + right * rightEdge + up * bottom;
      const Vec3 tr = center + right * rightEdge + up * top, tl = center + right * left + up * top;
      out.Quad(bl, br, tr, tl, tint, e.uv);
    }
    // Outside the test above, so that a space still moves the pen.
    pen += e.glyph.advance;
  }
  out.End();
}

}  // namespace bay
