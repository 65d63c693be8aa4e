#include "platform/graphics/flood_region.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace cascata::gfx {

namespace {

bool isSet(const std::array<std::uint64_t, (Screen::kWidth + 63) / 64>& row, int x) {
  return (row[x / 64] >> (x % 64)) & 1;
}

// Bits first..last (inclusive) of word `word`, in the row's numbering.
std::uint64_t bitsWithin(int word, int first, int last) {
  const int low = std::max(first - word * 64, 0), high = std::min(last - word * 64, 63);
  if (low > high) return 0;
  const std::uint64_t upTo = high == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (high + 1)) - 1;
  return upTo & ~((std::uint64_t{1} << low) - 1);
}

// Eight pixels, the first at the lowest address, as eight bits, the first lowest: set where a
// pixel is not of the border colour. Colours are 0..15, so a byte's difference from the border
// colour reaches its top bit, with no carry into the next byte, when 127 is added to it only if
// it is not 0; a multiplication then gathers the eight top bits into the top byte.
std::uint64_t notBorderBits(std::uint64_t eightPixels, std::uint8_t borderColour) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  const std::uint64_t difference = eightPixels ^ (kEachByte * borderColour);
  const std::uint64_t topBits = (difference + kEachByte * 0x7F) & (kEachByte * 0x80);
  return ((topBits >> 7) * 0x0102040810204080) >> 56;
}

}  // namespace

const std::vector<PixelSpan>& FloodRegion::find(const Screen& screen, int x, int y, std::uint8_t borderColour) {
  runs_.clear();
  borderColour &= 0x0F;
  if (!Screen::contains(x, y) || screen.pixel(x, y) == borderColour) return runs_;
  pixels_ = screen.pixels().data();
  borderColour_ = borderColour;
  rowKnown_.assign(Screen::kHeight, 0);
  open_.resize(Screen::kHeight);
  pending_.assign(1, Seed{x, y});
  while (!pending_.empty()) {
    const Seed seed = pending_.back();
    pending_.pop_back();
    const RowBits& row = openPixels(seed.y);
    if (!isSet(row, seed.x)) continue;
    // The run through the seed: the open bits on either side of it, word by word.
    int word = seed.x / 64, bit = seed.x % 64;
    int ones = std::countr_one(row[word] >> bit);
    int right = seed.x + ones - 1;
    while (bit + ones == 64 && ++word < kWordsPerRow) {
      bit = 0;
      ones = std::countr_one(row[word]);
      right += ones;
    }
    word = seed.x / 64, bit = seed.x % 64;
    ones = std::countl_one(row[word] << (63 - bit));
    int left = seed.x - ones + 1;
    while (ones == bit + 1 && --word >= 0) {
      bit = 63;
      ones = std::countl_one(row[word]);
      left -= ones;
    }
    takeRun(seed.y, left, right);
    seedRunsOfRow(seed.y - 1, left, right);
    seedRunsOfRow(seed.y + 1, left, right);
  }
  return runs_;
}

const FloodRegion::RowBits& FloodRegion::openPixels(int y) {
  RowBits& row = open_[y];
  if (rowKnown_[y]) return row;
  const std::uint8_t* pixel = pixels_ + y * Screen::kWidth;
  static_assert(Screen::kWidth % 8 == 0);
  row.fill(0);
  for (int x = 0; x < Screen::kWidth; x += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, pixel + x, 8);
    row[x / 64] |= notBorderBits(eight, borderColour_) << (x % 64);
  }
  rowKnown_[y] = 1;
  return row;
}

void FloodRegion::takeRun(int y, int left, int right) {
  RowBits& row = open_[y];
  for (int word = left / 64; word <= right / 64; ++word) row[word] &= ~bitsWithin(word, left, right);
  runs_.push_back({y, left, right});
}

// One seed for each run of open pixels in the row between left and right: the run through a
// seed is then found whole when it is taken.
void FloodRegion::seedRunsOfRow(int y, int left, int right) {
  if (y < 0 || y >= Screen::kHeight) return;
  const RowBits& row = openPixels(y);
  std::uint64_t previous = 0;
  for (int word = left / 64; word <= right / 64; ++word) {
    const std::uint64_t open = row[word] & bitsWithin(word, left, right);
    std::uint64_t starts = open & ~((open << 1) | (previous >> 63));
    while (starts != 0) {
      pending_.push_back({word * 64 + std::countr_zero(starts), y});
      starts &= starts - 1;
    }
    previous = open;
  }
}

}  // namespace cascata::gfx
