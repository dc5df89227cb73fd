/*
 * Checks text from measuring through wrapping, markup and best fit down to single glyphs and UTF-8
 * decoding. Layout results are read directly or from a draw list, so no frame is stepped. Most
 * limits are ranges, which leaves room for the font's exact widths.
 */
#include "ui_fixture.h"

namespace bay::testing {
namespace {

using TextTest = UiWorld;

TEST_F(TextTest, MeasuresWrapsFitsAndReadsMarkup) {
  SceneObject& o = Element("Caption", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  Text& t = o.Add<Text>();
  t.fontSize = 30;
  t.text = "Bay";
  float shortWidth = t.PreferredWidth();
  t.text = "Bayline";
  float longWidth = t.PreferredWidth();
  EXPECT_GT(shortWidth, 30);
  EXPECT_GT(longWidth, shortWidth * 1.8f);
  EXPECT_LT(longWidth, shortWidth * 3.0f);

  t.text = "one two three four five six";
  // A width of 0 sets no limit, so the text stays on one line.
  TextLayout wide = t.Layout(0, 30);
  TextLayout narrow = t.Layout(150, 30);
  EXPECT_EQ(wide.lineWidths.size(), 1u);
  EXPECT_GE(narrow.lineWidths.size(), 3u);
  for (float w : narrow.lineWidths) EXPECT_LE(w, 150.01f);
  EXPECT_GT(narrow.size.y, wide.size.y * 2.5f);

  t.text = "Cost: <color=#ff0000>35</color> <b>$</b><size=50>!</size>";
  EXPECT_EQ(t.PlainText(), "Cost: 35 $!");
  TextLayout marked = t.Layout(0, 30);
  // Eleven plain characters less two spaces give nine glyphs: 0 to 4 are "Cost:", 5 and 6 the red
  // digits, 7 the bold sign and 8 the larger mark. The count is asserted because the lines below
  // index into it.
  ASSERT_EQ(marked.glyphs.size(), 9u);  // Spaces place no glyph.
  EXPECT_EQ(marked.glyphs[5].codepoint, U'3');
  EXPECT_EQ(marked.glyphs[6].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(marked.glyphs[0].color, Vec4(1, 1, 1, 1));
  EXPECT_EQ(marked.glyphs[7].face, FontFace::Bold);
  EXPECT_EQ(marked.glyphs[6].face, FontFace::Regular);
  EXPECT_GT(marked.glyphs[8].pixelSize, marked.glyphs[7].pixelSize);
  t.text = "a <unknown> tag";
  EXPECT_EQ(t.PlainText(), "a <unknown> tag");

  // Best fit shrinks a long caption until it fits its box.
  t.text = "A rather long caption that cannot fit at forty units";
  t.fontSize = 40;
  t.bestFit = true;
  t.bestFitMinSize = 8;
  t.bestFitMaxSize = 40;
  UiDrawList list;
  ui.UpdateLayout();
  ui.BuildDrawList(list);
  Rect box = o.Get<RectTransform>()->ScreenRect();
  // Without this, an empty list would pass the loop below.
  ASSERT_FALSE(list.Vertices().empty());
  for (const UiVertex& v : list.Vertices()) {
    EXPECT_GE(v.position.y, box.y - 1);
    EXPECT_LE(v.position.y, box.y + box.height + 1);
  }
}

TEST_F(TextTest, RendersCyrillicAndIconGlyphs) {
  FontLibrary& fonts = FontLibrary::Shared();
  for (char32_t c : {U'С', U'Ж', U'я', U'A'}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_TRUE(fonts.HasCharacter(FontFace::Regular, c));
    EXPECT_TRUE(fonts.HasCharacter(FontFace::Bold, c));
    const Glyph& g = fonts.GetGlyph(FontFace::Regular, 32, c);
    EXPECT_TRUE(g.present);
    EXPECT_GT(g.inkPixels, 40);
    EXPECT_GT(g.advance, 10);
  }
  EXPECT_FALSE(fonts.HasCharacter(FontFace::Regular, 0xe88a));
  const Glyph& home = fonts.GetGlyph(FontFace::Icons, 48, 0xe88a);
  EXPECT_TRUE(home.present);
  EXPECT_GT(home.inkPixels, 200);
  // UTF-8 text steps through whole characters.
  std::string warning = "Высота";
  EXPECT_EQ(Utf8Length(warning), 6u);
  EXPECT_EQ(Utf8Prefix(warning, 2), "Вы");
  // The stray byte counts as one character and "a" as the second. The literal is split because "a"
  // is a hex digit and would otherwise join the escape.
  EXPECT_EQ(DecodeUtf8("\xff"
                       "a")
                .size(),
            2u);
}

}  // namespace
}  // namespace bay::testing
