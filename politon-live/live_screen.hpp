#pragma once
#include <string>

#include "platform/graphics/graphics.hpp"

namespace cascata::live {

// The transceiver's one screen with its boxes, labels, help lines and frequency scale, before
// the first receive cycle; the port cell is drawn by the keying unit.
void drawLiveScreen(gfx::Graphics& graphics, const std::string& credits);

// Clears a box or cell with a fill bounded by the frame colour.
void clearInside(gfx::Graphics& graphics, int seedX, int seedY);

// The left status cell's "RX" (colour 2) or "TX" (13, then 4 and 13 while it blinks).
void showStatus(gfx::Graphics& graphics, const char* text, int colour);

// A text at its top left in the given font, size and colour.
void drawText(gfx::Graphics& graphics, gfx::FontId font, int size, int colour, int x, int y, const std::string& line);

// One line of the help box, in the rows left free by the help text: the place for what the
// operator must know now (no sound, a port that fails).
void showNotice(gfx::Graphics& graphics, int row, const std::string& text);

inline constexpr int kFrameColour = 8;

}  // namespace cascata::live
