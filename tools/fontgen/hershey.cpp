/*
 * Reads .jhf text by splitting it into lines, parsing the fixed number and count columns of each
 * record, and decoding its coordinate pairs into strokes. parseJhf joins continuation lines first,
 * so decodeRecord gets exactly two characters for each counted pair. The number of the record's
 * first line goes along with it for the error messages.
 */
#include "tools/fontgen/hershey.hpp"

#include <charconv>
#include <string>

#include "tools/fontgen/font_format_error.hpp"

namespace cascata::fontgen {
namespace {

constexpr char kOrigin = 'R';
constexpr std::size_t kNumberColumns = 5;
constexpr std::size_t kCountColumns = 3;

// Splits on line ends, dropping the carriage returns of DOS-style files.
std::vector<std::string_view> splitLines(std::string_view text) {
  // The pieces are views into the caller's text, which must outlive them. A final line end adds no
  // empty line after it.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// from_chars takes no leading blanks, so the padding goes first. The number must then fill the
// rest of the field: "  12" is 12, but "12 " is refused.
int parseField(std::string_view field, std::size_t lineNumber) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc{} || end != field.data() + field.size())
    throw FontFormatError("line " + std::to_string(lineNumber) + ": bad number field");
  return value;
}

// 'M' is 77 and 'R' is 82, so 'M' means -5. The accepted characters span -50 to 44.
int coordinate(char c, std::size_t lineNumber) {
  if (c < ' ' || c > '~') throw FontFormatError("line " + std::to_string(lineNumber) + ": bad coordinate");
  return c - kOrigin;
}

// Needs at least one pair, the cell edges; the count check in parseJhf guarantees it.
HersheyGlyph decodeRecord(int number, std::string_view pairs, std::size_t lineNumber) {
  HersheyGlyph glyph;
  glyph.number = number;
  glyph.left = coordinate(pairs[0], lineNumber);
  glyph.right = coordinate(pairs[1], lineNumber);
  std::vector<HersheyPoint> stroke;
  auto endStroke = [&] {
    // A lone point draws nothing and is dropped, which keeps the promise of two points or more per
    // stroke.
    if (stroke.size() >= 2) glyph.strokes.push_back(std::move(stroke));
    stroke.clear();
  };
  for (std::size_t i = 2; i + 1 < pairs.size(); i += 2) {
    // Tested before decoding, as a blank is also a valid coordinate and the pair would otherwise
    // become the point (-50, 0).
    if (pairs[i] == ' ' && pairs[i + 1] == kOrigin) {
      endStroke();
      continue;
    }
    stroke.push_back({coordinate(pairs[i], lineNumber), coordinate(pairs[i + 1], lineNumber)});
  }
  // The last stroke has no pen lift after it.
  endStroke();
  return glyph;
}

}  // namespace

std::vector<HersheyGlyph> parseJhf(std::string_view text) {
  const std::vector<std::string_view> lines = splitLines(text);
  std::vector<HersheyGlyph> glyphs;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Taken before continuation lines advance i, so errors name the line the record starts on.
    // Skipped blank lines still count.
    const std::size_t lineNumber = i + 1;
    if (lines[i].find_first_not_of(' ') == std::string_view::npos) continue;
    if (lines[i].size() < kNumberColumns + kCountColumns + 2)
      throw FontFormatError("line " + std::to_string(lineNumber) + ": record too short");
    const int number = parseField(lines[i].substr(0, kNumberColumns), lineNumber);
    const int pairCount = parseField(lines[i].substr(kNumberColumns, kCountColumns), lineNumber);
    if (pairCount < 1) throw FontFormatError("line " + std::to_string(lineNumber) + ": no cell edges");
    // The count includes the edge pair: a count of 9 wants 18 characters, 2 for the edges and 16
    // for points and pen lifts.
    const auto wanted = static_cast<std::size_t>(pairCount) * 2;
    std::string pairs(lines[i].substr(kNumberColumns + kCountColumns));
    while (pairs.size() < wanted && i + 1 < lines.size()) pairs += lines[++i];
    if (pairs.size() < wanted)
      throw FontFormatError("line " + std::to_string(lineNumber) + ": record cut short");
    // Blanks after the last counted pair are tolerated and cut off below; any other character
    // means that the count is wrong.
    if (pairs.find_first_not_of(' ', wanted) != std::string::npos)
      throw FontFormatError("line " + std::to_string(lineNumber) + ": record longer than its count");
    glyphs.push_back(decodeRecord(number, std::string_view(pairs).substr(0, wanted), lineNumber));
  }
  return glyphs;
}

}  // namespace cascata::fontgen
