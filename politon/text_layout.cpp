/*
 * Turns up to three lines of text into a tone matrix by drawing them on the screen and reading the
 * pixels back. The row count from drawToneText decides how much readToneMatrix reads, so the text
 * and the mark must be on the screen before the reading, and the mark is erased only after it.
 */
#include "politon/text_layout.hpp"

#include <string_view>

#include "platform/graphics/graphics.hpp"
#include "politon/tone_tables.hpp"

namespace cascata::politon {

namespace {
constexpr int kCharacterPitch = 9;
constexpr int kTextLeftX = 162;
constexpr int kTextBaseY = 103;
constexpr int kFirstLineRows = 13;
constexpr int kLineGapRows = 10;
constexpr int kShortLineChars = 3;
constexpr int kShortLineExtraRows = 4;
constexpr int kGlyphSize = 6;
constexpr int kMarkX = 255;
constexpr int kMarkY = 92;
constexpr int kMarkSize = 3;
constexpr int kReadLeftX = 170;
constexpr int kReadBaseY = 93;

// Each character stands alone on the fixed pitch, one row higher than the one before it.
void drawRisingLine(gfx::Graphics& graphics, std::string_view line, std::int32_t& rows) {
  for (std::size_t i = 1; i <= line.size(); ++i) {
    ++rows;
    graphics.outTextAt(kTextLeftX + kCharacterPitch * static_cast<int>(i), kTextBaseY - rows,
                       line.substr(i - 1, 1));
  }
}

// Relies on the left and bottom justification set by drawToneText. Drawing again in colour 0
// clears exactly the pixels drawn before.
void drawMark(gfx::Graphics& graphics, int colour) {
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, kMarkSize);
  graphics.setColour(colour);
  graphics.outTextAt(kMarkX, kMarkY, "z");
}
}  // namespace

std::int32_t drawToneText(gfx::Graphics& graphics, const TextLines& lines) {
  graphics.setColour(15);
  graphics.setTextJustify(gfx::HorizontalJustify::Left, gfx::VerticalJustify::Bottom);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, kGlyphSize);
  // Never more than a line holds, so that R stays within the matrix.
  std::string_view line[3];
  for (int i = 0; i < 3; ++i) line[i] = std::string_view(lines[i]).substr(0, kLineChars);
  std::int32_t rows = 0;
  if (!line[0].empty()) {
    rows = kFirstLineRows;
    drawRisingLine(graphics, line[0], rows);
    // "AB" takes 13 + 2 + 4 = 19 rows, "ABC" only 16.
    if (line[0].size() < kShortLineChars) rows += kShortLineExtraRows;
  }
  if (!line[1].empty()) {
    rows += kLineGapRows;
    drawRisingLine(graphics, line[1], rows);
    if (line[1].size() < kShortLineChars) rows += kShortLineExtraRows;
  }
  if (!line[2].empty()) {
    rows += kLineGapRows;
    drawRisingLine(graphics, line[2], rows);
  }
  return rows;
}

void readToneMatrix(const gfx::Graphics& graphics, std::int32_t rows, ToneMatrix& matrix) {
  // Cells above the given rows keep their old values, so users of the matrix must stop at the same
  // count.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= kToneColumns; ++c)
      matrix.at(c, r) = static_cast<std::uint8_t>(graphics.pixel(kReadLeftX + c, kReadBaseY - r));
}

std::int32_t layOutToneText(gfx::Graphics& graphics, const TextLines& lines, ToneMatrix& matrix) {
  const std::int32_t rows = drawToneText(graphics, lines);
  drawMark(graphics, 15);
  readToneMatrix(graphics, rows, matrix);
  drawMark(graphics, 0);
  graphics.setColour(7);
  graphics.rectangle(160, 20, 270, 100);
  return rows;
}

}  // namespace cascata::politon
