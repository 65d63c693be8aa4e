// Any bytes as a picture file: the header check, the choice of where the pixels start, and
// the decoding of every row the bytes hold, into a grid that must never be overrun.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fotosom/bmp_header.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cascata::fotosom;
  if (size < kBmpHeaderBytes) return 0;
  const std::span<const std::uint8_t> file(data, size);
  const BmpHeader header = parseBmpHeader(file.first<kBmpHeaderBytes>());
  if (classifyPicture(header) != PictureCheck::Accepted) return 0;
  const std::uint64_t start = pixelDataStart(header.pixelDataOffset, header.width, header.height, size);
  const std::size_t rowBytes = bmpRowBytes(header.width);
  AmplitudeGrid grid;
  grid.width = header.width;
  grid.height = header.height;
  int colourSum = 0;
  for (int r = 1; r <= header.height; ++r) {
    const std::uint64_t at = start + static_cast<std::uint64_t>(r - 1) * rowBytes;
    if (at + rowBytes > size) break;
    decodePixelRow(file.subspan(at, rowBytes), header.width, r, grid, [&](int, int colour) {
      if (colour < 0 || colour > 13) __builtin_trap();
      colourSum += colour;
    });
  }
  return colourSum < 0;
}
