#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace cascata::gfx {

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0..63 each, as a VGA DAC holds them
};

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
};

// One cell of the 80 x 25 text page: a code page 850 character and its colour attribute
// (low nibble foreground, high nibble background).
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
};

enum class DisplayMode { Text, Graphics };

// The display memory of a VGA card: a 640 x 480 page of 4-bit colour numbers, 16 palette
// registers that pick entries of a 256-entry DAC of 6-bit RGB, and a separate 80 x 25 text page.
class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;

  Screen();

  DisplayMode mode() const { return mode_; }
  void setMode(DisplayMode mode);

  static bool contains(int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; }
  // Off-screen reads give 0 and off-screen writes are dropped.
  std::uint8_t pixel(int x, int y) const { return contains(x, y) ? pixels_[y * kWidth + x] : 0; }
  void setPixel(int x, int y, std::uint8_t colour) {
    if (!contains(x, y)) return;
    std::uint8_t& stored = pixels_[y * kWidth + x];
    // A program that draws the same labels on every turn of its loop changes nothing to show.
    if (stored == (colour & 0x0F)) return;
    stored = colour & 0x0F;
    ++revision_;
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Writes colours (each 0..15) into row y from x = left on, dropping what lies off the screen.
  void setRun(int y, int left, std::span<const std::uint8_t> colours);
  void fillPixels(std::uint8_t colour);

  // Palette register (0..15) -> DAC entry (0..255).
  std::uint8_t paletteRegister(int index) const { return paletteRegisters_[index & 15]; }
  void setPaletteRegister(int index, std::uint8_t dacEntry);
  Rgb6 dacEntry(int index) const { return dac_[index & 255]; }
  void setDacEntry(int index, Rgb6 colour);
  void resetPalette();
  // The colour a colour number shows as now, through palette register and DAC.
  Rgb8 shownColour(std::uint8_t colourNumber) const;
  static Rgb8 textColour(std::uint8_t textColourNumber);

  TextCell& cell(int row, int column) { return text_[row * kTextColumns + column]; }
  const TextCell& cell(int row, int column) const { return text_[row * kTextColumns + column]; }
  void touchText() { ++revision_; }
  // Where the text-mode cursor blinks (0-based), or nowhere.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursor(int row, int column, bool visible) {
    cursorRow_ = row;
    cursorColumn_ = column;
    cursorVisible_ = visible;
    ++revision_;
  }

  // Grows with every change of what the screen shows, so a display presents only when there
  // is something new.
  std::uint64_t revision() const { return revision_; }

 private:
  DisplayMode mode_ = DisplayMode::Text;
  std::vector<std::uint8_t> pixels_;
  std::array<std::uint8_t, 16> paletteRegisters_{};
  std::array<Rgb6, 256> dac_{};
  std::vector<TextCell> text_;
  int cursorRow_ = 0, cursorColumn_ = 0;
  bool cursorVisible_ = true;
  std::uint64_t revision_ = 1;
};

}  // namespace cascata::gfx
