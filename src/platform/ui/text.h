#pragma once
/// Draws a UTF-8 text in its rectangle: alignment, word wrapping, best fit, and markup (<b>, <i>, <color=#rrggbb>,
/// <color=#rrggbbaa>, <color=name>, <size=n>; unknown tags show as written). Glyphs are rasterised at the size
/// they show on screen.

#include <string>
#include <vector>

#include "platform/ui/font_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace bay {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

/// One glyph placed by a text layout, in the text's local units.
struct PlacedGlyph {
  char32_t codepoint = 0;
  FontFace face = FontFace::Regular;
  int pixelSize = 0;
  Vec2 pen{0};  ///< Pen position on the baseline.
  Vec4 color{1};
  int line = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  Vec2 size{0};        ///< Extent of the laid-out lines (layout units).
  float fontSize = 0;  ///< The size used (best fit may shrink it).
};

class Text : public Graphic {
 public:
  std::string text;
  FontFace face = FontFace::Regular;
  float fontSize = 28;  ///< Layout units.
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Overflow;
  bool richText = true;
  bool bestFit = false;  ///< Picks the largest size between the two (ignoring `fontSize`) at which the text fits.
  float bestFitMinSize = 10, bestFitMaxSize = 40;

  /// Texts take no pointers by default, so a label never covers what lies under it.
  Text() { raycastTarget = false; }
  void SetText(std::string t) { text = std::move(t); }
  /// The text with markup removed.
  std::string PlainText() const;
  /// Width of the text on one line and height when wrapped at the current width (layout units).
  float PreferredWidth() const;
  float PreferredHeight() const;
  /// Lays out for a width (0: no wrapping) at the screen scale of the last draw.
  TextLayout Layout(float width, float size) const;
  /// The size the text is drawn at in its rectangle: `fontSize`, or the best fit's pick.
  float DrawnSize() const;
  /// The part of the screen that the words take as drawn (fitted, wrapped, placed by the alignment): less than the
  /// box for a short line, more for one that runs on past it (pixels).
  Rect WordsScreenRect() const;

  void Populate(UiDrawList& list, float pixelsPerUnit) override;

 private:
  struct Styled {
    char32_t cp;
    Vec4 color;
    FontFace face;
    float size;
  };
  std::vector<Styled> Parse(float size) const;
  TextLayout LayoutFor(float width, float size, float pixelsPerUnit) const;
  float FittedSize(Vec2 box, float pixelsPerUnit) const;
  float SearchFit(Vec2 box, float pixelsPerUnit) const;
  mutable float lastScale = 1;
  struct CacheKey {
    std::string text;
    float width, size, scale, lineSpacing;
    Vec4 color;
    FontFace face;
    bool richText;
    uint64_t atlas;
    bool operator==(const CacheKey&) const = default;
  };
  mutable CacheKey cacheKey{};
  mutable CacheKey fitKey{};  ///< Best fit searches once per change of text, box or scale.
  mutable float fitSize = 0;
  mutable bool fitValid = false;
  mutable TextLayout cached;
  mutable bool cacheValid = false;
};

/// The UTF-8 text of an icon font code point (Material Icons: 0xe88a is "home").
std::string IconText(char32_t codepoint);

}  // namespace bay
