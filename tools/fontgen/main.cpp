// Writes the C++ tables of the graphics library's fonts from Debian's font packages:
//   cascata_fontgen HERSHEY_DIR CONSOLEFONTS_DIR OUTPUT.cpp
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fontgen/font_format_error.hpp"
#include "tools/fontgen/glyph_design.hpp"
#include "tools/fontgen/glyph_hinting.hpp"
#include "tools/fontgen/hershey.hpp"
#include "tools/fontgen/psf.hpp"

namespace fs = std::filesystem;
using namespace cascata::fontgen;

namespace {

constexpr int kFirstCode = 32;  // a Hershey face file holds printable ASCII from the blank on
constexpr int kLastCode = 126;

// The stroked faces. Scales and bearings are chosen so that the small font at size 6 fits a
// 7-dot-wide, 10-row cell above its descenders and a 9-dot pitch, and triplex size 1 fits a
// 16-row button label. The bold face's strokes are doubled, as its thin Times strokes alone
// would look no heavier than triplex. The small font's help-text and entry sizes, a handful of
// pixels tall, are fitted to the pixel grid; larger sizes read well scaled.
struct StrokeDesign {
  const char* function;
  const char* file;
  double pixelsPerUnit;  // at size 1
  int topMarginUnits;
  GlyphRules rules;
  std::vector<int> hintedSizes;
};

const StrokeDesign kStrokeDesigns[] = {
    {"triplexFont", "rowmant.jhf", 0.42, 7, {2, 3, 30}, {}},
    {"smallFont", "rowmans.jhf", 0.07, 14, {1, 6, 14}, {4, 5, 6}},
    {"boldFont", "timesrb.jhf", 0.25, 7, {2, 3, 30, 1}, {}},
};

struct BitmapDesign {
  const char* function;
  const char* table;
  const char* file;
  int heightRows;
};

constexpr BitmapDesign kBitmapDesigns[] = {
    {"glyph8x8", "kGlyphs8x8", "cp850-8x8.psf.gz", 8},
    {"glyph8x16", "kGlyphs8x16", "cp850-8x16.psf.gz", 16},
};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string hex(unsigned byte) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "0x%02X", byte);
  return digits;
}

std::string shortest(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// Uses the known shape of 'H' to make sure the file has the Roman body the design assumes.
void checkRomanBody(const std::vector<HersheyGlyph>& glyphs, const std::string& file) {
  int top = 0, bottom = 0;
  for (const auto& stroke : glyphs.at('H' - kFirstCode).strokes)
    for (const HersheyPoint& p : stroke) {
      top = std::min(top, p.y - kHersheyBaselineY);
      bottom = std::max(bottom, p.y - kHersheyBaselineY);
    }
  if (top != -kCapHeightUnits || bottom != 0)
    throw FontFormatError(file + ": 'H' does not stand on the Roman baseline and cap line");
}

void writeBitmapTable(std::ostream& out, const BitmapDesign& design, const fs::path& folder) {
  const BitmapFont font = parsePsf(readMaybeGzipped(folder / design.file));
  if (font.widthDots != 8 || font.heightRows != design.heightRows || font.glyphCount < 256)
    throw FontFormatError(std::string(design.file) + ": not 256 glyphs of 8 x " +
                          std::to_string(design.heightRows) + " dots");
  out << "constexpr std::uint8_t " << design.table << "[256][" << design.heightRows << "] = {\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {";
    for (std::uint8_t row : font.glyph(code)) out << hex(row) << ",";
    out << "},\n";
  }
  out << "};\n\n";
}

// The points and cells of one table, named NAMEPoints and NAMEGlyphs.
template <typename Glyph>
void writeGlyphTable(std::ostream& out, const std::string& name, const std::vector<Glyph>& glyphs) {
  std::ostringstream points, cells;
  std::size_t pointCount = 0;
  for (const Glyph& glyph : glyphs) {
    cells << "    {" << glyph.advance << ", " << pointCount << ", " << glyph.points.size() << "},\n";
    for (const auto& p : glyph.points)
      points << "    {" << p.x << ", " << p.y << ", " << (p.drawsLine ? "true" : "false") << "},\n";
    pointCount += glyph.points.size();
  }
  out << "constexpr StrokePoint " << name << "Points[] = {\n" << points.str() << "};\n\n";
  out << "constexpr StrokeGlyph " << name << "Glyphs[] = {\n" << cells.str() << "};\n\n";
}

