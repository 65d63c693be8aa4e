#pragma once
#include <string_view>
#include <vector>

namespace cascata::fontgen {

// Hershey coordinates: x to the right and y downwards, both relative to the glyph's centre.
struct HersheyPoint {
  int x = 0;
  int y = 0;
};

struct HersheyGlyph {
  int number = 0;  // the glyph's number in the Hershey repertoire
  int left = 0;    // left edge of the glyph's cell
  int right = 0;   // right edge of the glyph's cell
  std::vector<std::vector<HersheyPoint>> strokes;  // pen-down polylines, each two points or more
};

// Parses the text of a .jhf file: one record per glyph, in file order. A record is a 5-column
// glyph number, a 3-column count of coordinate pairs (the cell edges included) and the pairs,
// each coordinate a character offset from 'R'; " R" lifts the pen. Long records may continue on
// the next lines. Throws FontFormatError naming the line of a malformed record.
std::vector<HersheyGlyph> parseJhf(std::string_view text);

}  // namespace cascata::fontgen
