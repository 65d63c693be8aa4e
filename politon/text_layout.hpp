#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "politon/tone_matrix.hpp"

namespace cascata::gfx {
class Graphics;
}

namespace cascata::politon {

inline constexpr std::size_t kLineChars = 10;

// Line 1, line 2, line 3 as typed; line 1 is never empty when the sound is made.
using TextLines = std::array<std::string, 3>;

// Draws the three lines rising to the right (line 1 lowest, line 3 highest) in the small font
// at size 6 and gives R, the number of rows they take.
std::int32_t drawToneText(gfx::Graphics& graphics, const TextLines& lines);

// Rows 1..rows, columns 1..88 of the screen picture into the matrix; row 1 is the bottom
// line (screen y 92), column 1 the lowest tone (screen x 171).
void readToneMatrix(const gfx::Graphics& graphics, std::int32_t rows, ToneMatrix& matrix);

// The whole picture of the sound: the text, the "z" mark at the top of the band in its first
// rows (read back with the text, then erased from the screen) and the frame around it.
// Gives R; the matrix holds the rows that will sound.
std::int32_t layOutToneText(gfx::Graphics& graphics, const TextLines& lines, ToneMatrix& matrix);

}  // namespace cascata::politon