void writeStrokeTables(std::ostream& out, const StrokeDesign& design, const fs::path& folder) {
  const std::vector<HersheyGlyph> glyphs = parseJhf(readText(folder / design.file));
  if (glyphs.size() < kLastCode - kFirstCode + 1)
    throw FontFormatError(std::string(design.file) + ": fewer glyphs than printable ASCII");
  checkRomanBody(glyphs, design.file);
  std::vector<DesignedGlyph> designed;
  for (int code = kFirstCode; code <= kLastCode; ++code)
    designed.push_back(designGlyph(glyphs[code - kFirstCode], design.rules));
  const std::string name = design.function;
  writeGlyphTable(out, name, designed);
  if (design.hintedSizes.empty()) return;
  for (int size : design.hintedSizes) {
    std::vector<HintedGlyph> hinted;
    for (const DesignedGlyph& glyph : designed) hinted.push_back(hintGlyph(glyph, design.pixelsPerUnit * size));
    writeGlyphTable(out, name + std::to_string(size), hinted);
  }
  out << "constexpr HintedSize " << name << "Hinted[] = {\n";
  for (int size : design.hintedSizes) {
    const std::string table = name + std::to_string(size);
    out << "    {" << size << ", " << table << "Glyphs, " << table << "Points},\n";
  }
  out << "};\n\n";
}

void writeTables(std::ostream& out, const fs::path& hersheyFolder, const fs::path& consoleFolder) {
  out << "// Generated by cascata_fontgen from hershey-fonts-data and console-data. Do not edit.\n"
         "#include \"platform/graphics/fonts/bitmap_glyphs.hpp\"\n"
         "#include \"platform/graphics/fonts/stroke_font.hpp\"\n\n"
         "namespace cascata::fonts {\nnamespace {\n\n";
  for (const BitmapDesign& design : kBitmapDesigns) writeBitmapTable(out, design, consoleFolder);
  for (const StrokeDesign& design : kStrokeDesigns) writeStrokeTables(out, design, hersheyFolder);
  out << "}  // namespace\n\n";
  for (const BitmapDesign& design : kBitmapDesigns)
    out << "std::span<const std::uint8_t, " << design.heightRows << "> " << design.function
        << "(std::uint8_t code) { return std::span<const std::uint8_t, " << design.heightRows << ">("
        << design.table << "[code]); }\n";
  for (const StrokeDesign& design : kStrokeDesigns) {
    const std::string name = design.function;
    out << "\nconst StrokeFont& " << name << "() {\n"
        << "  static constexpr StrokeFont font{.pixelsPerUnit = " << shortest(design.pixelsPerUnit)
        << ", .topMarginUnits = " << design.topMarginUnits << ", .capHeightUnits = " << kCapHeightUnits
        << ", .descentUnits = " << kDescentUnits << ", .firstCode = " << kFirstCode << ", .glyphs = " << name
        << "Glyphs, .points = " << name << "Points"
        << ", .hintedSizes = " << (design.hintedSizes.empty() ? "{}" : name + "Hinted") << "};\n"
        << "  return font;\n}\n";
  }
  out << "\n}  // namespace cascata::fonts\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: cascata_fontgen HERSHEY_DIR CONSOLEFONTS_DIR OUTPUT.cpp\n";
    return 2;
  }
  try {
    std::ostringstream tables;
    writeTables(tables, argv[1], argv[2]);
    // Written whole or not at all, so an interrupted run never leaves half a table behind.
    const fs::path output = argv[3];
    const fs::path partial = output.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << tables.str();
      if (!out.flush()) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, output);
  } catch (const std::exception& error) {
    std::cerr << "cascata_fontgen: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
