#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/screen.hpp"

namespace cascata::gfx {

// One row's run of pixels, both ends inclusive.
struct PixelSpan {
  int y = 0, left = 0, right = 0;
};

// Finds the region a flood fill paints: the pixels joined to the seed through their four
// neighbours without crossing the border colour, as runs along the rows. The rows are looked at
// 64 pixels to a word, so that a fill of the whole screen costs a fraction of a millisecond.
class FloodRegion {
 public:
  // The region's runs (none when the seed is off the screen or on the border colour); each
  // pixel of the region lies in exactly one of them. Valid until the next find.
  const std::vector<PixelSpan>& find(const Screen& screen, int x, int y, std::uint8_t borderColour);

 private:
  static constexpr int kWordsPerRow = (Screen::kWidth + 63) / 64;
  using RowBits = std::array<std::uint64_t, kWordsPerRow>;

  // The row's pixels still open to the region: inside the border, not yet in a run.
  const RowBits& openPixels(int y);
  void takeRun(int y, int left, int right);
  void seedRunsOfRow(int y, int left, int right);

  const std::uint8_t* pixels_ = nullptr;
  std::uint8_t borderColour_ = 0;
  // Per row: whether open_ holds it yet for this find.
  std::vector<std::uint8_t> rowKnown_;
  std::vector<RowBits> open_;
  std::vector<PixelSpan> runs_;
  struct Seed {
    int x, y;
  };
  std::vector<Seed> pending_;
};

}  // namespace cascata::gfx
