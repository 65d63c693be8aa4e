#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/flood_region.hpp"
#include "platform/graphics/screen.hpp"
#include "platform/graphics/text.hpp"
#include "platform/runtime/exit_chain.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::gfx {

// Result codes of opening the graphics screen.
enum class GraphResult : int {
  Ok = 0,
  NotInitialised = -1,
  NotDetected = -2,
  DriverFileNotFound = -3,
  InvalidDriver = -4,
  NoMemoryToLoad = -5,
  OutOfScanMemory = -6,
  OutOfFloodMemory = -7,
  FontFileNotFound = -8,
  NoMemoryForFont = -9,
  InvalidMode = -10,
  Error = -11,
  IoError = -12,
  InvalidFontFile = -13,
  InvalidFontNumber = -14,
};

std::string_view graphResultMessage(GraphResult code);

enum class LineStyle { Solid, Dotted, Centre, Dashed };

enum class FillPattern : int {
  Empty = 0,
  Solid = 1,
  Line = 2,
  LightSlash = 3,
  Slash = 4,
  BackSlash = 5,
  LightBackSlash = 6,
  Hatch = 7,
  CrossHatch = 8,
  Interleave = 9,
  WideDot = 10,
  CloseDot = 11,
};

enum class PutMode { Copy, Xor, Or, And, Not };

// One text the library drew, as the journal keeps it for tests.
struct JournalEntry {
  int x = 0, y = 0;
  int colour = 0;
  TextStyle style;
  std::string text;
};

// The graphics library: drawing state and primitives over the screen. Everything clips to the
// 640 x 480 screen; coordinates may lie anywhere.
class Graphics {
 public:
  Graphics(Screen& screen, rt::Runtime& runtime);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Enters 640 x 480 x 16 graphics mode with every setting at its default. However the run
  // then ends (a fatal error, a closed window, a stop signal), the text screen returns: the
  // first open of a run puts the close on its exit chain.
  GraphResult open();
  // Back to text mode; the picture stays in display memory until the next open clears it.
  void close();
  bool isOpen() const { return open_; }
  GraphResult lastResult() const { return lastResult_; }

  void setColour(int colour) { colour_ = colour & 15; }
  int colour() const { return colour_; }
  void setLineStyle(LineStyle style) { lineStyle_ = style; }
  void setFillStyle(FillPattern pattern, int colour);
  void setTextStyle(FontId font, TextDirection direction, int size);
  void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  const TextStyle& textStyle() const { return textStyle_; }
  void setPalette(int paletteRegister, int dacEntry);
  void setRgbPalette(int dacEntry, int red, int green, int blue);

  void putPixel(int x, int y, int colour) { screen_.setPixel(x, y, static_cast<std::uint8_t>(colour)); }
  int pixel(int x, int y) const { return screen_.pixel(x, y); }
  void line(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  int penX() const { return penX_; }
  int penY() const { return penY_; }
  // Outline in the current colour and line style, corners inclusive, corners in either order.
  void rectangle(int x1, int y1, int x2, int y2);
  // Filled with the fill pattern and colour, no outline, corners inclusive.
  void bar(int x1, int y1, int x2, int y2);
  // Fills the region around the seed that is bounded by the border colour (and the screen).
  void floodFill(int x, int y, int borderColour);
  // Clears the screen to colour 0 and puts the pen at (0, 0).
  void clear();

  // Bytes needed to hold a capture of the rectangle.
  static std::size_t imageSize(int x1, int y1, int x2, int y2);
  void captureImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const;
  void drawImage(int x, int y, std::span<const std::uint8_t> buffer, PutMode mode);

  void outTextAt(int x, int y, std::string_view text);
  // At the pen; a left-justified horizontal text moves the pen past it.
  void outText(std::string_view text);
  int textWidth(std::string_view text) const;
  int textHeight(std::string_view text) const;

  const std::vector<JournalEntry>& journal() const { return journal_; }
  void clearJournal() { journal_.clear(); }

  Screen& screen() { return screen_; }

 private:
  void resetState();
  // The run in the fill pattern and colour.
  void paintRun(const PixelSpan& run);
  void drawTextBox(int x, int y, std::string_view text);

  Screen& screen_;
  rt::Runtime& runtime_;
  rt::ExitChain::Token closeAtExit_ = 0;  // 0 while no close is on the exit chain
  bool open_ = false;
  GraphResult lastResult_ = GraphResult::NotInitialised;
  int colour_ = 15;
  LineStyle lineStyle_ = LineStyle::Solid;
  FillPattern fillPattern_ = FillPattern::Solid;
  int fillColour_ = 15;
  TextStyle textStyle_;
  int penX_ = 0, penY_ = 0;
  std::vector<JournalEntry> journal_;
  // Kept between fills, so that a screen of many filled panels allocates once.
  FloodRegion floodRegion_;
};

}  // namespace cascata::gfx
