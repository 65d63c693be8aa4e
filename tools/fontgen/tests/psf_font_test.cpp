/*
 * Tests the PSF parser and the file reader against fonts built in memory. psf1 and psf2 write a
 * header followed by patterned glyph data, so a test can tell from a byte's value whether it came
 * from the right offset. Their arguments are not checked for consistency, which lets the same
 * builders produce both valid and damaged fonts.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/fontgen/font_format_error.hpp"
#include "tools/fontgen/psf.hpp"

namespace cascata::fontgen {
namespace {

std::vector<std::uint8_t> psf1(std::uint8_t mode, std::uint8_t height, std::size_t glyphs) {
  std::vector<std::uint8_t> bytes = {0x36, 0x04, mode, height};
  // The pattern wraps at 256, and neighbouring bytes differ, so a glyph taken from the wrong row
  // shows up.
  for (std::size_t i = 0; i < glyphs * height; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  return bytes;
}

void putLe32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> psf2(std::uint32_t glyphs, std::uint32_t glyphBytes, std::uint32_t height,
                               std::uint32_t width, std::size_t dataBytes) {
  std::vector<std::uint8_t> bytes = {0x72, 0xB5, 0x4A, 0x86};
  // Seven fields of 4 bytes after the 4-byte magic make up the 32 header bytes that the second
  // field announces. The order must match the offsets parsePsf reads, with the glyph count at 16
  // and the width at 28.
  for (std::uint32_t field : {0u, 32u, 0u, glyphs, glyphBytes, height, width}) putLe32(bytes, field);
  for (std::size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

TEST(PsfFont, Version1GivesItsGlyphsRowByRow) {
  const auto bytes = psf1(0, 8, 256);
  const BitmapFont font = parsePsf(bytes);
  EXPECT_EQ(font.glyphCount, 256);
  EXPECT_EQ(font.widthDots, 8);
  EXPECT_EQ(font.heightRows, 8);
  const auto glyph = font.glyph(65);
  ASSERT_EQ(glyph.size(), 8u);
  // Glyph 65 begins after the 4 header bytes and 65 glyphs of 8 bytes, at offset 524.
  for (std::size_t row = 0; row < 8; ++row) EXPECT_EQ(glyph[row], bytes[4 + 65 * 8 + row]);
  EXPECT_EQ(parsePsf(psf1(1, 16, 512)).glyphCount, 512);
}

TEST(PsfFont, Version2HonoursItsHeaderAndWideRows) {
  // Ten dots need 2 bytes a row, and 16 rows make 32 bytes a glyph. Glyph 3 thus starts at data
  // byte 3 * 32 = 96, whose value is also 96.
  const BitmapFont font = parsePsf(psf2(4, 32, 16, 10, 4 * 32));
  EXPECT_EQ(font.glyphCount, 4);
  EXPECT_EQ(font.widthDots, 10);
  EXPECT_EQ(font.bytesPerRow, 2);
  EXPECT_EQ(font.glyph(3)[0], 96);
}

TEST(PsfFont, DamagedFontsAreRefused) {
  // The cases stop at different checks. A lone 0x36 fails the magic test, while three bytes pass
  // it and fail on header length. The 255 glyphs supply 2040 of the 2048 bytes needed. The huge
  // glyph count has a consistent glyph size, 2 rows of 1 byte, so only the count limit refuses it.
  // The last font is one byte short of 128.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},
      {0x36},
      {0x36, 0x04, 0x00},
      psf1(0, 8, 255),                          // glyphs cut short
      psf1(0, 0, 256),                          // no rows
      {'B', 'M', 0, 0, 0, 0},                   // some other file
      psf2(4, 30, 16, 10, 4 * 32),              // glyph size contradicts width and height
      psf2(0xFFFFFFFF, 2, 2, 8, 64),            // absurd glyph count
      psf2(4, 32, 16, 10, 4 * 32 - 1),
  };
  for (const auto& bytes : damaged) EXPECT_THROW(parsePsf(bytes), FontFormatError) << bytes.size();
}

TEST(PsfFont, FilesAreReadWhetherGzippedOrNot) {
  const auto folder = std::filesystem::temp_directory_path() / "cascata_psf_font_test";
  std::filesystem::create_directories(folder);
  const auto bytes = psf1(0, 8, 256);
  {
    gzFile gz = gzopen((folder / "font.psf.gz").string().c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closing writes out the remaining compressed data, so it has to happen before the file is
    // read back.
    gzclose(gz);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // plain copy before it is read.
    std::ofstream(folder / "font.psf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(readMaybeGzipped(folder / "font.psf.gz"), bytes);
  EXPECT_EQ(readMaybeGzipped(folder / "font.psf"), bytes);
  EXPECT_THROW(readMaybeGzipped(folder / "missing.psf.gz"), std::runtime_error);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cascata::fontgen
