/*
 * Brings a picture within size bounds while keeping its proportions as far as whole pixels allow.
 * fitInto picks one factor for both sides, resamples, and centres the result in a larger frame if
 * a side is still too short. Resampling averages by covered area, one axis at a time, with the
 * weights for each axis worked out once beforehand.
 */
#include "platform/images/fit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cascata::img {

namespace {

// For each new pixel along one axis, the old pixels it covers and the share of each.
struct Tap {
  int source;
  float weight;
};
struct Footprints {
  // Pixel i owns the taps from first[i] up to first[i + 1]; the extra last entry lets the final
  // pixel follow the same rule.
  std::vector<int> first;  // index into taps of each new pixel's first tap, one past the end last
  std::vector<Tap> taps;
};

// From 5 pixels to 2, each new one spans 2.5 old ones: the first takes 0.4, 0.4 and 0.2 of pixels
// 0, 1 and 2. The shares of a pixel add up to about 1, which keeps brightness. Both lengths must
// be positive.
Footprints footprints(int from, int to) {
  Footprints f;
  f.first.reserve(static_cast<std::size_t>(to) + 1);
  const double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    f.first.push_back(static_cast<int>(f.taps.size()));
    const double begin = i * scale, end = (i + 1) * scale;
    // The s < from test stops a rounded-up end from reaching past the last old pixel.
    for (int s = static_cast<int>(begin); s < from && s < end; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      if (covered > 0) f.taps.push_back({s, static_cast<float>(covered / scale)});
    }
  }
  f.first.push_back(static_cast<int>(f.taps.size()));
  return f;
}

std::uint8_t toByte(float value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

int scaled(int length, double factor, int most) {
  // At least 1, so a very thin picture does not vanish: a height of 1 at factor 0.1 rounds to 0
  // and becomes 1.
  return std::clamp(static_cast<int>(std::lround(length * factor)), 1, most);
}

}  // namespace

bool fitsInside(const Image& image, const GridBounds& b) {
  return image.width >= b.minWidth && image.width <= b.maxWidth && image.height >= b.minHeight &&
         image.height <= b.maxHeight;
}

Image resample(const Image& image, int width, int height) {
  const Footprints across = footprints(image.width, width), down = footprints(image.height, height);
  // Columns first, into a picture of the new width and the old height kept in floats.
  std::vector<float> narrow(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height) * 3);
  for (int y = 0; y < image.height; ++y) {
    float* out = narrow.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x, out += 3) {
      for (int t = across.first[static_cast<std::size_t>(x)]; t < across.first[static_cast<std::size_t>(x) + 1]; ++t) {
        const Tap& tap = across.taps[static_cast<std::size_t>(t)];
        const std::uint8_t* in = image.pixel(tap.source, y);
        for (int c = 0; c < 3; ++c) out[c] += tap.weight * in[c];
      }
    }
  }
  Image result(width, height);
  std::vector<float> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0.0f);
    for (int t = down.first[static_cast<std::size_t>(y)]; t < down.first[static_cast<std::size_t>(y) + 1]; ++t) {
      const Tap& tap = down.taps[static_cast<std::size_t>(t)];
      // row.size() is three floats for each new column, exactly one row of narrow.
      const float* in = narrow.data() + static_cast<std::size_t>(tap.source) * row.size();
      for (std::size_t i = 0; i < row.size(); ++i) row[i] += tap.weight * in[i];
    }
    std::uint8_t* out = result.pixel(0, y);
    // Rounding waits until both passes are done, so the error of the first is not carried into the
    // second.
    for (std::size_t i = 0; i < row.size(); ++i) out[i] = toByte(row[i]);
  }
  return result;
}

Image fitInto(const Image& image, const GridBounds& b) {
  if (fitsInside(image, b)) return image;
  const double w = image.width, h = image.height;
  double factor = 0;
  if (image.width > b.maxWidth || image.height > b.maxHeight) {
    // The tighter side decides: 2000 x 1000 into at most 800 x 600 gives min(0.4, 0.6), so 800 x
    // 400.
    factor = std::min(b.maxWidth / w, b.maxHeight / h);
  } else {
    // Too small: grown until both sides reach their least, but never past a largest.
    factor = std::min({std::max(b.minWidth / w, b.minHeight / h), b.maxWidth / w, b.maxHeight / h});
  }
  const Image content = resample(image, scaled(image.width, factor, b.maxWidth), scaled(image.height, factor, b.maxHeight));
  // Only a least size can still be missed here, as scaled holds both sides to their largest.
  if (fitsInside(content, b)) return content;
  // With sides of 50 to 200, a 10 x 100 picture grows by 2, not 5, to 20 x 200; the frame is then
  // 50 x 200 with the content starting at column 15.
  Image framed(std::max(content.width, b.minWidth), std::max(content.height, b.minHeight));
  const int left = (framed.width - content.width) / 2, top = (framed.height - content.height) / 2;
  for (int y = 0; y < content.height; ++y)
    std::copy_n(content.pixel(0, y), static_cast<std::size_t>(content.width) * 3, framed.pixel(left, top + y));
  return framed;
}

}  // namespace cascata::img
