#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace cascata::fontgen {

// The glyphs of a PC Screen Font (version 1 or 2), rows packed as the file packs them.
struct BitmapFont {
  int widthDots = 0;
  int heightRows = 0;
  int bytesPerRow = 0;
  int glyphCount = 0;
  std::vector<std::uint8_t> rows;  // glyphCount * heightRows * bytesPerRow

  std::span<const std::uint8_t> glyph(int index) const {
    const auto glyphBytes = static_cast<std::size_t>(heightRows * bytesPerRow);
    return std::span(rows).subspan(static_cast<std::size_t>(index) * glyphBytes, glyphBytes);
  }
};

// Throws FontFormatError when the bytes are not a whole PSF font.
BitmapFont parsePsf(std::span<const std::uint8_t> bytes);

// The contents of a file, gunzipped when it is gzip-compressed. Throws std::runtime_error.
std::vector<std::uint8_t> readMaybeGzipped(const std::filesystem::path& path);

}  // namespace cascata::fontgen
