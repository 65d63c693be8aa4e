/*
 * Draws lines, filled areas, images and text into the shared Screen, using the current colour,
 * line, fill and text styles and the pen position kept here. Calling open resets that state and
 * switches the display to graphics, and close returns it to text, at the latest through the exit
 * chain. Bars and flood fills both come down to paintRun, which lays the fill pattern along one
 * row. Methods that can be refused leave their outcome in lastResult_ or simply draw nothing.
 */
#include "platform/graphics/graphics.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/patterns.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::gfx {

std::string_view graphResultMessage(GraphResult code) {
  switch (code) {
    case GraphResult::Ok: return "No error";
    case GraphResult::NotInitialised: return "Graphics not initialized";
    case GraphResult::NotDetected: return "Graphics hardware not detected";
    case GraphResult::DriverFileNotFound: return "Device driver file not found";
    case GraphResult::InvalidDriver: return "Invalid device driver file";
    case GraphResult::NoMemoryToLoad: return "Not enough memory to load driver";
    case GraphResult::OutOfScanMemory: return "Out of memory in scan fill";
    case GraphResult::OutOfFloodMemory: return "Out of memory in flood fill";
    case GraphResult::FontFileNotFound: return "Font file not found";
    case GraphResult::NoMemoryForFont: return "Not enough memory to load font";
    case GraphResult::InvalidMode: return "Invalid graphics mode for selected driver";
    case GraphResult::Error: return "Graphics error";
    case GraphResult::IoError: return "Graphics I/O error";
    case GraphResult::InvalidFontFile: return "Invalid font file";
    case GraphResult::InvalidFontNumber: return "Invalid font number";
  }
  // Reached only by a value outside the listed codes, such as a number cast to GraphResult.
  return "Unknown graphics error";
}

Graphics::Graphics(Screen& screen, rt::Runtime& runtime) : screen_(screen), runtime_(runtime) {}

Graphics::~Graphics() {
  // The exit chain's entry captures this object, so it must not outlive it; 0 means that none is
  // registered.
  if (closeAtExit_ != 0) runtime_.exitChain().remove(closeAtExit_);
}

void Graphics::resetState() {
  colour_ = 15;
  lineStyle_ = LineStyle::Solid;
  fillPattern_ = FillPattern::Solid;
  fillColour_ = 15;
  textStyle_ = TextStyle{};
  penX_ = penY_ = 0;
}

GraphResult Graphics::open() {
  std::string reason;
  // On failure only lastResult_ changes: the styles, the pen and the screen stay as they were.
  if (!runtime_.host().openDisplay(reason)) {
    // The program reports the library's message; the operator also gets the host's cause.
    rt::tellOperator(runtime_.programName() + ": " + reason);
    lastResult_ = GraphResult::NotDetected;
    return lastResult_;
  }
  resetState();
  screen_.resetPalette();
  screen_.fillPixels(0);
  // The mode changes last, when the palette is reset and the pixels are cleared, so that graphics
  // mode starts on a blank picture.
  screen_.setMode(DisplayMode::Graphics);
  open_ = true;
  // One entry serves repeated opens. It stays registered after close, which does nothing when
  // called again.
  if (closeAtExit_ == 0) {
    closeAtExit_ = runtime_.exitChain().add([this] {
      // Cleared first, as the entry is already running: the destructor then does not try to remove
      // it, and a later open can register a new one.
      closeAtExit_ = 0;
      close();
    });
  }
  lastResult_ = GraphResult::Ok;
  return lastResult_;
}

void Graphics::close() {
  if (!open_) return;
  open_ = false;
  screen_.resetPalette();
  screen_.setMode(DisplayMode::Text);
}

void Graphics::setFillStyle(FillPattern pattern, int colour) {
  fillPattern_ = pattern;
  // Only the low four bits count, so colour 17 becomes 1.
  fillColour_ = colour & 15;
}

void Graphics::setTextStyle(FontId font, TextDirection direction, int size) {
  // A font number the library does not have leaves the style as it was.
  if (!isKnownFont(static_cast<int>(font))) {
    lastResult_ = GraphResult::InvalidFontNumber;
    return;
  }
  textStyle_.font = font;
  textStyle_.direction = direction;
  // Sizes outside 1 to 10 are brought to the nearer end, so 0 gives 1. Justification is kept from
  // before.
  textStyle_.size = std::clamp(size, 1, 10);
}

void Graphics::setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  textStyle_.horizontal = horizontal;
  textStyle_.vertical = vertical;
}

void Graphics::setPalette(int paletteRegister, int dacEntry) {
  screen_.setPaletteRegister(paletteRegister, static_cast<std::uint8_t>(dacEntry));
}

