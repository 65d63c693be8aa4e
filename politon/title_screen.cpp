/*
 * Draws the title page and runs its waterfall animation until a key comes. drawTitleScreen must
 * run first: it draws the demonstration lines, stores their pixels in the matrix and wipes them,
 * and animateTitleUntilKey then replays that matrix frame by frame. Polling for keys both ends the
 * animation and lets the time of the pauses pass.
 */
#include "politon/title_screen.hpp"

#include <string_view>

#include "platform/pc.hpp"

namespace cascata::politon {

const TextLines kDemonstrationLines = {" CQ CQ CQ", "de: PX0AAA", "- Gilmar -"};

namespace {
constexpr int kCaptureLeftX = 270;
constexpr int kCaptureTopY = 342;
constexpr int kCaptureColumns = 100;
constexpr int kCaptureRows = 50;
// The last column starts at x = 167 + 3 * 99 = 464 and its spectrum strip ends at 466; a hundredth
// would overwrite the box's edge at 467.
constexpr int kShownColumns = 99;
constexpr int kWaterfallTopY = 251;
constexpr int kWaterfallLeftX = 167;
constexpr int kSpectrumBaseY = 229;
constexpr int kFramePauseMs = 300;

void text(gfx::Graphics& graphics, int x, int y, int colour, gfx::FontId font, int size, std::string_view line) {
  graphics.setColour(colour);
  graphics.setTextStyle(font, gfx::TextDirection::Horizontal, size);
  graphics.outTextAt(x, y, line);
}

void box(gfx::Graphics& graphics, int x1, int y1, int x2, int y2, int colour) {
  graphics.setColour(colour);
  graphics.rectangle(x1, y1, x2, y2);
}

// Drawn character by character, rising to the right, then read into the matrix and wiped.
void captureDemonstration(gfx::Graphics& graphics, ToneMatrix& matrix) {
  const int baseY[] = {386, 370, 354};
  graphics.setColour(15);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  for (int line = 0; line < 3; ++line) {
    const std::string_view characters = kDemonstrationLines[line];
    for (std::size_t i = 1; i <= characters.size(); ++i) {
      const int offset = static_cast<int>(i);
      graphics.outTextAt(270 + 9 * offset, baseY[line] - offset, characters.substr(i - 1, 1));
    }
  }
  for (int x = 1; x <= kCaptureColumns; ++x)
    for (int y = kCaptureRows; y >= 1; --y) {
      // Row 1 is the top line here, the reverse of readToneMatrix, because the waterfall draws
      // downwards.
      matrix.at(x, y) = static_cast<std::uint8_t>(graphics.pixel(kCaptureLeftX + x, kCaptureTopY + y));
      graphics.putPixel(kCaptureLeftX + x, kCaptureTopY + y, 0);
    }
}

void drawSpectrumPeak(gfx::Graphics& graphics, int xx, int colour) {
  graphics.setColour(0);
  // The outline and its middle line together blank a strip three pixels wide. The peak then rises
  // 3 pixels per colour number: 15 reaches y = 229 - 45 = 184, the top of the strip, and 0 gives a
  // flat base line.
  graphics.rectangle(xx, 230, xx + 2, 184);
  graphics.line(xx + 1, 230, xx + 1, 184);
  graphics.setColour(12);
  graphics.line(xx - 1, kSpectrumBaseY, xx, kSpectrumBaseY - 3 * colour);
  graphics.line(xx + 1, kSpectrumBaseY - 3 * colour, xx + 2, kSpectrumBaseY);
}

// The pause between frames, cut short by a key.
bool keyDuringPause(Pc& pc) {
  rt::Clock& clock = pc.runtime.clock();
  const std::int64_t endUs = clock.nowUs() + kFramePauseMs * 1000;
  // There is no sleep here: the polls themselves let the time pass.
  while (clock.nowUs() < endUs)
    if (pc.console.keyPressed()) return true;
  return false;
}

// One frame; true when a key came. The keyboard is looked at after every line of blocks
// rather than every block: a poll that finds nothing lets a little time pass, and 4950 of
// them would slow the frame far below the pace the scroll was made for.
bool drawFrame(Pc& pc, const ToneMatrix& matrix, int frame) {
  gfx::Graphics& graphics = pc.graphics;
  for (int y = 1; y <= kCaptureRows; ++y) {
    // Each frame moves every row one slot down, and the modulo brings the row that leaves the
    // bottom back to the top. In frame 1, row 49 is in slot 0 and row 50 in slot 1; in frame 2,
    // row 48 enters above them. Dark cells are drawn too, which erases the frame before.
    const int yy = kWaterfallTopY + 3 * ((y + frame) % kCaptureRows);
    for (int x = 1; x <= kShownColumns; ++x) {
      const int xx = kWaterfallLeftX + 3 * x;
      const int colour = matrix.at(x, y);
      graphics.putPixel(xx, yy, colour);
      graphics.putPixel(xx + 1, yy, colour);
      graphics.putPixel(xx, yy + 1, colour);
      graphics.putPixel(xx + 1, yy + 1, colour);
      if (yy == kWaterfallTopY) drawSpectrumPeak(graphics, xx, colour);
    }
    if (pc.console.keyPressed()) return true;
  }
  return keyDuringPause(pc);
}
}  // namespace

void drawTitleScreen(gfx::Graphics& graphics, const std::string& credits, ToneMatrix& matrix) {
  using gfx::FontId;
  // Stays in force for all the text below, the captured lines included, so the coordinates given
  // are the centres of the strings.
  graphics.setTextJustify(gfx::HorizontalJustify::Centre, gfx::VerticalJustify::Centre);
  box(graphics, 3, 3, 626, 476, 9);
  text(graphics, 320, 43, 11, FontId::Bold, 4, "POLITON por PX0AAA");
  text(graphics, 312, 99, 10, FontId::Small, 7, credits);
  text(graphics, 320, 130, 13, FontId::Triplex, 1, "Ver. 0.04  Experimental (23/04/2001).");
  captureDemonstration(graphics, matrix);
  box(graphics, 167, 249, 467, 401, 7);
  box(graphics, 167, 232, 467, 170, 7);
  text(graphics, 110, 200, 14, FontId::Small, 6, "Espectro :");
  text(graphics, 110, 320, 14, FontId::Small, 6, "Waterfall :");
  text(graphics, 317, 240, 7, FontId::Small, 4, "1000Hz" + std::string(38, ' ') + "2400Hz");
  box(graphics, 30, 420, 600, 465, 14);
  text(graphics, 320, 430, 15, FontId::Small, 5, "Digite:     <esc> para sair    <1> para gerar SOM diretamente");
  text(graphics, 320, 450, 15, FontId::Small, 5,
       "<2> para gerar arquivo.WAV    <3> para gerar arquivo.MMV para o MMSSTV");
}

std::uint8_t animateTitleUntilKey(Pc& pc, const ToneMatrix& matrix) {
  // Frame 50 puts the rows where a frame 0 would, so starting again at 1 continues the scroll
  // without a jump.
  for (bool keyCame = false; !keyCame;)
    for (int frame = 1; frame <= kCaptureRows && !keyCame; ++frame) keyCame = drawFrame(pc, matrix, frame);
  return pc.console.readKey();
}

}  // namespace cascata::politon
