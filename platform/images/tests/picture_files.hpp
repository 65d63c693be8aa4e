#pragma once
// Small picture files made in the test: PNG and JPEG written by libpng and libjpeg themselves,
// BMP bytes laid out field by field.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/images/image.hpp"

namespace cascata::img::test {

using Bytes = std::vector<std::uint8_t>;

struct Rgba {
  std::uint8_t r, g, b, a;
};

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // rows from the top
  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The eight colours whose channels are 0 or 255, which every bit depth holds exactly.
RgbaPicture cornerColours(int width, int height);
// Black and white, a pattern that is not the same on every row.
RgbaPicture blackAndWhite(int width, int height);
// Every pixel a colour of its own, channels over the whole range.
RgbaPicture manyColours(int width, int height);
// manyColours with opacities of 255, 0, 128 and 37 in turn.
RgbaPicture translucent(int width, int height);
// A soft gradient, which JPEG keeps within a few levels.
RgbaPicture smooth(int width, int height);

// What the decoders must give for a picture: each colour laid over black by its opacity.
Image overBlack(const RgbaPicture& picture);

// A picture's distinct colours, in the order they first appear, and each pixel's index.
struct Indexed {
  std::vector<Rgba> palette{};
  std::vector<unsigned> indices;
};
Indexed indexed(const RgbaPicture& picture);

struct PngSpec {
  int colourType = 2;  // PNG's colour type numbers: 0 grey, 2 RGB, 3 palette, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
};
Bytes pngFile(const RgbaPicture& picture, const PngSpec& spec);

struct JpegSpec {
  int quality = 95;
  bool progressive = false;
  bool inks = false;    // CMYK, stored inverted after the Adobe marker as Adobe's programs do
  int orientation = 0;  // an Exif block with this orientation, none for 0
};
Bytes jpegFile(const RgbaPicture& picture, const JpegSpec& spec);

struct BmpSpec {
  unsigned bitsPerPixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t infoBytes = 40;
  bool topDown = false;
  std::vector<std::uint32_t> masks{};  // red, green, blue (and alpha), written after the 40 bytes
  std::vector<Rgba> palette{};
};
// Each pixel's stored value comes from value(x, y): a palette index, or the bits of its colour.
Bytes bmpFile(int width, int height, const BmpSpec& spec, const std::function<std::uint32_t(int, int)>& value);
// The usual encodings of a picture's colours as BMP pixel values.
std::uint32_t bgrValue(const Rgba& c);   // 24 bits: blue, green, red
std::uint32_t bgraValue(const Rgba& c);  // 32 bits: blue, green, red, alpha

void putLong(Bytes& bytes, std::size_t at, std::uint32_t value);

}  // namespace cascata::img::test
