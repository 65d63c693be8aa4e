// Fitting a picture to a program's grid: untouched when it fits, else scaled with its aspect
// kept, each new pixel the area-weighted mean of the old ones, and centred on black where the
// aspect itself does not fit.
#include <gtest/gtest.h>

#include "platform/images/fit.hpp"
#include "platform/images/one_bit.hpp"

namespace cascata::img {
namespace {

constexpr GridBounds kFotosom{80, 160, 20, 160};
constexpr GridBounds kRiscotom = GridBounds::exactly(88, 62);

Image filled(int width, int height, std::uint8_t value) {
  Image image(width, height);
  std::fill(image.rgb.begin(), image.rgb.end(), value);
  return image;
}

// The smallest rectangle that holds every pixel brighter than black.
struct Box {
  int left, top, width, height;
  bool operator==(const Box&) const = default;
};
Box litBox(const Image& image) {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixel(x, y)[0] != 0) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

TEST(Fit, ScalesToTheGridKeepingTheAspect) {
  struct Case {
    int width, height;
    GridBounds bounds;
    int fittedWidth, fittedHeight;
    Box content;  // where the picture lies; the rest is black
  };
  const Case cases[] = {
      {80, 20, kFotosom, 80, 20, {0, 0, 80, 20}},            // the smallest the screens take: as it is
      {160, 160, kFotosom, 160, 160, {0, 0, 160, 160}},      // the largest
      {1024, 768, kFotosom, 160, 120, {0, 0, 160, 120}},     // a photo
      {768, 1024, kFotosom, 120, 160, {0, 0, 120, 160}},     // the same photo upright
      {161, 20, kFotosom, 160, 20, {0, 0, 160, 20}},         // one column too many
      {40, 10, kFotosom, 80, 20, {0, 0, 80, 20}},            // an icon, grown
      {1000, 50, kFotosom, 160, 20, {0, 6, 160, 8}},         // a banner: centred on black rows
      {10, 100, kFotosom, 80, 160, {32, 0, 16, 160}},        // a tall strip: grown, then framed
      {88, 62, kRiscotom, 88, 62, {0, 0, 88, 62}},
      {176, 124, kRiscotom, 88, 62, {0, 0, 88, 62}},
      {44, 31, kRiscotom, 88, 62, {0, 0, 88, 62}},
      {100, 100, kRiscotom, 88, 62, {13, 0, 62, 62}},
      {1024, 768, kRiscotom, 88, 62, {2, 0, 83, 62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const Image fitted = fitInto(filled(c.width, c.height, 200), c.bounds);
    EXPECT_EQ(fitted.width, c.fittedWidth);
    EXPECT_EQ(fitted.height, c.fittedHeight);
    EXPECT_TRUE(fitsInside(fitted, c.bounds));
    EXPECT_EQ(litBox(fitted), c.content);
    // Every lit pixel keeps the picture's colour: averaging a flat picture changes nothing.
    for (std::uint8_t v : fitted.rgb) EXPECT_TRUE(v == 0 || v == 200) << int{v};
  }
}

TEST(Fit, APictureThatFitsComesBackByteForByte) {
  Image image(97, 33);
  for (std::size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = static_cast<std::uint8_t>(i * 7919 % 251);
  EXPECT_TRUE(fitsInside(image, kFotosom));
  EXPECT_EQ(fitInto(image, kFotosom).rgb, image.rgb);
  EXPECT_FALSE(fitsInside(image, kRiscotom));
}

TEST(Fit, EachNewPixelIsTheAreaWeightedMeanOfTheOldOnes) {
  // One row of three pixels into two: the first new pixel covers all of the first old one and
  // half of the second (weights 2/3 and 1/3), the second new pixel the rest.
  Image row(3, 1);
  const std::uint8_t values[] = {30, 90, 240};
  for (int x = 0; x < 3; ++x) std::fill_n(row.pixel(x, 0), 3, values[x]);
  const Image two = resample(row, 2, 1);
  EXPECT_EQ(two.pixel(0, 0)[0], 50);   // (2 x 30 + 90) / 3
  EXPECT_EQ(two.pixel(1, 0)[0], 190);  // (90 + 2 x 240) / 3

  // Blocks of 2 x 2 into single pixels, each channel on its own.
  Image blocks(4, 2);
  const std::uint8_t quad[2][4][3] = {{{0, 10, 255}, {100, 10, 255}, {8, 8, 8}, {8, 8, 8}},
                                      {{40, 50, 0}, {60, 50, 0}, {8, 8, 8}, {9, 9, 9}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) std::copy_n(quad[y][x], 3, blocks.pixel(x, y));
  const Image halves = resample(blocks, 2, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(halves.rgb.begin(), halves.rgb.end()),
            (std::vector<std::uint8_t>{50, 30, 128, 8, 8, 8}));  // 127.5 rounds up; 8.25 down

  // Grown by a whole factor, every old pixel becomes a block of its own colour.
  const Image grown = resample(row, 6, 2);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(grown.pixel(x, 1)[2], values[x / 2]);
}

TEST(OneBit, WhiteWhereTheGreyReachesTheThreshold) {
  Image image(4, 1);
  const std::uint8_t colours[4][3] = {{0, 0, 0}, {127, 127, 127}, {128, 128, 128}, {0, 0, 255}};  // blue: grey 26
  for (int x = 0; x < 4; ++x) std::copy_n(colours[x], 3, image.pixel(x, 0));
  const OneBitImage at128 = thresholded(image, 128), at26 = thresholded(image, 26);
  EXPECT_EQ(at128.white, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(at26.white, (std::vector<bool>{false, true, true, true}));
}

}  // namespace
}  // namespace cascata::img
