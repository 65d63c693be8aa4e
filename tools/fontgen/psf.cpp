/*
 * Turns the bytes of a PSF1 or PSF2 font into a BitmapFont, and loads such bytes from disk.
 * parsePsf picks the version by the magic number, reads the glyph count and dimensions from that
 * version's header, and hands them to takeGlyphs, which does the range and length checks for both
 * versions before copying the rows. readMaybeGzipped is independent of the parser, so its result
 * can be passed to parsePsf, and no state is kept between calls.
 */
#include "tools/fontgen/psf.hpp"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/fontgen/font_format_error.hpp"

namespace cascata::fontgen {
namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t kPsf1Has512Glyphs = 0x01;
constexpr std::size_t kPsf1HeaderBytes = 4;
constexpr std::size_t kPsf2HeaderBytes = 32;

std::uint32_t readLe32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// The size test must come first: std::equal reads as many bytes as the magic has, which would run
// past the end of a shorter input.
bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

BitmapFont takeGlyphs(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint64_t glyphCount,
                      std::uint64_t widthDots, std::uint64_t heightRows) {
  // These limits keep the later arithmetic small: at most 65536 * 64 * 8 = 33,554,432 bytes of
  // glyphs, so the product cannot wrap and the casts to int lose nothing.
  if (glyphCount == 0 || glyphCount > 65536 || widthDots == 0 || widthDots > 64 || heightRows == 0 ||
      heightRows > 64)
    throw FontFormatError("PSF font with an unusable glyph count or size");
  // Rows are padded to whole bytes, so 10 dots take (10 + 7) / 8 = 2 bytes.
  const std::uint64_t bytesPerRow = (widthDots + 7) / 8;
  const std::uint64_t glyphBytes = glyphCount * heightRows * bytesPerRow;
  // Testing the offset first keeps the unsigned subtraction from wrapping. Bytes left over after
  // the glyphs are ignored.
  if (offset > bytes.size() || bytes.size() - offset < glyphBytes)
    throw FontFormatError("PSF font shorter than its glyphs (" + std::to_string(bytes.size()) + " bytes)");
  BitmapFont font;
  font.widthDots = static_cast<int>(widthDots);
  font.heightRows = static_cast<int>(heightRows);
  font.bytesPerRow = static_cast<int>(bytesPerRow);
  font.glyphCount = static_cast<int>(glyphCount);
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  font.rows.assign(first, first + static_cast<std::ptrdiff_t>(glyphBytes));
  return font;
}

}  // namespace

BitmapFont parsePsf(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, kPsf1Magic)) {
    if (bytes.size() < kPsf1HeaderBytes) throw FontFormatError("PSF1 header cut short");
    const std::uint64_t glyphCount = (bytes[2] & kPsf1Has512Glyphs) ? 512 : 256;
    // PSF1 stores no width: glyphs are 8 dots wide, so the height byte is also the size of a glyph
    // in bytes.
    return takeGlyphs(bytes, kPsf1HeaderBytes, glyphCount, 8, bytes[3]);
  }
  if (startsWith(bytes, kPsf2Magic)) {
    if (bytes.size() < kPsf2HeaderBytes) throw FontFormatError("PSF2 header cut short");
    const std::uint32_t headerBytes = readLe32(bytes, 8);
    const std::uint32_t glyphCount = readLe32(bytes, 16);
    const std::uint32_t glyphBytes = readLe32(bytes, 20);
    const std::uint32_t heightRows = readLe32(bytes, 24);
    const std::uint32_t widthDots = readLe32(bytes, 28);
    // The 64-bit operands keep huge header values from wrapping into a false match, since these
    // fields have not been range-checked yet.
    if (static_cast<std::uint64_t>(heightRows) * ((widthDots + 7ull) / 8) != glyphBytes)
      throw FontFormatError("PSF2 glyph size does not match its width and height");
    return takeGlyphs(bytes, headerBytes, glyphCount, widthDots, heightRows);
  }
  throw FontFormatError("not a PSF font (unknown magic number)");
}

std::vector<std::uint8_t> readMaybeGzipped(const std::filesystem::path& path) {
  // The deleter closes the file on every exit, including the throw below. gzopen also reads files
  // without a gzip header, passing their bytes through unchanged.
  const std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.string().c_str(), "rb"), gzclose);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  std::vector<std::uint8_t> contents;
  std::uint8_t chunk[16384];
  for (;;) {
    const int got = gzread(file.get(), chunk, sizeof chunk);
    if (got < 0) throw std::runtime_error("cannot read " + path.string() + ": damaged gzip data");
    if (got == 0) break;
    contents.insert(contents.end(), chunk, chunk + got);
  }
  return contents;
}

}  // namespace cascata::fontgen
