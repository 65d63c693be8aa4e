#pragma once
#include <array>
#include <cstdint>

namespace cascata::fotosom {

inline constexpr int kMinWidth = 80;
inline constexpr int kMaxWidth = 160;
inline constexpr int kMinHeight = 20;
inline constexpr int kMaxHeight = 160;

// g = round((3R + 6G + B) / 10), ties to even: 0..255.
int greyLevel(int blue, int green, int red);
// a = floor(g^2 / 255): the square law keeps dark pixels much quieter than a linear one.
int amplitudeOf(int grey);

// Amplitudes A[c][r] of a W x H picture, columns 1..W, rows 0..H+1; row 1 is the bottom row
// of the picture. Rows 0 and H+1 stay silent, so the sound fades in and out.
struct AmplitudeGrid {
  int width = 0;
  int height = 0;

  std::uint8_t at(int column, int row) const { return cells[index(column, row)]; }
  void set(int column, int row, int amplitude) { cells[index(column, row)] = static_cast<std::uint8_t>(amplitude); }
  void clear() { cells.fill(0); }

  static constexpr int kRowStride = kMaxWidth + 1;
  std::array<std::uint8_t, kRowStride*(kMaxHeight + 2)> cells{};

 private:
  static int index(int column, int row) { return row * kRowStride + column; }
};

// L: the largest sum of one row's amplitudes, which sets the first pass's display scale.
int largestRowSum(const AmplitudeGrid& grid);

}  // namespace cascata::fotosom
