/*
 * Runs small programs in a HeadlessSession, where a script takes the place of keyboard and mouse,
 * and checks the exit status, screenshot pixels, clock readings, mouse states and text dumps. A
 * test builds the session from script text, hands run a function that works on the Pc, and looks
 * at the results once run has returned. The script moves on as the program reads keys, polls or
 * waits, so the order of its lines against the program's own steps decides what a dump or
 * screenshot shows. Files made on the way go to the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/headless/headless_session.hpp"
#include "platform/host/tests/png_reader.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::host {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
// empty string, which then fails the comparison in the test.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HeadlessTest : public ::testing::Test {
 protected:
  // Gives a string, not a path object, because the tests splice it into their script text.
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
  test_support::TempFolder folder_;
};

// A small program: keys paint bars, the arrow keys move a marker, Esc ends it.
void paintByKeys(Pc& pc) {
  auto& g = pc.graphics;
  g.open();
  int markerX = 320;
  for (;;) {
    std::uint8_t key = pc.console.readKey();
    if (key == 27) break;
    if (key == 0) {
      // A key without a character arrives as two bytes, 0 and then a scan code. The second must be
      // read here, or the next round would take 77 for the letter M.
      std::uint8_t scan = pc.console.readKey();
      // 77 is Right and 75 is Left; other scan codes leave the marker where it is. The move comes
      // before the drawing, so two Rights from 320 paint 330 and 340 and leave 320 black.
      markerX += scan == 77 ? 10 : scan == 75 ? -10 : 0;
      g.putPixel(markerX, 400, 14);
    } else if (key == 'r') {
      g.setFillStyle(gfx::FillPattern::Solid, 4);
      g.bar(10, 10, 29, 19);
    } else if (key == 'p') {
      g.setRgbPalette(20, 0, 0, 63);  // colour 6 shows blue from now on
      g.setFillStyle(gfx::FillPattern::Solid, 6);
      g.bar(100, 100, 109, 109);
    }
  }
  g.close();
}

TEST_F(HeadlessTest, AScriptDrivesAProgramAndItsScreenshotShowsWhatWasDrawn) {
  // The shot stands before Esc because Esc makes paintByKeys leave its loop and close the
  // graphics.
  HeadlessSession session("key r\nkey Right\nkey Right\nkey p\nshot " + path("a.png") + "\nkey Esc\n");
  EXPECT_EQ(session.run(paintByKeys), 0);
  RgbImage shot = testing::readPng(path("a.png"));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  struct Expect {
    int x, y;
    gfx::Rgb8 colour;
  };
  // The first three points show that a bar includes its far corner: 29,19 is red and 30,19 is
  // still black. The last lies in the bar of colour 6, where the palette value 63 has become 255
  // in the picture.
  const Expect expected[] = {{10, 10, {170, 0, 0}},   {29, 19, {170, 0, 0}},    {30, 19, {0, 0, 0}},
                             {330, 400, {255, 255, 85}}, {340, 400, {255, 255, 85}}, {320, 400, {0, 0, 0}},
                             {105, 105, {0, 0, 255}}};
  for (const Expect& e : expected) {
    gfx::Rgb8 got = testing::pixelAt(shot, e.x, e.y);
    EXPECT_EQ(got.r, e.colour.r) << e.x << "," << e.y;
    EXPECT_EQ(got.g, e.colour.g) << e.x << "," << e.y;
    EXPECT_EQ(got.b, e.colour.b) << e.x << "," << e.y;
  }
}

TEST_F(HeadlessTest, ARunWhoseScriptEndsWhileItWaitsForAKeyEndsWithStatus99) {
  // With no Esc in the script, paintByKeys returns to readKey after the bar and finds nothing
  // left, so the run has to end from inside that call.
  HeadlessSession session("key r\n");
  bool released = false;
  ::testing::internal::CaptureStderr();
  int status = session.run([&](Pc& pc) {
    // Added before the painting starts, since paintByKeys does not return in this run.
    pc.runtime.exitChain().add([&] { released = true; });
    paintByKeys(pc);
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "script ended while the program waits for input\n");
  EXPECT_EQ(status, 99);
  EXPECT_TRUE(released) << "the exit chain runs";
}

TEST_F(HeadlessTest, AProgramThatOnlyPollsGetsAGraceBeforeItCountsAsWaiting) {
  // No key ever comes, and the loop below neither sleeps nor ends by itself, so the polling alone
  // must bring the run to its end.
  HeadlessSession session("");
  std::int64_t polls = 0;
  ::testing::internal::CaptureStderr();
  int status = session.run([&](Pc& pc) {
    while (!pc.console.keyPressed()) ++polls;
  });
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 99);
  EXPECT_GE(session.clock().nowUs(), HeadlessBackend::kPollGraceUs);
  // The clock counts microseconds, so the run may overshoot the grace by less than 10 ms.
  EXPECT_LT(session.clock().nowUs(), HeadlessBackend::kPollGraceUs + 10'000);
}

TEST_F(HeadlessTest, WaitLetsTheProgramsTimeRunBeforeTheNextCommand) {
  HeadlessSession session("wait 1500\nkey a\nwait 20\nkey b\n");
  std::vector<std::int64_t> seenAtMs;
  session.run([&](Pc& pc) {
    for (int i = 0; i < 2; ++i) {
      while (!pc.console.keyPressed()) pc.console.delayMs(5);
      pc.console.readKey();
      seenAtMs.push_back(pc.runtime.clock().nowUs() / 1000);
    }
  });
  ASSERT_EQ(seenAtMs.size(), 2u);
  EXPECT_GE(seenAtMs[0], 1500);
  // The program looks every 5 ms and may notice the key a step late, hence a window of 10 ms and
  // not an exact time.
  EXPECT_LT(seenAtMs[0], 1510);
  EXPECT_GE(seenAtMs[1] - seenAtMs[0], 20);
  EXPECT_LT(seenAtMs[1] - seenAtMs[0], 30);
}

TEST_F(HeadlessTest, AClickIsSeenPressedThenReleased) {
  HeadlessSession session("mouse 5 6\nclick left 100 200\nkey Esc\n");
  std::vector<std::string> seen;
  session.run([&](Pc& pc) {
    for (;;) {
      // Gives the host its turn to bring in mouse input; the position and buttons are read after
      // it.
      pc.runtime.host().service(rt::WaitKind::MousePoll);
      std::string state = std::to_string(pc.mouse.x()) + "," + std::to_string(pc.mouse.y()) + ":" +
                          std::to_string(pc.mouse.buttons());
      // Keeps changes only, as the loop may see the same state many times over.
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      // Tested after the state is noted, so that the last state before Esc is not lost.
      if (pc.console.keyPressed()) break;
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"5,6:0", "100,200:1", "100,200:0"}));
}

TEST_F(HeadlessTest, JournalAndPageDumpsShowTheTextsAsDrawn) {
  // Both dumps stand before Enter, and the program reads its key after all the drawing, so they
  // are checked against the finished texts.
  HeadlessSession session("text " + path("journal.txt") + "\npage " + path("page.txt") + "\nkey Enter\n");
  session.run([&](Pc& pc) {
    pc.console.setCursor(2, 3);
    pc.console.write("Digite:");
    pc.graphics.open();
    pc.graphics.setColour(14);
    pc.graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
    pc.graphics.outTextAt(280, 40, "Permite \"M\"");
    pc.graphics.setTextJustify(gfx::HorizontalJustify::Centre, gfx::VerticalJustify::Bottom);
    pc.graphics.outTextAt(320, 43, "POLITON");
    pc.graphics.close();
    pc.console.readKey();
  });
  EXPECT_EQ(readFile(path("journal.txt")),
            "280 40 14 2 4 left top \"Permite \"M\"\"\n"
            "320 43 14 2 4 centre bottom \"POLITON\"\n");
  std::string page = readFile(path("page.txt"));
  // 25 rows of 80 characters, each with a line end.
  ASSERT_EQ(page.size(), 25u * 81u);
  // Row 2 starts at byte 81. Column 3 leaves two blanks in front, and 2 + 7 + 71 fill the 80
  // columns.
  EXPECT_EQ(page.substr(81, 81), "  Digite:" + std::string(71, ' ') + "\n");
}

}  // namespace
}  // namespace cascata::host
