/*
 * Checks how a 24-bit BMP becomes a grid of tone amplitudes and a grey preview on screen. The
 * first two tests pin the pure grey and amplitude arithmetic and the colours that setGreyPalette
 * puts in the card. The file tests write small BMPs, call checkPicture inside a runtime run, and
 * pass its result on to readPicture, which fills the grid and draws the preview. A picture that is
 * refused still gives exit status 0, while a read that fails ends the run with 100.
 */
#include <gtest/gtest.h>

#include "bmp_fixture.hpp"
#include "fotosom/amplitude_grid.hpp"
#include "fotosom/picture_file.hpp"
#include "fotosom/picture_screens.hpp"
#include "platform/pc.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::fotosom {
namespace {

using namespace testing;

// Arguments go blue, green, red. The expected values fit weights of 0.1, 0.6 and 0.3, so red 255
// gives 76.5 and the tie goes to the even 76. The amplitudes fit the grey squared over 255: 128 *
// 128 / 255 is 64.25, kept as 64.
TEST(GreyLevelTest, WeightsRoundTiesToEvenAndTheSquareLaw) {
  EXPECT_EQ(greyLevel(0, 0, 0), 0);
  EXPECT_EQ(greyLevel(255, 255, 255), 255);
  EXPECT_EQ(greyLevel(0, 0, 255), 76);  // 76.5
  EXPECT_EQ(greyLevel(0, 0, 5), 2);     // 1.5 -> 2
  EXPECT_EQ(greyLevel(5, 0, 0), 0);     // 0.5 -> 0
  EXPECT_EQ(greyLevel(15, 0, 0), 2);    // 1.5 -> 2
  EXPECT_EQ(greyLevel(25, 0, 0), 2);    // 2.5 -> 2
  EXPECT_EQ(greyLevel(0, 255, 0), 153);
  EXPECT_EQ(amplitudeOf(128), 64);
  EXPECT_EQ(amplitudeOf(1), 0);
  EXPECT_EQ(amplitudeOf(16), 1);
  EXPECT_EQ(amplitudeOf(255), 255);
}

// A colour number reaches its 6-bit DAC entry through a palette register, and the two numbers need
// not match, so each lookup goes through paletteRegister. Greys rise by 4 a colour, up to 52 for
// colour 13.
TEST(GreyPaletteTest, GreysThroughTheCardsRegistersAndAGreenColour15) {
  rt::Runtime runtime("fotosom", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  pc.graphics.open();
  setGreyPalette(pc.graphics);
  for (int colour = 1; colour <= 13; ++colour) {
    const gfx::Rgb8 shown = pc.screen.shownColour(static_cast<std::uint8_t>(colour));
    const int level6 = 4 * colour;
    EXPECT_EQ(shown.r, shown.g) << colour;
    EXPECT_EQ(shown.g, shown.b) << colour;
    EXPECT_EQ(pc.screen.dacEntry(pc.screen.paletteRegister(colour)).r, level6) << colour;
  }
  EXPECT_EQ(pc.screen.dacEntry(pc.screen.paletteRegister(0)).r, 0);
  const gfx::Rgb6 yellow = pc.screen.dacEntry(pc.screen.paletteRegister(14));
  EXPECT_EQ(yellow.r, 63);
  EXPECT_EQ(yellow.g, 63);
  EXPECT_EQ(yellow.b, 21);
  const gfx::Rgb6 green = pc.screen.dacEntry(pc.screen.paletteRegister(15));
  EXPECT_EQ(green.r, 0);
  EXPECT_EQ(green.g, 63);
  EXPECT_EQ(green.b, 0);
}

class PictureFileTest : public ::testing::Test {
 protected:
  PictureFileTest() { pc.graphics.open(); }

  // The check, and with it the run's exit status (0 unless a read ended it).
  int check(const std::string& name, CheckedPicture& result) {
    return runtime.run([&] { result = checkPicture(pc, name); });
  }

  // Order matters here: pc is built from runtime and must follow it, and folder, declared first,
  // is destroyed last.
  test_support::TempFolder folder;
  rt::Runtime runtime{"fotosom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
};

TEST_F(PictureFileTest, HeaderChecksInTheirOrder) {
  struct Case {
    int width, height;
    BmpOptions options;
    PictureCheck expected;
  };
  // Sizes from 80 x 20 to 160 x 160 pass. Pictures with two faults fix the order of the checks:
  // 161 x 10 is TooLarge before it is TooShort, and 79 x 19 is TooShort before it is TooNarrow. A
  // top-down BMP stores a negative height, hence TooShort.
  const Case cases[] = {
      {80, 20, {}, PictureCheck::Accepted},
      {160, 160, {}, PictureCheck::Accepted},
      {79, 20, {}, PictureCheck::TooNarrow},
      {80, 19, {}, PictureCheck::TooShort},
      {161, 10, {}, PictureCheck::TooLarge},
      {100, 161, {}, PictureCheck::TooLarge},
      {79, 19, {}, PictureCheck::TooShort},
      {100, 30, {.bitsPerPixel = 8}, PictureCheck::NotBmp24},
      {100, 30, {.badSignature = true}, PictureCheck::NotBmp24},
      {100, 30, {.topDown = true}, PictureCheck::TooShort},
      {100, 30, {.infoHeaderBytes = 124}, PictureCheck::Accepted},
  };
  for (const Case& c : cases) {
    writeBmp(
        "p.bmp", c.width, c.height, [](int, int) { return grey(9); }, c.options);
    CheckedPicture result;
    ASSERT_EQ(check("p.bmp", result), 0);
    EXPECT_EQ(result.check, c.expected) << c.width << " x " << c.height;
  }
  CheckedPicture result;
  ASSERT_EQ(check("none.bmp", result), 0);
  EXPECT_EQ(result.check, PictureCheck::Missing);
}

TEST_F(PictureFileTest, AFileShorterThanAHeaderEndsTheRunWithTheReadError) {
  writeFile("short.bmp", {'B', 'M', 0, 0});
  CheckedPicture result;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(check("short.bmp", result), 100);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("short.bmp"), std::string::npos);
}

TEST_F(PictureFileTest, RowsAreReadBottomFirstPastTheirFillerBytes) {
  // Rows are padded to a multiple of 4 bytes, so these widths need 0, 1, 2, 3 and 0 filler bytes;
  // 81 pixels take 243 bytes and one filler.
  for (int width : {80, 81, 82, 83, 84}) {
    // Every pixel a different grey, so a slip by one byte anywhere shows.
    auto pixel = [](int x, int y) {
      return Rgb{static_cast<std::uint8_t>(x * 3 + y), static_cast<std::uint8_t>(y * 7),
                 static_cast<std::uint8_t>(x + 40)};
    };
    writeBmp("rows.bmp", width, 21, pixel);
    AmplitudeGrid grid;
    int largest = -1;
    ASSERT_EQ(runtime.run([&] {
      CheckedPicture picture = checkPicture(pc, "rows.bmp");
      largest = readPicture(pc, "rows.bmp", picture, grid, 100, 400);
    }),
              0);
    ASSERT_EQ(grid.width, width);
    ASSERT_EQ(grid.height, 21);
    int expectedLargest = 0;
    for (int r = 1; r <= 21; ++r) {
      int rowSum = 0;
      for (int c = 1; c <= width; ++c) {
        const Rgb rgb = pixel(c - 1, 21 - r);  // row 1 is the bottom row
        const int g = greyLevel(rgb.blue, rgb.green, rgb.red);
        ASSERT_EQ(grid.at(c, r), amplitudeOf(g)) << "W " << width << " column " << c << " row " << r;
        // The preview grows upwards from y 399. Dividing by 19 maps greys 0 to 255 onto colours 0
        // to 13, which leaves 14 and 15 free for yellow and green.
        ASSERT_EQ(pc.graphics.pixel(100 + c, 400 - r), g / 19);
        rowSum += amplitudeOf(g);
      }
      expectedLargest = std::max(expectedLargest, rowSum);
    }
    EXPECT_EQ(largest, expectedLargest);
    // The rows just outside the picture must be silent, because the synthesis glides from row 0
    // into the first row and from the last into row H + 1.
    for (int c = 1; c <= width; ++c) {
      EXPECT_EQ(grid.at(c, 0), 0);
      EXPECT_EQ(grid.at(c, 22), 0);
    }
  }
}

TEST_F(PictureFileTest, PixelsStartWhereALargerHeaderSaysTheyDo) {
  // Pixel (5, 2) counts from 0 at the top left, so it lands in column 6, row 20 - 2 = 18. Pixels
  // start at 14 + 124 = 138; reading from 54 would shift it 84 bytes, or 28 columns.
  auto pixel = [](int x, int y) { return grey(x == 5 && y == 2 ? 255 : 0); };
  writeBmp("v5.bmp", 80, 20, pixel, {.infoHeaderBytes = 124});
  AmplitudeGrid grid;
  ASSERT_EQ(runtime.run([&] {
    CheckedPicture picture = checkPicture(pc, "v5.bmp");
    readPicture(pc, "v5.bmp", picture, grid, 100, 400);
  }),
            0);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(grid.at(c, r), c == 6 && r == 18 ? 255 : 0) << c << "," << r;
}

TEST(PixelDataStartTest, TheStatedOffsetOnlyWhenItIsSensible) {
  const std::uint64_t rows = bmpRowBytes(81) * 20;  // 244 * 20
  EXPECT_EQ(bmpRowBytes(81), 244u);
  EXPECT_EQ(pixelDataStart(138, 81, 20, 138 + rows), 138u);
  EXPECT_EQ(pixelDataStart(54, 81, 20, 54 + rows), 54u);
  EXPECT_EQ(pixelDataStart(20, 81, 20, 54 + rows), 54u);    // inside the header
  EXPECT_EQ(pixelDataStart(138, 81, 20, 137 + rows), 54u);  // rows would not fit
  // In 32 bits this offset plus the 4880 row bytes would wrap to 4879 and seem to fit the
  // 4934-byte file.
  EXPECT_EQ(pixelDataStart(0xFFFFFFFF, 81, 20, 54 + rows), 54u);
}

TEST_F(PictureFileTest, ATruncatedPictureEndsTheRunWithTheReadError) {
  writeBmp("cut.bmp", 80, 20, [](int, int) { return grey(200); }, {.cutBytes = 100});
  AmplitudeGrid grid;
  ::testing::internal::CaptureStderr();
  const int status = runtime.run([&] {
    CheckedPicture picture = checkPicture(pc, "cut.bmp");
    readPicture(pc, "cut.bmp", picture, grid, 100, 400);
  });
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 100);
  EXPECT_NE(report.find("cut.bmp"), std::string::npos) << report;
}

}  // namespace
}  // namespace cascata::fotosom
