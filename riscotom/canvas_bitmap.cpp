/*
 * Turns a drawing into the bytes of its bitmap and back, with one header built at compile time.
 * Both directions walk the same layout, so a drawing encoded here parses back to the same cells.
 * Reading a file fills a buffer of one bitmap, parses it, and touches the caller's canvas last.
 */
#include "riscotom/canvas_bitmap.hpp"

#include <algorithm>

#include "platform/runtime/file.hpp"

namespace cascata::riscotom {

namespace {

constexpr std::size_t kHeaderBytes = 62;
constexpr std::size_t kRowBytes = 12;
constexpr std::size_t kCellBytes = 11;  // the twelfth byte of a row pads it to a whole word

// Stores the value low byte first: 806 in 4 bytes becomes 26 03 00 00 in hexadecimal.
constexpr void putField(std::array<std::uint8_t, kHeaderBytes>& header, std::size_t offset, std::uint32_t value,
                        int bytes) {
  for (int i = 0; i < bytes; ++i) header[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::array<std::uint8_t, kHeaderBytes> makeHeader() {
  std::array<std::uint8_t, kHeaderBytes> header{};
  header[0] = 'B';
  header[1] = 'M';
  putField(header, 2, kBitmapBytes, 4);
  putField(header, 10, kHeaderBytes, 4);  // where the pixels start
  putField(header, 14, 40, 4);             // size of the information header
  putField(header, 18, kColumns, 4);
  putField(header, 22, kRows, 4);  // positive: bottom row first
  putField(header, 26, 1, 2);      // planes
  putField(header, 28, 1, 2);      // bits a pixel
  putField(header, 34, kRows * kRowBytes, 4);
  putField(header, 38, 3790, 4);  // pixels a metre, across and down, as the files have always had
  putField(header, 42, 3780, 4);
  putField(header, 58, 0x00FFFFFF, 4);  // palette: entry 0 black, entry 1 white
  return header;
}

constexpr std::array<std::uint8_t, kHeaderBytes> kHeader = makeHeader();

}  // namespace

BitmapBytes encodeCanvasBitmap(const Canvas& canvas) {
  BitmapBytes bytes{};
  std::ranges::copy(kHeader, bytes.begin());
  for (int row = 1; row <= kRows; ++row) {
    std::uint8_t* rowBytes = bytes.data() + kHeaderBytes + (row - 1) * kRowBytes;
    for (std::size_t b = 0; b < kCellBytes; ++b) {
      std::uint8_t byte = 0;
      // Each shift moves the earlier cells up, so the first of the eight ends in bit 7: one white
      // and seven black give 128.
      for (int m = 1; m <= 8; ++m) byte = static_cast<std::uint8_t>((byte << 1) | canvas.white(row, 8 * b + m));
      rowBytes[b] = byte;
    }
  }
  return bytes;
}

std::optional<Canvas> parseCanvasBitmap(std::span<const std::uint8_t> bytes) {
  // The length is tested first, which keeps the look at bytes 2 and 3 inside a short input.
  if (bytes.size() < kBitmapBytes || bytes[2] != kHeader[2] || bytes[3] != kHeader[3]) return std::nullopt;
  Canvas canvas;
  for (int row = 1; row <= kRows; ++row) {
    const std::uint8_t* rowBytes = bytes.data() + kHeaderBytes + (row - 1) * kRowBytes;
    // Byte 0, bit 7 is column 1 and byte 10, bit 0 is column 88; the padding byte is not read.
    for (std::size_t b = 0; b < kCellBytes; ++b)
      for (int bit = 7; bit >= 0; --bit) canvas.set(row, static_cast<int>(8 * b + 8 - bit), (rowBytes[b] >> bit) & 1);
  }
  return canvas;
}

BitmapLoad readCanvasBitmap(rt::Runtime& runtime, const std::string& fileName, Canvas& canvas) {
  rt::File file(runtime, fileName, 1);
  // Any failure to open counts as Missing, not just an absent file.
  if (file.tryOpenRead() != rt::IoResult::Ok) return BitmapLoad::Missing;
  BitmapBytes bytes{};
  std::size_t got = 0;
  // At most 806 bytes are asked for, so a longer file is judged by its beginning and a shorter one
  // fails on its length.
  const rt::IoResult read = file.tryReadSome(bytes.data(), bytes.size(), got);
  file.tryClose();
  std::optional<Canvas> picture;
  if (read == rt::IoResult::Ok) picture = parseCanvasBitmap(std::span(bytes).first(got));
  if (!picture) return BitmapLoad::WrongFormat;
  canvas = *picture;
  return BitmapLoad::Loaded;
}

}  // namespace cascata::riscotom
