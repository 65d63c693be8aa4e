/*
 * Checks the picture format from both sides: the bytes encodeCanvasBitmap writes, and what
 * parseCanvasBitmap and readCanvasBitmap take or refuse. The tests start from one sample drawing,
 * change its bytes, and compare canvases whole, since a refused file must leave the caller's
 * canvas as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/runtime/runtime.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

// Each row sets a column of its own, 5 on from the row before and wrapping at 88 (row 1 gives
// column 6, row 18 gives column 3), so swapped rows show up. The two corners fix the first and
// last bit of the picture.
Canvas sampleDrawing() {
  Canvas canvas;
  for (int row = 1; row <= kRows; ++row) canvas.set(row, (row * 5) % kColumns + 1, true);
  for (int column = 1; column <= kColumns; ++column) canvas.set(31, column, true);
  canvas.set(1, 1, true);
  canvas.set(62, 88, true);
  return canvas;
}

std::string asText(const BitmapBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct BitmapTest : test_support::InTempFolder {
  BitmapLoad load(const std::string& name, Canvas& canvas) { return readCanvasBitmap(runtime, name, canvas); }
  rt::Runtime runtime{"riscotom", std::make_unique<rt::VirtualClock>()};
};

TEST_F(BitmapTest, AWrittenPictureHasTheFixedHeaderAndLoadsBackToTheSameCanvas) {
  const Canvas drawing = sampleDrawing();
  const BitmapBytes bytes = encodeCanvasBitmap(drawing);
  const std::uint8_t header[62] = {'B', 'M', 0x26, 0x03, 0, 0, 0, 0, 0x3E, 0, 0, 0, 0x28, 0, 0, 0, 0x58, 0, 0, 0,
                                   0x3E, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0xE8, 0x02, 0, 0, 0xCE, 0x0E, 0, 0,
                                   0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  // The table above leaves out the four reserved bytes at 6..9.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 6, header));
  // Offset 10 in the file pairs with index 8 of the table, so bytes 6 to 9 are not compared.
  EXPECT_TRUE(std::equal(bytes.begin() + 10, bytes.begin() + 62, header + 8));
  EXPECT_EQ(bytes[62], 0x84) << "row 1: column 1 in the top bit of the first byte, column 6 below it";
  EXPECT_EQ(bytes[62 + 11], 0) << "padding";
  // A row takes 12 bytes, 11 of cells and one of padding; row 62 starts at 62 + 12 * 61 = 794, so
  // its cells end at 804 and 805 is padding.
  EXPECT_EQ(bytes[805], 0);
  EXPECT_EQ(bytes[804], 0x01) << "row 62, column 88 in the low bit of the eleventh byte";

  writeFile("pic.bmp", asText(bytes));
  Canvas loaded;
  // The sample leaves this cell unset, so a load that only added cells would fail the comparison.
  loaded.set(5, 5, true);
  ASSERT_EQ(load("pic.bmp", loaded), BitmapLoad::Loaded);
  EXPECT_EQ(loaded, drawing) << "loading replaces the canvas whole";
}

TEST_F(BitmapTest, OnlyTheSizeFieldIsCheckedAndBitsAreTakenAsTheyStand) {
  BitmapBytes bytes = encodeCanvasBitmap(sampleDrawing());
  BitmapBytes odd = bytes;
  odd[0] = 'X';
  odd[22] = 5;                                        // another height
  odd[28] = 8;                                        // another depth
  odd[54] = odd[55] = odd[56] = 0xFF;                 // white at index 0: the picture loads inverted
  odd[58] = odd[59] = odd[60] = 0;
  for (std::size_t row = 0; row < 62; ++row) odd[62 + 12 * row + 11] = 0xA5;  // padding of any value
  // The swapped colour table does not turn the cells over: a set bit is a set cell whatever the
  // table says.
  EXPECT_EQ(parseCanvasBitmap(odd), sampleDrawing());
}

TEST_F(BitmapTest, FilesThatAreNotWholePicturesAreRefusedAndTheCanvasStays) {
  const std::string whole = asText(encodeCanvasBitmap(sampleDrawing()));
  std::string fourBitSize = whole;
  fourBitSize[2] = 0x76;  // 0x0376: a 4-bit picture of other dimensions
  // 805 bytes is one short of a whole picture, 62 + 62 * 12 = 806.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},       {"three bytes", whole.substr(0, 3)}, {"header only", whole.substr(0, 62)},
      {"805 bytes", whole.substr(0, 805)}, {"other size", fourBitSize}};
  Canvas drawing;
  drawing.set(10, 10, true);
  for (const auto& [what, content] : cases) {
    writeFile("bad.bmp", content);
    Canvas canvas = drawing;
    EXPECT_EQ(load("bad.bmp", canvas), BitmapLoad::WrongFormat) << what;
    EXPECT_EQ(canvas, drawing) << what;
  }
  Canvas canvas = drawing;
  EXPECT_EQ(load("none.bmp", canvas), BitmapLoad::Missing);
  std::filesystem::create_directory("folder.bmp");
  EXPECT_EQ(load("folder.bmp", canvas), BitmapLoad::Missing);
  EXPECT_EQ(canvas, drawing);

  // Extra bytes after the picture are no reason to refuse it.
  writeFile("long.bmp", whole + "trailing bytes");
  EXPECT_EQ(load("long.bmp", canvas), BitmapLoad::Loaded);
}

}  // namespace
}  // namespace cascata::riscotom
