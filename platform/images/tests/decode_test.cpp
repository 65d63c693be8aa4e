// The same pixels through every format and form the decoders read give the same picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/images/decode.hpp"
#include "platform/images/tests/picture_files.hpp"

namespace cascata::img {
namespace {

using namespace test;

// Seven pixels of 3 bytes make 21, and a BMP row is filled up to 24.
constexpr int kWidth = 7;  // odd, so that BMP rows carry filler bytes
constexpr int kHeight = 3;

// Turns a picture and a way to pack one colour into the function of x and y that bmpFile asks for
// its pixel values. The picture is captured by value, so the function stays usable after the
// caller's picture is gone.
std::function<std::uint32_t(int, int)> valuesOf(const RgbaPicture& p, std::uint32_t (*value)(const Rgba&)) {
  return [p, value](int x, int y) { return value(p.at(x, y)); };
}

// The bits must have room for the number of every colour in the picture. With 7 x 3 pixels there
// are at most 21 colours, so 8 bits always do, while 4 bits hold 16 and 1 bit holds 2: those forms
// need pictures with fewer colours.
Bytes paletteBmp(const RgbaPicture& p, unsigned bits) {
  const Indexed colours = indexed(p);
  return bmpFile(p.width, p.height, {.bitsPerPixel = bits, .palette = colours.palette},
                 [&](int x, int y) { return colours.indices[static_cast<std::size_t>(y * p.width + x)]; });
}

// One way of writing a file, with the picture it is tried on. A tolerance of 0 asks for every
// channel back exactly, so picture must make only colours that the form can hold: black and white
// for 1 bit, for instance. JPEG loses a little even at quality 100 and is allowed a difference of
// 3.
struct Encoding {
  const char* name;
  RgbaPicture (*picture)(int, int);
  std::function<Bytes(const RgbaPicture&)> encode;
  PictureFormat format;
  int tolerance = 0;  // the largest difference of a channel, for JPEG
};

// The table is built once, at the first call, and callers share it by reference. Its BMP entries
// that call bmpFile directly take the size from kWidth and kHeight, not from the picture, so they
// suit only pictures of exactly that size.
const std::vector<Encoding>& encodings() {
  static const std::vector<Encoding> all = {
      {"png rgb", manyColours, [](auto& p) { return pngFile(p, {.colourType = 2}); }, PictureFormat::Png},
      {"png rgba", translucent, [](auto& p) { return pngFile(p, {.colourType = 6}); }, PictureFormat::Png},
      {"png rgba 16-bit", translucent, [](auto& p) { return pngFile(p, {.colourType = 6, .bitDepth = 16}); },
       PictureFormat::Png},
      {"png palette with opacities", translucent, [](auto& p) { return pngFile(p, {.colourType = 3}); },
       PictureFormat::Png},
      {"png interlaced", manyColours, [](auto& p) { return pngFile(p, {.colourType = 2, .interlaced = true}); },
       PictureFormat::Png},
      {"png grey 1-bit", blackAndWhite, [](auto& p) { return pngFile(p, {.colourType = 0, .bitDepth = 1}); },
       PictureFormat::Png},
      {"bmp 24-bit", manyColours, [](auto& p) { return bmpFile(kWidth, kHeight, {}, valuesOf(p, bgrValue)); },
       PictureFormat::Bmp},
      {"bmp 24-bit top-down", manyColours,
       [](auto& p) { return bmpFile(kWidth, kHeight, {.topDown = true}, valuesOf(p, bgrValue)); }, PictureFormat::Bmp},
      {"bmp 24-bit, 124-byte header", manyColours,
       [](auto& p) { return bmpFile(kWidth, kHeight, {.infoBytes = 124}, valuesOf(p, bgrValue)); }, PictureFormat::Bmp},
      // fotosom's screens read from byte 54 when the stated offset is of no use, and so must we.
      {"bmp 24-bit, offset 0", manyColours,
       [](auto& p) {
         Bytes b = bmpFile(kWidth, kHeight, {}, valuesOf(p, bgrValue));
         // Byte 10 of a BMP holds the place where its pixels start. 0 would point at the file
         // header itself.
         putLong(b, 10, 0);
         return b;
       },
       PictureFormat::Bmp},
      {"bmp 24-bit, offset past the end", manyColours,
       [](auto& p) {
         Bytes b = bmpFile(kWidth, kHeight, {}, valuesOf(p, bgrValue));
         // Far beyond a file of 54 + 3 x 24 = 126 bytes, so following this offset would read
         // outside it.
         putLong(b, 10, 0xFFFFFF00);
         return b;
       },
       PictureFormat::Bmp},
      {"bmp 8-bit palette", manyColours, [](auto& p) { return paletteBmp(p, 8); }, PictureFormat::Bmp},
      {"bmp 4-bit palette", cornerColours, [](auto& p) { return paletteBmp(p, 4); }, PictureFormat::Bmp},
      {"bmp 1-bit palette", blackAndWhite, [](auto& p) { return paletteBmp(p, 1); }, PictureFormat::Bmp},
      // The alpha byte of a plain 32-bit picture: zero throughout means opaque.
      {"bmp 32-bit, alpha bytes all 0", manyColours,
       [](auto& p) { return bmpFile(kWidth, kHeight, {.bitsPerPixel = 32}, valuesOf(p, bgrValue)); },
       PictureFormat::Bmp},
      {"bmp 32-bit with alpha", translucent,
       [](auto& p) { return bmpFile(kWidth, kHeight, {.bitsPerPixel = 32}, valuesOf(p, bgraValue)); },
       PictureFormat::Bmp},
      {"bmp 32-bit bit fields, 124-byte header", translucent,
       [](auto& p) {
         // The masks put red in the lowest byte, the reverse of the usual blue-first order, so a
         // decoder that ignored them would swap red and blue. The fourth mask is what makes the
         // top byte count as opacity.
         return bmpFile(kWidth, kHeight,
                        {.bitsPerPixel = 32, .compression = 3, .infoBytes = 124,
                         .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                        [p](int x, int y) {
                          const Rgba& c = p.at(x, y);
                          // The opacity is made unsigned before its shift, since 128 or more moved
                          // up by 24 would run into the sign bit of an int.
                          return static_cast<std::uint32_t>(c.r | c.g << 8 | c.b << 16) |
                                 static_cast<std::uint32_t>(c.a) << 24;
                        });
       },
       PictureFormat::Bmp},
      {"bmp 16-bit 5-6-5 bit fields", cornerColours,
       [](auto& p) {
         return bmpFile(kWidth, kHeight, {.bitsPerPixel = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
                        [p](int x, int y) {
                          const Rgba& c = p.at(x, y);
                          // Red and blue keep 5 bits and green 6, so white packs to 0xFFFF. A
                          // channel of 255 is stored as 31 and must come back as 255, not as 31 x
                          // 8 = 248, because this entry allows no difference.
                          return static_cast<std::uint32_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3);
                        });
       },
       PictureFormat::Bmp},
      {"bmp 16-bit 5-5-5", cornerColours,
       [](auto& p) {
         return bmpFile(kWidth, kHeight, {.bitsPerPixel = 16}, [p](int x, int y) {
           const Rgba& c = p.at(x, y);
           // Green has 5 bits here too, which moves red down to bit 10 and leaves the top bit
           // clear: white is 0x7FFF. No masks are passed, so the decoder has to know this layout
           // by itself.
           return static_cast<std::uint32_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3);
         });
       },
       PictureFormat::Bmp},
      {"jpeg", smooth, [](auto& p) { return jpegFile(p, {.quality = 100}); }, PictureFormat::Jpeg, 3},
      {"jpeg progressive", smooth, [](auto& p) { return jpegFile(p, {.quality = 100, .progressive = true}); },
       PictureFormat::Jpeg, 3},
      {"jpeg cmyk", smooth, [](auto& p) { return jpegFile(p, {.quality = 100, .inks = true}); }, PictureFormat::Jpeg,
       3},
  };
  return all;
}

// The checks that later lines depend on are ASSERTs: without a picture there is nothing to
// dereference, and with another size the two pixel arrays could not be compared index by index. A
// failed ASSERT ends the whole test, so the encodings after it are not tried.
TEST(Decode, SamePixelsThroughEveryFormatGiveTheSamePicture) {
  for (const Encoding& e : encodings()) {
    SCOPED_TRACE(e.name);
    const RgbaPicture source = e.picture(kWidth, kHeight);
    const Decoded decoded = decodePicture(e.encode(source));
    ASSERT_TRUE(decoded.ok()) << decoded.refusal;
    EXPECT_EQ(decoded.format, e.format);
    // Decoded pictures have no opacity left, so the source is laid over black too before the
    // comparison.
    const Image expected = overBlack(source);
    const Image& got = *decoded.image;
    ASSERT_EQ(got.width, expected.width);
    ASSERT_EQ(got.height, expected.height);
    int worst = 0;
    // Keeps only the largest difference, so a wrong picture gives one failure and not up to 7 x 3
    // x 3 = 63 of them.
    for (std::size_t i = 0; i < got.rgb.size(); ++i) worst = std::max(worst, std::abs(got.rgb[i] - expected.rgb[i]));
    EXPECT_LE(worst, e.tolerance);
  }
}

// Corners of a picture of four flat quarters, as Exif's eight orientations show it.
TEST(Decode, JpegTurnsUprightAsItsExifOrientationSays) {
  // The order matters: each name is also the row of its colour in kColours.
  enum Colour { R, G, B, W };
  constexpr std::uint8_t kColours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  // The sides differ so that a quarter turn shows in the size, and the four colours differ so that
  // no two of the eight orientations look alike.
  RgbaPicture quarters{32, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      // The lower half adds 2 and the right half adds 1: the pixel (20, 10) gets 2 + 1 = 3, white.
      const auto* c = kColours[(y < 8 ? 0 : 2) + (x < 16 ? 0 : 1)];
      quarters.pixels.push_back({c[0], c[1], c[2], 255});
    }
  struct Case {
    int orientation;
    int width, height;
    Colour topLeft, topRight, bottomLeft, bottomRight;
  };
  // The corners are those of the upright result. With orientation 6 the stored bottom left moves
  // to the top left and the stored top left to the top right, hence B and R first, in a picture 16
  // wide and 32 high.
  const Case cases[] = {
      {0, 32, 16, R, G, B, W},  // no Exif block
      {1, 32, 16, R, G, B, W}, {2, 32, 16, G, R, W, B}, {3, 32, 16, W, B, G, R}, {4, 32, 16, B, W, R, G},
      {5, 16, 32, R, B, G, W}, {6, 16, 32, B, R, W, G}, {7, 16, 32, W, G, B, R}, {8, 16, 32, G, W, R, B},
      {9, 32, 16, R, G, B, W},  // no orientation Exif knows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const Decoded decoded = decodePicture(jpegFile(quarters, {.quality = 100, .orientation = c.orientation}));
    ASSERT_TRUE(decoded.ok()) << decoded.refusal;
    const Image& image = *decoded.image;
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // Allows each channel the same 3 levels of JPEG loss as the table of encodings does.
    auto near = [&](int x, int y, Colour colour) {
      for (int k = 0; k < 3; ++k)
        if (std::abs(image.pixel(x, y)[k] - kColours[colour][k]) > 3) return false;
      return true;
    };
    // Corners are the pixels farthest from the borders between the quarters, where JPEG smears
    // colours most, and the four together tell every turn and mirror apart.
    EXPECT_TRUE(near(0, 0, c.topLeft));
    EXPECT_TRUE(near(image.width - 1, 0, c.topRight));
    EXPECT_TRUE(near(0, image.height - 1, c.bottomLeft));
    EXPECT_TRUE(near(image.width - 1, image.height - 1, c.bottomRight));
  }
}

}  // namespace
}  // namespace cascata::img
