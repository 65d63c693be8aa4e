#pragma once
#include <cstdint>
#include <string>

#include "politon/text_layout.hpp"
#include "politon/tone_matrix.hpp"

namespace cascata {
struct Pc;
}
namespace cascata::gfx {
class Graphics;
}

namespace cascata::politon {

// What the title demonstrates: the three lines the waterfall shows.
extern const TextLines kDemonstrationLines;

// Frame, title, credits, version, the demonstration lines (captured into the matrix and
// wiped as they are read), the waterfall and spectrum boxes, their labels and the menu.
void drawTitleScreen(gfx::Graphics& graphics, const std::string& credits, ToneMatrix& matrix);

// The captured text scrolls down the waterfall box, the spectrum box showing the row that
// enters, until a key comes; gives that key.
std::uint8_t animateTitleUntilKey(Pc& pc, const ToneMatrix& matrix);

}  // namespace cascata::politon
