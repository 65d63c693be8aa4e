// The screens the programs were laid out for, held against the fonts' metrics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/screen.hpp"
#include "platform/graphics/tests/text_ink.hpp"

namespace cascata::gfx::testing {
namespace {

using H = HorizontalJustify;
using V = VerticalJustify;

// The cell is 10 columns by 17 rows, and the text is drawn one column right of its left edge and
// three rows above its top. The ink must therefore begin at least three rows below the top of the
// text box. An advance of at most 9 lets characters follow each other on the 9-pixel pitch.
TEST(SmallFontSize6, EveryCharacterFitsTheCursorCellAndThePitch) {
  const TextStyle style = styleOf(FontId::Small, 6);
  const int cellX = 130, cellY = 397;
  for (char c : printableAscii()) {
    const std::string text(1, c);
    SCOPED_TRACE(text);
    Ink ink;
    const int advance = drawText(style, cellX + 1, cellY - 3, text, [&](int x, int y) { ink.add(x, y); });
    EXPECT_TRUE(ink.inside(cellX, cellY, cellX + 9, cellY + 16));
    EXPECT_LE(advance, 9);
  }
}

// Where the text-to-tone generator draws its three lines: each character on its own, on a
// 9-pixel pitch, one row higher than the one before, left/bottom justified.
struct PlacedCharacter {
  // Counted from 0, and used as the index into the result of inkOfLines.
  int line = 0;
  int x = 0, y = 0;
  char c = ' ';
};

// Counts rows upwards from y = 103 and carries the count from line to line. The first character of
// the first line is at (171, 89), since rows goes from 13 to 14. Three lines of ten use rows 14 to
// 23, 34 to 43 and 54 to 63, with x starting again at 171 each time.
std::vector<PlacedCharacter> risingLines(const std::vector<std::string>& lines) {
  std::vector<PlacedCharacter> placed;
  int rows = 13;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    // An empty line takes up no rows, neither the gap of 10 nor the extra 4.
    if (lines[line].empty()) continue;
    if (line > 0) rows += 10;
    for (std::size_t i = 1; i <= lines[line].size(); ++i) {
      ++rows;
      placed.push_back({static_cast<int>(line), 162 + 9 * static_cast<int>(i), 103 - rows, lines[line][i - 1]});
    }
    // A line of one or two characters has climbed too little to clear the next one, so it gets
    // four more rows. After a single character at row 14, the next line starts at 14 + 4 + 10 + 1
    // = 29.
    if (line + 1 < lines.size() && lines[line].size() < 3) rows += 4;
  }
  return placed;
}

// Merges the characters of each line into one Ink, so that whole lines can be tested against each
// other. lineCount must be greater than every line index in placed, as the index is not checked;
// an empty line keeps an empty Ink.
std::vector<Ink> inkOfLines(const std::vector<PlacedCharacter>& placed, int lineCount) {
  const TextStyle style = styleOf(FontId::Small, 6, H::Left, V::Bottom);
  std::vector<Ink> lines(static_cast<std::size_t>(lineCount));
  for (const PlacedCharacter& p : placed) lines[p.line].add(inkOf(style, p.x, p.y, std::string(1, p.c)));
  return lines;
}

// The window has 88 columns, 171 to 258, and as many rows as the text climbs, 30 to 92. The tenth
// character starts at x = 252, which leaves its ink seven columns. The first has its baseline on
// row 88, which leaves four rows for a descender.
TEST(SmallFontSize6, EveryCharacterOfThreeFullRisingLinesLandsInTheReadBackWindow) {
  const int rows = 63;  // three lines of ten characters
  const TextStyle style = styleOf(FontId::Small, 6, H::Left, V::Bottom);
  for (char c : printableAscii()) {
    const std::string line(10, c);
    SCOPED_TRACE(line);
    const auto placed = risingLines({line, line, line});
    // Ties the constant to risingLines: if the spacing there changes, the test stops here rather
    // than checking a window of the wrong height.
    ASSERT_EQ(103 - placed.back().y, rows);
    for (const PlacedCharacter& p : placed)
      EXPECT_TRUE(inkOf(style, p.x, p.y, std::string(1, p.c)).inside(171, 93 - rows, 258, 92))
          << "character " << p.c << " of line " << p.line + 1 << " at " << p.x;
  }
}

TEST(SmallFontSize6, RisingLinesDoNotTouchEachOther) {
  // Tall and deep characters meet here: descenders of the lower line under the capitals and
  // brackets of the upper one, with the short first lines that bring the next line closer.
  const std::vector<std::vector<std::string>> cases = {
      {"gjpqy,;_gj", "|([{}])/Wb", "gypqjgypqj"},
      {"g", "H", "y"},
      {"qy", "Ab", "j"},
      {"jgy", "jgy", "jgy"},
      {"WWWWWWWWWW", "MMMMMMMMMM", "@@@@@@@@@@"},
  };
  // Characters in the same column are closest with lines of three: 3 + 10 = 13 rows apart, against
  // 15 and 16 after lines of one and two, which get the extra rows, and 20 after lines of ten.
  for (const auto& lines : cases) {
    SCOPED_TRACE(lines[0] + " / " + lines[1] + " / " + lines[2]);
    const auto ink = inkOfLines(risingLines(lines), 3);
    EXPECT_FALSE(ink[0].touches(ink[1]));
    EXPECT_FALSE(ink[1].touches(ink[2]));
  }
}

// Help texts and entries, a handful of pixels tall, with every stroke on the pixel grid.
TEST(SmallFontFitted, EveryGlyphLeavesABlankColumnBeforeTheNext) {
  for (int size : {4, 5, 6})
    for (char c : printableAscii()) {
      const TextStyle style = styleOf(FontId::Small, size);
      const Ink ink = inkOf(style, 0, 0, std::string(1, c));
      // The last column of the advance, width - 1, has to stay blank, so the ink may reach width -
      // 2 at most. The row limits of -100 and 100 are merely wide enough not to matter.
      EXPECT_TRUE(ink.inside(0, -100, textWidth(style, std::string(1, c)) - 2, 100)) << c << " at size " << size;
    }
  const Ink i = inkOf(styleOf(FontId::Small, 4), 280, 270, "I");
  const Ink m = inkOf(styleOf(FontId::Small, 4), 280 + textWidth(styleOf(FontId::Small, 4), "I"), 270, "M");
  EXPECT_FALSE(i.touches(m)) << "IMPORTANTE";
}

TEST(SmallFontFitted, SymmetricFiguresStaySymmetric) {
  // Rounded from wherever the pen stood, a 0 turned into a D and an 8 into a B.
  for (int size : {4, 5, 6})
    for (const char* figure : {"0", "8", "O", "H", "o"}) {
      const Ink ink = inkOf(styleOf(FontId::Small, size), 0, 0, figure);
      Ink mirrored;
      // Mirrors each pixel about the middle of the ink, which keeps the bounds: with ink from
      // column 0 to 4, column 1 changes places with column 3.
      for (const auto& [x, y] : ink.pixels) mirrored.add(ink.left + ink.right - x, y);
      EXPECT_EQ(mirrored.pixels, ink.pixels) << figure << " at size " << size;
    }
}

// Bottom justification at 92 puts the baseline on row 91. In the window, columns count from 1 at x
// = 171, so 255 is column 85, and rows count upwards from 1 at y = 92, so 87 is row 6. The lower
// limit on the height keeps the z from collapsing into a single row.
TEST(SmallFontSize3, TheMarkIsATinyZInTheLowestRowsOfTheTopColumns) {
  const Ink z = inkOf(styleOf(FontId::Small, 3, H::Left, V::Bottom), 255, 92, "z");
  ASSERT_FALSE(z.empty());
  EXPECT_LE(z.right - z.left + 1, 4);
  EXPECT_GE(z.bottom - z.top + 1, 2);
  EXPECT_LE(z.bottom - z.top + 1, 5);
  // Columns 85..88 and rows 1..6 of the read-back window.
  EXPECT_TRUE(z.inside(255, 87, 258, 92));
}

TEST(SmallFontSize4, HelpLinesFitTheirWidthAndDoNotTouch) {
  const TextStyle style = styleOf(FontId::Small, 4);
  const std::vector<std::string> page = {
      "Permite transformar uma imagem BMP 24 bits (colorida",
      "ou monocromatica) em sinal de audio, gerando um",
      "O arquivo .mmv tera o mesmo nome da imagem bmp, mas",
      "O waterfall do MMSSTV deve ser configurado em View :",
      "No lugar do arquivo .MMV, pode gerar um arquivo .WAV",
      "que podera ser usado por exemplo no MixW, via macro,",
      "Obs : O arquivo mmv sera gerado com taxa de 11025 a/s,",
      "IMPORTANTE : o waterfall de quem esta recebendo",
      " da janela. A transmissao se faz de baixo para cima.",
      " Permite desenhar na janela acima usando o mouse.",
      " com envoltoria coseno levantado.      (clik esq...)",
      "gjpqy|([{WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
  };
  std::vector<Ink> lines;
  for (std::size_t i = 0; i < page.size(); ++i) {
    SCOPED_TRACE(page[i]);
    lines.push_back(inkOf(style, 280, 40 + 15 * static_cast<int>(i), page[i]));
    // Lines of up to 52 characters get 330 columns, 280 to 609. The "Obs" line has 54 and is held
    // to a right edge of 607 instead.
    if (page[i].size() <= 52) {
      EXPECT_LE(textWidth(style, page[i]), 330);
      EXPECT_TRUE(lines.back().inside(280, 0, 280 + 329, Screen::kHeight));
    } else {
      EXPECT_TRUE(lines.back().inside(280, 0, 607, Screen::kHeight));  // the box the longer line lives in
    }
    if (i > 0) {
      // Lines are 15 rows apart, so the descenders of one must end clear of the capitals and
      // brackets of the next.
      EXPECT_FALSE(lines[i - 1].touches(lines[i]));
    }
  }
}

// Six copies shifted by up to two columns and one row thicken the strokes, and their union is what
// must fit. The window begins ten rows below the first drawing's y, so the top margin at size 10
// has to cover at least those ten rows. The rightmost copy starts at 347, leaving 164 columns for
// the longest signs, of eight characters.
TEST(SmallFontSize10, ACallSignDrawnSixTimesLiesInsideTheReadBackWindow) {
  const TextStyle style = styleOf(FontId::Small, 10);
  const std::pair<int, int> drawings[] = {{345, 285}, {346, 285}, {345, 286}, {346, 286}, {347, 285}, {347, 286}};
  for (const char* callSign : {"PY2ABC", "PU1XYZ/M", "LU9DPD", "W1AW", "9Y4ZZZ99", "PP5/W1AW", "WWWWWWWW", "MMMMMMMM"}) {
    SCOPED_TRACE(callSign);
    Ink ink;
    for (const auto& [x, y] : drawings) ink.add(inkOf(style, x, y, callSign));
    EXPECT_FALSE(ink.empty());
    EXPECT_TRUE(ink.inside(341, 295, 510, 324));
  }
}

TEST(TriplexSize1, ButtonLabelsFitTheirFace) {
  const TextStyle style = styleOf(FontId::Triplex, 1);
  for (const char* label : {"Sobre...", "Desenhar", "Selecionar", "Copiar", "Recortar", "Apagar tudo !", "Ajuda ",
                            "Gerar arquivos", "Carregar bitmap", "Copiar texto", "Apagar texto", "Sair !  <ESC>",
                            "73 de PX0AAA !"}) {
    SCOPED_TRACE(label);
    EXPECT_LE(textWidth(style, label), 130);
    EXPECT_LE(textHeight(style, label), 16);
    // Checks the ink as well as the box, because the descenders in labels such as "Copiar" hang
    // below the box and must still end on the face's last row, 53.
    EXPECT_TRUE(inkOf(style, 490, 38, label).inside(490, 38, 490 + 129, 38 + 15));
  }
}

TEST(BitmapFontSize2, ThirtyTwoCharactersSpan512Pixels) {
  const TextStyle style = styleOf(FontId::Bitmap8x8, 2);
  // Every character is 8 * 2 = 16 pixels wide, the blanks included, so 32 of them make 512. The
  // length is asserted first because the expected width rests on it.
  const std::string text = " R I S C O T O M   por   P X 0 A";
  ASSERT_EQ(text.size(), 32u);
  EXPECT_EQ(textWidth(style, text), 512);
  EXPECT_EQ(textHeight(style, text), 16);
  EXPECT_TRUE(inkOf(style, 50, 5, text).inside(50, 5, 50 + 511, 5 + 15));
}

TEST(SmallFontSize6, TheTitleDemonstrationLinesLandInTheirCaptureArea) {
  const TextStyle style = styleOf(FontId::Small, 6, H::Centre, V::Centre);
  const std::string lines[] = {" CQ CQ CQ", "de: PX0AAA", "- Gilmar -"};
  const int baseY[] = {386, 370, 354};
  for (int line = 0; line < 3; ++line)
    for (std::size_t i = 1; i <= lines[line].size(); ++i) {
      // The point is the middle of each character's box, not its corner. Characters advance 9
      // columns and rise one row, from (279, 385) for the first. The base rows are 16 apart, while
      // a line of ten climbs ten rows in all.
      const int x = 270 + 9 * static_cast<int>(i), y = baseY[line] - static_cast<int>(i);
      EXPECT_TRUE(inkOf(style, x, y, std::string(1, lines[line][i - 1])).inside(271, 343, 370, 392))
          << "character " << i << " of line " << line + 1;
    }
}

}  // namespace
}  // namespace cascata::gfx::testing
