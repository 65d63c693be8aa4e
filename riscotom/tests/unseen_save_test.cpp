/*
 * Checks that writeDrawingFiles, given a drawing read back from the editor's picture, writes the
 * same bytes as the editor did, and that a drawing without white cells leaves no file.
 */
#include "riscotom/unseen_save.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/runtime.hpp"
#include "riscotom/canvas_bitmap.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/tests/editor_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

using namespace testing;

class UnseenSaveTest : public test_support::InTempFolder {};

// A fresh run on the virtual clock draws the offsets the editor drew when it started.
TEST_F(UnseenSaveTest, WritesTheFilesTheEditorWritesForTheSameDrawing) {
  EditorRun editor(clickButton(kDraw) + markCell(1, 1) + markCell(4, 30) + markCell(4, 31) + markCell(9, 88) +
                   clickButton(kGenerate) + "wait 50\ntype som\nkey Enter\nwait 50\nkey Esc\n");
  const std::string editorSound = readFile("som.mmv"), editorPicture = readFile("som.bmp");
  // Row 9 is the highest used, so nine rows go out, the empty ones included: 9 * 3900 samples of 2
  // bytes after the first 4 bytes, 70204 in all.
  ASSERT_EQ(editorSound.size(), 4u + 7800 * 9);

  rt::Runtime runtime("riscotom", std::make_unique<rt::VirtualClock>());
  Canvas canvas;
  bool written = false;
  EXPECT_EQ(runtime.run([&] {
    // A failed ASSERT only leaves the lambda; written is then still false, so the check after the
    // run fails too.
    ASSERT_EQ(readCanvasBitmap(runtime, "som.bmp", canvas), BitmapLoad::Loaded);
    written = writeDrawingFiles(runtime, buildToneTables(runtime), canvas, "cli.mmv", "cli.bmp");
  }),
            0);
  EXPECT_TRUE(written);
  EXPECT_EQ(readFile("cli.mmv"), editorSound);
  EXPECT_EQ(readFile("cli.bmp"), editorPicture);
}

TEST_F(UnseenSaveTest, AnEmptyDrawingWritesNothing) {
  rt::Runtime runtime("riscotom", std::make_unique<rt::VirtualClock>());
  // Starts true, so that only the call's own result can make it false.
  bool written = true;
  runtime.run([&] { written = writeDrawingFiles(runtime, buildToneTables(runtime), Canvas{}, "cli.mmv", "cli.bmp"); });
  EXPECT_FALSE(written);
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
}  // namespace cascata::riscotom
