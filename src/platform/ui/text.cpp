/*
 * Turns marked-up UTF-8 into styled characters, breaks them into lines, and draws them as textured
 * rectangles from the shared font atlas. Parse feeds LayoutFor, which measures glyphs in screen
 * pixels and divides by the scale to get layout units. Populate records the scale in lastScale,
 * and the measuring methods reuse it so that they agree with the last draw. One layout and one
 * best-fit result are cached, each under a key of its inputs.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/scene_object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace bay {
namespace {

// Twelve halvings narrow a 10..40 range to under 0.01 units.
constexpr int kBestFitSteps = 12;  ///< Bisection steps between the two best-fit sizes.

struct NamedColor {
  const char* name;
  Vec4 value;
};
constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
    {"orange", {1, 0.647f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
};

// Names match in either case because the input is lowered first. `out` is written only on success.
bool ParseColor(std::u32string_view v, Vec4& out) {
  std::string s;
  for (char32_t c : v) {
    if (c > 0x7f) return false;
    s += static_cast<char>(std::tolower(static_cast<int>(c)));
  }
  if (!s.empty() && s[0] == '#') {
    if (s.size() != 7 && s.size() != 9) return false;
    // Checked by hand because strtoul would accept a sign or leading space and stop quietly at a
    // bad character.
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    unsigned long n = std::strtoul(s.c_str() + 1, nullptr, 16);
    // Six digits get full alpha: ff8000 becomes ff8000ff.
    if (s.size() == 7) n = (n << 8) | 0xff;
    out = {((n >> 24) & 0xff) / 255.0f, ((n >> 16) & 0xff) / 255.0f, ((n >> 8) & 0xff) / 255.0f, (n & 0xff) / 255.0f};
    return true;
  }
  for (auto& nc : kNamedColors)
    if (s == nc.name) {
      out = nc.value;
      return true;
    }
  return false;
}

// Anchors run row by row, three to a row: MiddleRight is 5, so column 2 gives 1.0 here and row 1
// gives 0.5 in VerticalFactor.
float HorizontalFactor(TextAnchor a) {
  int column = static_cast<int>(a) % 3;
  return column * 0.5f;
}

float VerticalFactor(TextAnchor a) {
  int row = static_cast<int>(a) / 3;
  return 1.0f - row * 0.5f;  // Upper rows hang from the top.
}

}  // namespace

std::string IconText(char32_t codepoint) { return EncodeUtf8(codepoint); }

std::vector<Text::Styled> Text::Parse(float size) const {
  std::u32string s = DecodeUtf8(text);
  std::vector<Styled> out;
  out.reserve(s.size());
  // The bottom entry of each stack is the text's own style and is never popped, so back() is
  // always valid.
  std::vector<Vec4> colors{color};
  std::vector<float> sizes{size};
  // Counters rather than flags, so nested tags of one kind each need their own close.
  int bold = 0, italic = 0;
  auto faceFor = [&]() {
    // Icons keep their face whatever the bold and italic tags say.
    if (face == FontFace::Icons) return face;
    bool b = bold > 0 || face == FontFace::Bold || face == FontFace::BoldItalic;
    bool i = italic > 0 || face == FontFace::Italic || face == FontFace::BoldItalic;
    if (i) return b ? FontFace::BoldItalic : FontFace::Italic;
    return bold > 0 ? FontFace::Bold : face;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (richText && s[i] == U'<') {
      size_t close = s.find(U'>', i);
      if (close != std::u32string::npos) {
        std::u32string_view tag(s.data() + i + 1, close - i - 1);
        bool known = true;
        if (tag == U"b") {
          ++bold;
        } else if (tag == U"/b") {
          // A stray closing tag is swallowed without effect.
          bold = std::max(0, bold - 1);
        } else if (tag == U"i") {
          ++italic;
        } else if (tag == U"/i") {
          italic = std::max(0, italic - 1);
        } else if (tag.starts_with(U"color=")) {
          Vec4 c;
          if (ParseColor(tag.substr(6), c)) {
            // Scaled by the text's own alpha, so tagged words fade along with the rest.
            c.w *= color.w;
            colors.push_back(c);
          } else {
            known = false;
          }
        } else if (tag == U"/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.starts_with(U"size=")) {
          std::string n = EncodeUtf8(tag.substr(5));
          char* end = nullptr;
          float v = std::strtof(n.c_str(), &end);
          // The whole remainder must be a positive number: "12px" stops at the p and is refused,
          // and an empty size reads as 0.
          if (end && *end == 0 && v > 0)
            sizes.push_back(v);
          else
            known = false;
        } else if (tag == U"/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close;
          continue;
        }
      }
    }
    // For an unknown or unclosed tag only the bracket is added here; the scan goes on just behind
    // it, so the rest shows as written.
    out.push_back({s[i], colors.back(), faceFor(), sizes.back()});
  }
  return out;
}

std::string Text::PlainText() const {
  std::u32string plain;
  for (auto& c : Parse(fontSize)) plain.push_back(c.cp);
  return EncodeUtf8(plain);
}

// Places glyphs with y falling from 0 at the top of the first line. Only the latest layout is
// cached, so alternating widths or sizes lays out afresh each time.
TextLayout Text::LayoutFor(float width, float size, float scale) const {
  CacheKey key{text, width, size, scale, lineSpacing, color, face, richText, FontLibrary::Shared().AtlasVersion()};
  if (cacheValid && key == cacheKey) return cached;
  TextLayout out;
  out.fontSize = size;
  if (scale <= 0) scale = 1;
  FontLibrary& fonts = FontLibrary::Shared();
  std::vector<Styled> chars = Parse(size);
  auto pixelSize = [&](float s) {
    // A size of 28 at scale 1.5 asks for 42-pixel glyphs.
    return std::clamp(static_cast<int>(std::lround(s * scale)), 1, FontLibrary::kMaxPixelSize);
  };

  // Break into lines: each line is a range of chars with their pen x.
  struct Line {
    size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  std::vector<float> penX(chars.size(), 0);
  size_t lineStart = 0;
  float x = 0;
  size_t lastSpace = std::string::npos;
  auto advanceOf = [&](size_t i) {
    const Styled& c = chars[i];
    int px = pixelSize(c.size);
    float adv = fonts.GetGlyph(c.face, px, c.cp).advance;
    // Kerning applies only between neighbours of one face and size, since a pair value belongs to
    // a single face at a single pixel size.
    if (i + 1 < chars.size() && chars[i + 1].face == c.face && chars[i + 1].size == c.size)
      adv += fonts.Kerning(c.face, px, c.cp, chars[i + 1].cp);
    return adv / scale;
  };
  auto lineWidth = [&](size_t b, size_t e) {
    float w = 0;
    // A space at the very end of the line is left out, so it does not shift centred or
    // right-aligned text. This reads penX, which must already be filled for the range.
    for (size_t k = b; k < e; ++k)
      if (chars[k].cp != U' ' || k + 1 < e) w = penX[k] + advanceOf(k);
    return w;
  };
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].cp == U'\n') {
      lines.push_back({lineStart, i, lineWidth(lineStart, i)});
      lineStart = i + 1;
      x = 0;
      lastSpace = std::string::npos;
      continue;
    }
    float adv = advanceOf(i);
    // Spaces never cause a break and may hang past the edge. Requiring i > lineStart gives each
    // wrapped line at least one character, however narrow the width.
    if (width > 0 && x + adv > width + 0.01f && i > lineStart && chars[i].cp != U' ') {
      // Breaks behind the last space, or right before this character when the line holds no space.
      size_t breakAt = lastSpace != std::string::npos ? lastSpace + 1 : i;
      lines.push_back({lineStart, breakAt, lineWidth(lineStart, breakAt)});
      lineStart = breakAt;
      lastSpace = std::string::npos;
      x = 0;
      // The start of the broken word moves down, so its pens restart from 0. If "one two"
      // overflows at its last letter, "tw" is placed again before the "o" follows.
      for (size_t k = lineStart; k < i; ++k) {
        penX[k] = x;
        x += advanceOf(k);
      }
    }
    if (chars[i].cp == U' ') lastSpace = i;
    penX[i] = x;
    x += adv;
  }
  // Pushed even when empty, so an empty text still has the height of one line.
  lines.push_back({lineStart, chars.size(), lineWidth(lineStart, chars.size())});

  float y = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float ascender = 0, height = 0;
    // Larger size tags make a line taller, but smaller ones never shrink it below the base size.
    float lineSize = size;
    for (size_t k = line.begin; k < line.end; ++k) lineSize = std::max(lineSize, chars[k].size);
    FontMetrics m = fonts.Metrics(face, pixelSize(lineSize));
    ascender = m.ascender / scale;
    height = m.lineHeight / scale * lineSpacing;
    float baseline = y - ascender;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Styled& c = chars[k];
      // Nothing to draw; the advance of a space is already in the pens after it.
      if (c.cp == U' ' || c.cp == U'\n') continue;
      out.glyphs.push_back({c.cp, c.face, pixelSize(c.size), {penX[k], baseline}, c.color, static_cast<int>(li)});
    }
    out.lineWidths.push_back(line.width);
    out.size.x = std::max(out.size.x, line.width);
    // Line spacing counts between lines but not after the last: three lines of 30 at spacing 1.2
    // take 36 + 36 + 30 = 102.
    y -= li + 1 < lines.size() ? height : m.lineHeight / scale;
  }
  out.size.y = -y;
  // Laying out may add glyphs to the atlas; the key holds the version after that.
  key.atlas = FontLibrary::Shared().AtlasVersion();
  cacheKey = std::move(key);
  cached = out;
  cacheValid = true;
  return out;
}

TextLayout Text::Layout(float width, float size) const { return LayoutFor(width, size, lastScale); }

float Text::DrawnSize() const {
  if (!bestFit) return fontSize;
  auto* rt = Owner().Get<RectTransform>();
  return rt ? FittedSize(rt->LocalRect().Size(), lastScale) : fontSize;
}

Rect Text::WordsScreenRect() const {
  const RectTransform& rt = GetRectTransform();
  const Rect box = rt.ScreenRect();
  const Vec2 local = rt.Size();
  // Also keeps the divisions by the local size below away from zero.
  if (text.empty() || local.x <= 0 || local.y <= 0) return {box.x, box.y, 0, 0};
  const float wrapWidth = horizontalOverflow == HorizontalOverflow::Wrap ? local.x : 0;
  const Vec2 words = LayoutFor(wrapWidth, DrawnSize(), lastScale).size * Vec2(box.width / local.x, box.height / local.y);
  // Screen y grows upwards: upper rows hang from the box's top.
  return {box.x + (box.width - words.x) * HorizontalFactor(alignment),
          box.y + (box.height - words.y) * VerticalFactor(alignment), words.x, words.y};
}

// Width 0 turns wrapping off, but newlines still split, so this is the widest line.
float Text::PreferredWidth() const { return LayoutFor(0, fontSize, lastScale).size.x; }

float Text::PreferredHeight() const {
  auto* rt = Owner().Get<RectTransform>();
  float width = horizontalOverflow == HorizontalOverflow::Wrap && rt ? rt->Size().x : 0;
  return LayoutFor(width, fontSize, lastScale).size.y;
}

float Text::FittedSize(Vec2 box, float scale) const {
  // The key borrows fields of CacheKey: width and size hold the box, color the two size limits,
  // and atlas the overflow mode.
  CacheKey key{text,  box.x,       box.y,
               scale, lineSpacing, Vec4{bestFitMinSize, bestFitMaxSize, 0, 0},
               face,  richText,    static_cast<uint64_t>(horizontalOverflow)};
  if (fitValid && key == fitKey) return fitSize;
  fitKey = key;
  fitValid = true;
  fitSize = SearchFit(box, scale);
  return fitSize;
}

float Text::SearchFit(Vec2 box, float scale) const {
  float wrapWidth = horizontalOverflow == HorizontalOverflow::Wrap ? box.x : 0;
  auto fits = [&](float s) {
    TextLayout l = LayoutFor(wrapWidth, s, scale);
    return l.size.y <= box.y + 0.01f && l.size.x <= box.x + 0.01f;
  };
  // From here lo is the best size so far and hi one that failed. The lower limit itself is not
  // tested, so it is the answer when nothing fits.
  float lo = std::max(1.0f, bestFitMinSize), hi = std::max(lo, bestFitMaxSize);
  if (fits(hi)) return hi;
  for (int i = 0; i < kBestFitSteps; ++i) {
    float mid = (lo + hi) * 0.5f;
    if (fits(mid))
      lo = mid;
    else
      hi = mid;
  }
  // Rounding down gives a whole size that does not exceed the one found: 31.9 becomes 31.
  return std::floor(lo);
}

void Text::Populate(UiDrawList& list, float scale) {
  if (scale <= 0) scale = 1;
  // Must come before DrawnSize, which fits the text at lastScale.
  lastScale = scale;
  RectTransform& rt = GetRectTransform();
  Rect r = rt.LocalRect();
  float size = DrawnSize();
  float wrapWidth = horizontalOverflow == HorizontalOverflow::Wrap ? r.width : 0;
  TextLayout layout = LayoutFor(wrapWidth, size, scale);
  // Middle rows split the slack: 40 of text in a box of 100 starts 30 below the top. Taller text
  // makes the slack negative and overhangs both ends.
  float top = r.y + r.height - (r.height - layout.size.y) * (1.0f - VerticalFactor(alignment));
  float hf = HorizontalFactor(alignment);

  FontLibrary& fonts = FontLibrary::Shared();
  list.SetTexture(&fonts.Atlas(), 0, fonts.AtlasShared());
  // Glyph corners land on whole screen pixels when the text is not rotated, which keeps it crisp.
  const Mat4& m = Owner().transform.LocalToWorld();
  float sx = m[0][0], sy = m[1][1];
  bool axisAligned = std::abs(m[0][1]) < 1e-4f && std::abs(m[1][0]) < 1e-4f && sx > 0 && sy > 0;
  auto snap = [&](Vec2 local) {
    if (!axisAligned) return local;
    // Rounds in world space and maps back: with scale 2 and offset 5, local 10.3 goes to 25.6,
    // then 26, and returns as 10.5.
    float X = std::round(local.x * sx + m[3][0]), Y = std::round(local.y * sy + m[3][1]);
    return Vec2{(X - m[3][0]) / sx, (Y - m[3][1]) / sy};
  };
  for (const PlacedGlyph& g : layout.glyphs) {
    const Glyph& glyph = fonts.GetGlyph(g.face, g.pixelSize, g.codepoint);
    if (glyph.size.x == 0) continue;
    float lineWidth = layout.lineWidths[g.line];
    // Each line is shifted by its own slack, so lines of different widths align separately.
    Vec2 origin{r.x + (r.width - lineWidth) * hf + g.pen.x, top + g.pen.y};
    // Glyphs of a line share a baseline, so a line is dropped whole once its baseline falls below
    // the box.
    if (verticalOverflow == VerticalOverflow::Truncate && origin.y < r.y - 0.01f) continue;
    Vec2 topLeft = snap(origin + Vec2{glyph.bearing.x, glyph.bearing.y} / scale);
    Vec2 sizeLocal = Vec2{static_cast<float>(glyph.size.x), static_cast<float>(glyph.size.y)} / scale;
    // y grows upwards and the rectangle starts at its lower edge, hence the height is taken off.
    Rect q{topLeft.x, topLeft.y - sizeLocal.y, sizeLocal.x, sizeLocal.y};
    // Set per glyph and after GetGlyph, so each rectangle goes with the atlas version current at
    // that moment.
    list.SetTexture(&fonts.Atlas(), fonts.AtlasVersion(), fonts.AtlasShared());
    list.AddRect(q, fonts.UvOf(glyph), g.color);
  }
}

}  // namespace bay
