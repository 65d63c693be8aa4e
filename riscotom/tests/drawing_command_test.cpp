/*
 * Exercises the command that turns pictures into drawings and sounds with no editor on the screen,
 * each test in a temporary folder. A helper builds the request, another runs it under a fresh
 * runtime on virtual time, and the tests judge the status, the text on standard error and the
 * files left behind. One test imports a picture and then feeds the drawing it wrote back in; the
 * other goes through requests that must be refused.
 */
#include "riscotom/drawing_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/images/tests/picture_files.hpp"
#include "platform/runtime/runtime.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

struct CommandRun {
  int status = -1;
  std::string errors;
};

// Standard output is captured and dropped; standard error is kept for the caller to compare.
CommandRun run(const DrawingCommand& command) {
  rt::Runtime runtime("riscotom", std::make_unique<rt::VirtualClock>());
  CommandRun result;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = -1;
  result.status = runtime.run([&] { status = runDrawingCommand(runtime, command); });
  // A non-zero status from the runtime wins; the command's own counts when the runtime ended with
  // 0.
  if (result.status == 0) result.status = status;
  ::testing::internal::GetCapturedStdout();
  result.errors = ::testing::internal::GetCapturedStderr();
  return result;
}

DrawingCommand commandFor(const std::string& picture, bool importing, const std::string& output = {}) {
  DrawingCommand command;
  command.picture = picture;
  command.importing = importing;
  if (!output.empty()) command.output = output;
  return command;
}

class DrawingCommandTest : public test_support::InTempFolder {
 protected:
  static void writeBytes(const std::string& name, const img::test::Bytes& bytes) {
    writeFile(name, std::string(bytes.begin(), bytes.end()));
  }
};

// A 176 x 124 picture is the drawing at twice its size: each cell the average of four pixels.
TEST_F(DrawingCommandTest, AnImportedPictureBecomesTheDrawingAndItsSoundAsTheEditorSavesIt) {
  img::test::RgbaPicture picture{176, 124, {}};
  for (int y = 0; y < 124; ++y)
    for (int x = 0; x < 176; ++x) {
      // The two bright cells are given from 0 at the top left. The drawing counts from 1 with row
      // 1 at the bottom, so 10 across and 61 down become column 11, row 62 - 61 = 1, and 87 across
      // and 30 down become column 88, row 62 - 30 = 32.
      const std::uint8_t v = (x / 2 == 10 && y / 2 == 61) || (x / 2 == 87 && y / 2 == 30) ? 200 : 40;
      picture.pixels.push_back({v, v, v, 255});
    }
  writeBytes("logo.png", img::test::pngFile(picture, {}));
  const CommandRun imported = run(commandFor("logo.png", true, "logo"));
  ASSERT_EQ(imported.status, 0) << imported.errors;
  const std::string bytes = readFile("logo.bmp");
  const std::optional<Canvas> canvas = parseCanvasBitmap(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(canvas);
  Canvas expected;
  expected.set(1, 11, true);
  expected.set(32, 88, true);
  EXPECT_EQ(*canvas, expected);
  // Row 32 is the highest in use: 4 bytes of header and 32 rows of 7800 bytes, 249604 in all.
  EXPECT_EQ(readFile("logo.mmv").size(), 4u + 7800 * 32);

  // The drawing written gives the same sound again, as the editor's load and save would.
  ASSERT_EQ(run(commandFor("logo.bmp", false, "again")).status, 0);
  EXPECT_EQ(readFile("again.mmv"), readFile("logo.mmv"));
  EXPECT_FALSE(std::filesystem::exists("again.bmp"));
}

TEST_F(DrawingCommandTest, WhatCannotBeUsedIsOneLineAndNothingIsWritten) {
  writeBytes("dark.png", img::test::pngFile(img::test::RgbaPicture{10, 10, std::vector<img::test::Rgba>(100, {90, 90, 90, 255})}, {}));
  // Refused below for its name: with no output name given, the drawing would be written as
  // odd.bmp, the source itself.
  writeFile("odd.bmp", std::string(806, 'x'));
  struct Case {
    DrawingCommand command;
    std::string error;
  };
  const Case cases[] = {
      {commandFor("dark.png", true),
       "riscotom: dark.png: no pixel reaches the threshold 128: the drawing is all black (a lower --threshold takes "
       "darker pixels); nothing was written\n"},
      {commandFor("odd.bmp", true),
       "riscotom: odd.bmp: the drawing odd.bmp would be written over it; give -o NAME; nothing was written\n"},
      {commandFor("none.bmp", false), "riscotom: none.bmp: there is no such file; nothing was written\n"},
      {commandFor("dark.png", false),
       "riscotom: dark.png: it is not a one-bit 88 x 62 drawing of 806 bytes (--import turns any picture into one); "
       "nothing was written\n"},
  };
  for (const Case& c : cases) {
    const CommandRun refused = run(c.command);
    EXPECT_EQ(refused.status, kRefusedStatus);
    EXPECT_EQ(refused.errors, c.error);
    // Checked after each refusal, so a file left by one case cannot hide behind the next.
    EXPECT_EQ(namesHere(), (std::set<std::string>{"dark.png", "odd.bmp"}));
  }
}

}  // namespace
}  // namespace cascata::riscotom
