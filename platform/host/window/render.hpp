#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/screen.hpp"

namespace cascata::host {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

struct PointerPosition {
  int x = 0;
  int y = 0;
  bool operator==(const PointerPosition&) const = default;
};

// Everything that decides the picture a display shows, cheap to take and to compare: a frame
// that looks like the last one shown need not be rendered again.
struct ScreenLook {
  gfx::DisplayMode mode = gfx::DisplayMode::Text;
  std::vector<std::uint8_t> content;  // the graphics page's colour numbers, or the text cells
  std::array<std::uint8_t, 48> colours{};  // the 16 colour numbers as shown
  int cursorRow = 0, cursorColumn = 0;
  bool cursorVisible = false;
  std::optional<PointerPosition> pointer;
  bool operator==(const ScreenLook&) const = default;
};

ScreenLook lookOf(const gfx::Screen& screen, std::optional<PointerPosition> pointer);

// What the display shows now: the graphics page through palette and DAC (640 x 480), or the
// text page in 8 x 16 cells (640 x 400). The mouse pointer, when given, is drawn over it and
// never enters the screen's memory.
RgbImage renderScreen(const gfx::Screen& screen, std::optional<PointerPosition> pointer = std::nullopt);

}  // namespace cascata::host