void Graphics::setRgbPalette(int dacEntry, int red, int green, int blue) {
  screen_.setDacEntry(dacEntry, {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                 static_cast<std::uint8_t>(blue)});
}

void Graphics::line(int x1, int y1, int x2, int y2) {
  const unsigned pattern = linePatternBits(lineStyle_);
  const auto colour = static_cast<std::uint8_t>(colour_);
  // A solid row is one run: frames and grids are mostly made of them.
  if (y1 == y2 && pattern == 0xFFFF) {
    // Clipped to the screen's columns, since the buffer below holds one row. A line wholly to the
    // left, say from -9 to -2, gives left 0 and right -2 and draws nothing.
    const int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), Screen::kWidth - 1);
    if (left > right) return;
    std::array<std::uint8_t, Screen::kWidth> colours;
    colours.fill(colour & 0x0F);
    screen_.setRun(y1, left, {colours.data(), static_cast<std::size_t>(right - left + 1)});
    return;
  }
  // Bresenham, both end points drawn; the pattern runs from the first point.
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  // dy is kept negative, so that error can gather both distances in one sum. From (0,0) to (4,2),
  // dx = 4, dy = -2 and error starts at 2; the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (unsigned step = 0;; ++step) {
    // The pattern is read from its high bit and repeats every 16 steps; a step that draws nothing
    // still counts, and so does a diagonal one.
    if (pattern & (0x8000u >> (step & 15))) screen_.setPixel(x1, y1, colour);
    // Tested after drawing and before moving, so the end point is included and a line of no length
    // still gives one pixel.
    if (x1 == x2 && y1 == y2) break;
    // Held apart from error because the first branch changes error, while both tests need the
    // value from before the step.
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += sx;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void Graphics::moveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void Graphics::lineTo(int x, int y) {
  // The pen moves even where the line style leaves the end point blank, so joined lines meet at
  // the given points.
  line(penX_, penY_, x, y);
  moveTo(x, y);
}

void Graphics::rectangle(int x1, int y1, int x2, int y2) {
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // With the corners sorted, the sides run clockwise from the top left, each starting the line
  // pattern afresh; the picture is thus the same whichever opposite corners are given.
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

// The run must lie on the screen with left not beyond right; bar clips for this, and flood regions
// contain only screen pixels. The pattern is tied to screen coordinates, not to the run, so
// neighbouring runs join without a seam: a run starting at x = 10 begins with pattern bit 0x20.
// Pixels where the pattern is off are painted colour 0, not left alone.
void Graphics::paintRun(const PixelSpan& run) {
  const unsigned pattern = fillPatternRows(fillPattern_)[run.y & 7];
  // The pattern's eight pixels from the run's first one on, laid down eight at a time.
  std::array<std::uint8_t, 8> period{};
  for (int column = 0; column < 8; ++column)
    period[column] = (pattern & (0x80u >> ((run.left + column) & 7))) ? static_cast<std::uint8_t>(fillColour_) : 0;
  // Eight spare bytes take the overshoot of the last copy: a run of 13 pixels writes 16.
  std::array<std::uint8_t, Screen::kWidth + 8> colours;
  const auto count = static_cast<std::size_t>(run.right - run.left + 1);
  for (std::size_t i = 0; i < count; i += 8) std::memcpy(colours.data() + i, period.data(), 8);
  screen_.setRun(run.y, run.left, {colours.data(), count});
}

void Graphics::bar(int x1, int y1, int x2, int y2) {
  int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), Screen::kWidth - 1);
  int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), Screen::kHeight - 1);
  // An empty range must stop here, as paintRun would turn a negative width into a huge unsigned
  // count. An empty range of rows just skips the loop.
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) paintRun({y, left, right});
}

// The whole region is found before any of it is painted: a pattern that writes the border
// colour or leaves holes can then neither leak nor loop.
void Graphics::floodFill(int x, int y, int borderColour) {
  // The list belongs to floodRegion_ and lasts until its next find, which painting does not call.
  for (const PixelSpan& run : floodRegion_.find(screen_, x, y, static_cast<std::uint8_t>(borderColour))) paintRun(run);
}

void Graphics::clear() {
  // The colour, the styles and the palette stay as they are.
  screen_.fillPixels(0);
  moveTo(0, 0);
}

std::size_t Graphics::imageSize(int x1, int y1, int x2, int y2) {
  // Both corners are included: (10,10) to (19,14) is 10 by 5 pixels and needs 54 bytes with the
  // header.
  std::size_t width = static_cast<std::size_t>(std::abs(x2 - x1)) + 1;
  std::size_t height = static_cast<std::size_t>(std::abs(y2 - y1)) + 1;
  return 4 + width * height;
}

