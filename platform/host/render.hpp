#pragma once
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
};

// What the display shows now: the graphics page through palette and DAC (640 x 480), or the
// text page in 8 x 16 cells (640 x 400). The mouse pointer, when given, is drawn over it and
// never enters the screen's memory.
RgbImage renderScreen(const gfx::Screen& screen, std::optional<PointerPosition> pointer = std::nullopt);

}  // namespace cascata::host
