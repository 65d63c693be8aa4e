/*
 * Stores the picture as colour numbers and turns a number into RGB only when asked, through
 * palette register and then DAC entry, so a palette change recolours pixels already drawn. The
 * mutators here raise the revision that a display watches; setRun alone first checks whether
 * anything differs.
 */
#include "platform/graphics/screen.hpp"

#include <algorithm>
#include <cstring>

namespace cascata::gfx {

namespace {

// The 64 colours an EGA palette register can name: two bits per primary (rgbRGB).
Rgb6 egaColour(int index) {
  // The high bit weighs 42 and the low bit 21, giving levels 0, 21, 42 and 63. Index 20 has bits 4
  // and 2 set, so it yields red 42, green 21, blue 0.
  auto level = [index](int highBit, int lowBit) {
    return static_cast<std::uint8_t>(((index >> highBit) & 1) * 42 + ((index >> lowBit) & 1) * 21);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// Colour 6 points at entry 20, a brown, and colours 8 to 15 at entries 56 to 63, which have all
// three low-weight bits set.
constexpr std::array<std::uint8_t, 16> kDefaultRegisters = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

}  // namespace

Screen::Screen() : pixels_(kWidth * kHeight, 0), text_(kTextColumns * kTextRows) { resetPalette(); }

void Screen::setMode(DisplayMode mode) {
  mode_ = mode;
  ++revision_;
}

void Screen::fillPixels(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(colour & 0x0F));
  ++revision_;
}

void Screen::setRun(int y, int left, std::span<const std::uint8_t> colours) {
  if (y < 0 || y >= kHeight) return;
  if (left < 0) {
    // Drops the colours left of the screen; the minimum keeps subspan in range when the whole run
    // lies there, as with 3 colours at left = -5.
    colours = colours.subspan(std::min<std::size_t>(colours.size(), static_cast<std::size_t>(-left)));
    left = 0;
  }
  if (left >= kWidth) return;
  colours = colours.first(std::min<std::size_t>(colours.size(), static_cast<std::size_t>(kWidth - left)));
  std::uint8_t* row = pixels_.data() + y * kWidth + left;
  // Unchanged pixels leave the revision alone, as setPixel does.
  if (colours.empty() || std::memcmp(row, colours.data(), colours.size()) == 0) return;
  std::memcpy(row, colours.data(), colours.size());
  ++revision_;
}

void Screen::setPaletteRegister(int index, std::uint8_t dacEntry) {
  paletteRegisters_[index & 15] = dacEntry;
  ++revision_;
}

void Screen::setDacEntry(int index, Rgb6 colour) {
  dac_[index & 255] = {static_cast<std::uint8_t>(colour.r & 63), static_cast<std::uint8_t>(colour.g & 63),
                       static_cast<std::uint8_t>(colour.b & 63)};
  ++revision_;
}

void Screen::resetPalette() {
  paletteRegisters_ = kDefaultRegisters;
  // The first 64 DAC entries hold the EGA colours, so the default registers show the 16
  // standard colours; the rest start black.
  for (int i = 0; i < 256; ++i) dac_[i] = i < 64 ? egaColour(i) : Rgb6{};
  ++revision_;
}

Rgb8 Screen::shownColour(std::uint8_t colourNumber) const {
  Rgb6 c = dac_[paletteRegisters_[colourNumber & 15]];
  // Adding 31 before dividing by 63 rounds to nearest: 21 becomes 85, 42 becomes 170 and 63
  // becomes 255.
  auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
  return {widen(c.r), widen(c.g), widen(c.b)};
}

Rgb8 Screen::textColour(std::uint8_t textColourNumber) {
  // Reads the default registers, not the current ones, so text colours ignore palette changes.
  Rgb6 c = egaColour(kDefaultRegisters[textColourNumber & 15]);
  auto widen = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
  return {widen(c.r), widen(c.g), widen(c.b)};
}

}  // namespace cascata::gfx