// An image is a 4-byte header (width and height, 16-bit little-endian) and one byte a pixel.
void Graphics::captureImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const {
  int left = std::min(x1, x2), top = std::min(y1, y2);
  int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  // A buffer that is too small is left untouched, header included.
  if (buffer.size() < imageSize(x1, y1, x2, y2)) return;
  buffer[0] = static_cast<std::uint8_t>(width & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(width >> 8);
  buffer[2] = static_cast<std::uint8_t>(height & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(height >> 8);
  // Row by row; what lies off the screen reads as colour 0.
  std::uint8_t* out = buffer.data() + 4;
  for (int row = 0; row < height; ++row, out += width) {
    std::fill(out, out + width, std::uint8_t{0});
    const int y = top + row;
    const int from = std::max(left, 0), to = std::min(left + width, Screen::kWidth);
    if (y < 0 || y >= Screen::kHeight || from >= to) continue;
    // With left = -3 and width 10, from is 0 and to is 7, so seven pixels land at out + 3 behind
    // three zeros.
    std::memcpy(out + (from - left), screen_.pixels().data() + y * Screen::kWidth + from, static_cast<std::size_t>(to - from));
  }
}

void Graphics::drawImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode) {
  if (buffer.size() < 4) return;
  int width = buffer[0] | (buffer[1] << 8);
  int height = buffer[2] | (buffer[3] << 8);
  // The header's size is checked against the data before any row is read; a longer buffer is
  // accepted.
  if (buffer.size() < 4 + static_cast<std::size_t>(width) * height) return;
  // Row by row, the part on the screen.
  const int from = std::max(x, 0), to = std::min(x + width, Screen::kWidth);
  if (from >= to) return;
  // One loop for each mode, so that the mode is not asked again at every pixel.
  auto combineRows = [&](auto combine) {
    std::array<std::uint8_t, Screen::kWidth> colours;
    for (int row = 0; row < height; ++row) {
      const int py = y + row;
      if (py < 0 || py >= Screen::kHeight) continue;
      // Skips the columns cut off at the left: with x = -3 each row starts at its fourth pixel.
      const std::uint8_t* source = buffer.data() + 4 + static_cast<std::size_t>(row) * width + (from - x);
      const std::uint8_t* here = screen_.pixels().data() + py * Screen::kWidth + from;
      // The mask keeps results within the 16 colours, which matters for Not: ~5 is 0xFA and
      // becomes 10.
      for (int i = 0; i < to - from; ++i) colours[i] = combine(source[i], here[i]) & 0x0F;
      screen_.setRun(py, from, {colours.data(), static_cast<std::size_t>(to - from)});
    }
  };
  using Byte = std::uint8_t;
  switch (mode) {
    case PutMode::Copy: return combineRows([](Byte source, Byte) { return source; });
    // Drawing the same image twice in the same place brings back what was there.
    case PutMode::Xor: return combineRows([](Byte source, Byte here) { return static_cast<Byte>(source ^ here); });
    case PutMode::Or: return combineRows([](Byte source, Byte here) { return static_cast<Byte>(source | here); });
    case PutMode::And: return combineRows([](Byte source, Byte here) { return static_cast<Byte>(source & here); });
    case PutMode::Not: return combineRows([](Byte source, Byte) { return static_cast<Byte>(~source); });
  }
}

void Graphics::drawTextBox(int x, int y, std::string_view text) {
  // The entry keeps its own copy of the text together with the colour and style in force now, so
  // later style changes do not alter it.
  journal_.push_back({x, y, colour_, textStyle_, std::string(text)});
  drawText(textStyle_, x, y, text, screen_, static_cast<std::uint8_t>(colour_));
}

void Graphics::outTextAt(int x, int y, std::string_view text) { drawTextBox(x, y, text); }

void Graphics::outText(std::string_view text) {
  drawTextBox(penX_, penY_, text);
  // Only horizontal, left-justified text moves the pen, so that the next call carries on where
  // this one ended; outTextAt never moves it.
  if (textStyle_.direction == TextDirection::Horizontal && textStyle_.horizontal == HorizontalJustify::Left)
    penX_ += textWidth(text);
}

// The gfx:: prefix is needed, because the member's own name hides the free function.
int Graphics::textWidth(std::string_view text) const { return gfx::textWidth(textStyle_, text); }

int Graphics::textHeight(std::string_view text) const { return gfx::textHeight(textStyle_, text); }

}  // namespace cascata::gfx
