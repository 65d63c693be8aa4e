#pragma once
#include <cstdint>
#include <span>

#include "fotosom/amplitude_grid.hpp"

namespace cascata::fotosom {

inline constexpr std::size_t kBmpHeaderBytes = 54;

// The fields of a BMP header the converter looks at.
struct BmpHeader {
  bool signatureIsBm = false;
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative for a picture stored top row first
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t pixelDataOffset = 0;
};

BmpHeader parseBmpHeader(std::span<const std::uint8_t, kBmpHeaderBytes> bytes);

enum class PictureCheck { Accepted, Missing, NotBmp24, TooLarge, TooShort, TooNarrow };

// The first test that fails decides: format, then the upper limits, then height, then width.
PictureCheck classifyPicture(const BmpHeader& header);

// Bytes of one stored row: three per pixel, padded to a multiple of 4.
std::size_t bmpRowBytes(int width);

// Where the pixels start. Editors that write a larger information header say so in the
// header; such a picture read from byte 54 would come out shifted and garbled. The stated
// offset is taken when it lies at 54 or beyond and all the rows fit after it.
std::uint64_t pixelDataStart(std::uint32_t statedOffset, int width, int height, std::uint64_t fileBytes);

// Fills row r of the grid from one stored row (blue, green, red per pixel) and hands each
// pixel's preview colour to plot(column, colour). Gives the row's sum of amplitudes.
template <typename Plot>
int decodePixelRow(std::span<const std::uint8_t> row, int width, int r, AmplitudeGrid& grid, const Plot& plot) {
  int rowSum = 0;
  for (int c = 1; c <= width; ++c) {
    const std::uint8_t* pixel = row.data() + 3 * (c - 1);
    const int grey = greyLevel(pixel[0], pixel[1], pixel[2]);
    plot(c, grey / 19);
    const int amplitude = amplitudeOf(grey);
    grid.set(c, r, amplitude);
    rowSum += amplitude;
  }
  return rowSum;
}

}  // namespace cascata::fotosom
