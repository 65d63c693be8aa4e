#include "platform/host/window/window_display.hpp"
#include "platform/host/headless/script.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/host/launch.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/wine.hpp"

namespace cascata::host {
namespace {

// A program that uses all of the station, so that every setting is read.
ProgramAbout wholeStation(const char* name) { return {name, "", {}, kWholeStation, {}}; }

// A real window on the X server; every test is skipped, with the reason, where none can be had.
class WindowDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::underWineWithoutDisplay()) GTEST_SKIP() << "Wine has no X display to open a window on";
    rt::installStopSignals();
    runtime_ = std::make_unique<rt::Runtime>("cascata-window-test", std::make_unique<rt::RealClock>());
    pc_ = std::make_unique<Pc>(*runtime_);
    std::string reason;
    display_ = WindowDisplay::create(*pc_, reason);
    if (!display_) {
      // Where the test's wrapper started a server for it, a window that does not open is a fault.
      if (std::getenv("CASCATA_TEST_NEEDS_DISPLAY")) FAIL() << "the window did not open: " << reason;
      GTEST_SKIP() << "no X server to open a window on (" << reason << ")";
    }
    runtime_->setHost(display_.get());
  }

  // Presents, whatever the pacing: what a program would see after its next waits.
  void present() {
    // service() opens the window if there is none yet. Delay does not look for input, so the call
    // does not sleep for an event when the picture is unchanged.
    display_->service(rt::WaitKind::Delay);
    display_->presentNow();
  }

  // Every screen pixel of what the window shows, at both corners of its block, against the
  // screen rendered without a window; and the border around the picture black.
  void expectWindowShowsTheScreen() {
    // Needs a whole scale: at scale 0, the shrunk picture, the far corner would be -1. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    RgbImage expected = renderScreen(pc_->screen);
    WindowView& view = *display_->view();
    RgbImage shown = view.readBack();
    ASSERT_GT(shown.width, 0) << SDL_GetError();
    PicturePlacement where = view.placement();
    ASSERT_EQ(view.pictureHeight(), expected.height);
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        // The first and last window pixel of the block. At scale 2 with the picture at (60, 20),
        // screen pixel (100, 50) is checked at window (260, 120) and (261, 121).
        for (int corner : {0, where.scale - 1}) {
          int windowX = where.offsetX + x * where.scale + corner;
          int windowY = where.offsetY + y * where.scale + corner;
          const std::uint8_t* got = &shown.rgb[(static_cast<std::size_t>(windowY) * shown.width + windowX) * 3];
          const std::uint8_t* want = &expected.rgb[(static_cast<std::size_t>(y) * expected.width + x) * 3];
          if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
            // Only the first five mismatches are spelled out, so a wholly wrong picture does not
            // flood the log; the count below still covers them all.
            if (++wrong <= 5)
              ADD_FAILURE() << "screen pixel " << x << "," << y << " shows " << int(got[0]) << "," << int(got[1]) << ","
                            << int(got[2]) << " instead of " << int(want[0]) << "," << int(want[1]) << ","
                            << int(want[2]);
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
    // Window pixel (0, 0) lies in the border only when the picture is offset; otherwise it belongs
    // to the picture and may have any colour.
    if (where.offsetX > 0 || where.offsetY > 0) {
      const std::uint8_t* corner = &shown.rgb[0];
      EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "the border is black";
    }
  }

  // Presenting on each attempt also pumps the queue, so the size-change event marks the window
  // stale and it is drawn anew at its new size.
  void resizeWindow(int width, int height) {
    SDL_SetWindowSize(display_->view()->window(), width, height);
    // The X server takes its time to resize; ask until the renderer sees the new size.
    for (int attempt = 0; attempt < 200; ++attempt) {
      int outputWidth = 0, outputHeight = 0;
      present();
      SDL_GetWindowSizeInPixels(display_->view()->window(), &outputWidth, &outputHeight);
      if (outputWidth == width && outputHeight == height) return;
    }
    FAIL() << "the window was not resized to " << width << "x" << height;
  }

  // Members are destroyed in reverse order, so the display goes before the Pc it refers to, and
  // the Pc before its Runtime.
  std::unique_ptr<rt::Runtime> runtime_;
  std::unique_ptr<Pc> pc_;
  std::unique_ptr<WindowDisplay> display_;
};

// Seven bars, 80 pixels apart, the last from x 500 to 570. The frame lies on the outermost pixels,
// so a picture cut or shifted by one pixel shows up.
void drawColourBars(gfx::Graphics& graphics) {
  const int colours[] = {1, 2, 4, 6, 9, 14, 15};
  for (int i = 0; i < 7; ++i) {
    graphics.setFillStyle(gfx::FillPattern::Solid, colours[i]);
    graphics.bar(20 + i * 80, 40, 90 + i * 80, 440);
  }
  graphics.setColour(12);
  graphics.rectangle(0, 0, 639, 479);
  graphics.putPixel(320, 20, 10);
}

TEST_F(WindowDisplayTest, ShowsTheGraphicsScreenThroughThePaletteAtEveryWholeScale) {
  ASSERT_EQ(pc_->graphics.open(), gfx::GraphResult::Ok);
  ASSERT_NE(display_->view(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(display_->view()->window()), "cascata-window-test");
  drawColourBars(pc_->graphics);
  // Colour 6 shows DAC entry 20: recolouring the entry recolours the bar in the window.
  pc_->graphics.setRgbPalette(20, 63, 0, 63);
  present();
  expectWindowShowsTheScreen();
  RgbImage shown = display_->view()->readBack();
  PicturePlacement where = display_->view()->placement();
  // The middle of the fourth bar, colour 6: screen x 20 + 240 + 30 = 290, y 200. The palette's 63
  // must come out as 255.
  const std::uint8_t* bar6 = &shown.rgb[(static_cast<std::size_t>(where.offsetY + 200 * where.scale) * shown.width +
                                         where.offsetX + (20 + 3 * 80 + 30) * where.scale) *
                                        3];
  EXPECT_EQ(bar6[0], 255);
  EXPECT_EQ(bar6[1], 0);
  EXPECT_EQ(bar6[2], 255);

  // 1400 / 640 and 1000 / 480 both give 2; the 1400 - 1280 = 120 columns left over make borders of
  // 60.
  resizeWindow(1400, 1000);
  EXPECT_EQ(display_->view()->placement().scale, 2);
  EXPECT_EQ(display_->view()->placement().offsetX, 60);
  expectWindowShowsTheScreen();

  resizeWindow(700, 500);
  EXPECT_EQ(display_->view()->placement().scale, 1);
  expectWindowShowsTheScreen();
}

TEST_F(WindowDisplayTest, ASmallChangeAfterAWholeScreenIsShownExactly) {
  ASSERT_EQ(pc_->graphics.open(), gfx::GraphResult::Ok);
  drawColourBars(pc_->graphics);
  present();
  // Only the cell of a blinking cursor changes, then one pixel far from it.
  pc_->graphics.setColour(9);
  // The whole window is compared after each change, so a pixel disturbed outside the changed cell
  // fails as well as a wrong one inside it.
  pc_->graphics.rectangle(130, 397, 139, 413);
  present();
  expectWindowShowsTheScreen();
  pc_->graphics.putPixel(639, 479, 14);
  present();
  expectWindowShowsTheScreen();
}

TEST_F(WindowDisplayTest, AWindowSmallerThanTheScreenShowsAllOfItShrunk) {
  ASSERT_EQ(pc_->graphics.open(), gfx::GraphResult::Ok);
  drawColourBars(pc_->graphics);
  resizeWindow(320, 300);
  // The width decides: 640 to 320 is one half, so 480 lines become 240, and the 60 lines left make
  // two bands of 30.
  const PicturePlacement where = display_->view()->placement();
  EXPECT_EQ(where.scale, 0);
  EXPECT_EQ(where.width, 320);
  EXPECT_EQ(where.height, 240);
  EXPECT_EQ(where.offsetY, 30);
  RgbImage shown = display_->view()->readBack();
  ASSERT_EQ(shown.width, 320);
  auto at = [&](int x, int y) { return &shown.rgb[(static_cast<std::size_t>(y) * shown.width + x) * 3]; };
  // The middle of the last bar (screen x 500..570, colour 15) and of the first (colour 1).
  const gfx::Rgb8 white = pc_->screen.shownColour(15), blue = pc_->screen.shownColour(1);
  // Window x 267 is screen x 534 and 27 is 54, both well inside a bar, so blending with neighbours
  // cannot alter the colour.
  EXPECT_EQ(at(267, 30 + 120)[0], white.r);
  EXPECT_EQ(at(27, 30 + 120)[2], blue.b);
  EXPECT_EQ(at(27, 30 + 120)[0], blue.r);
  // The frame's right edge, one screen pixel wide, still shows, blended, at the window's edge.
  EXPECT_GT(at(319, 30 + 120)[0], 40);
  EXPECT_EQ(at(160, 10)[0] + at(160, 10)[1] + at(160, 10)[2], 0) << "black bands above and below";
}

TEST_F(WindowDisplayTest, TheLastTextPageStaysUntilTheWindowIsClosed) {
  pc_->console.write("73 de PX0AAA !");
  // This poll opens the window; without one holdLastPage() would return at once.
  EXPECT_FALSE(pc_->console.keyPressed());
  SDL_Event typedAhead{};
  typedAhead.type = SDL_KEYDOWN;
  typedAhead.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&typedAhead);
  // The quit event lies outside the range of key and text events flushed by holdLastPage(), so it
  // survives to end the wait.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  display_->holdLastPage();  // the key typed before the end does not end the wait; closing does
  EXPECT_STREQ(SDL_GetWindowTitle(display_->view()->window()),
               "cascata-window-test has ended - press a key or close the window");
  expectWindowShowsTheScreen();
}

TEST_F(WindowDisplayTest, AScriptDrivesTheWindowThenTheKeyboardTakesOver) {
  // A service call pumps events before it feeds the script, so the pushed "x" is dropped while the
  // script is still set, and only then is "k" typed.
  display_->setScript(parseScript("type k\nwait 50\n").commands);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "x", sizeof typed.text.text);
  SDL_PushEvent(&typed);  // the operator's key while the script plays is not the program's
  EXPECT_EQ(pc_->console.readKey(), 'k');
  // The script's wait runs on the wall clock; then it has ended.
  for (int poll = 0; poll < 30 && !pc_->console.keyPressed(); ++poll) SDL_Delay(5);
  // The same event as before, now let through because the finished script has been dropped.
  SDL_PushEvent(&typed);
  EXPECT_EQ(pc_->console.readKey(), 'x') << "after the script, with no status 99";
}

TEST_F(WindowDisplayTest, TextModeProgramGetsTheWindowAtItsFirstWait) {
  pc_->console.write("CQ CQ de PY2XYZ");
  // Writing is not a wait, so nothing has called service() yet.
  EXPECT_EQ(display_->view(), nullptr);
  EXPECT_FALSE(pc_->console.keyPressed());
  ASSERT_NE(display_->view(), nullptr);
  present();
  expectWindowShowsTheScreen();
}

TEST_F(WindowDisplayTest, KeysAndMouseReachThePcInDosCodesAndScreenPixels) {
  ASSERT_EQ(pc_->graphics.open(), gfx::GraphResult::Ok);
  resizeWindow(1400, 1000);  // scale 2, picture at (60, 20)

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F10;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "k", sizeof text.text.text);
  SDL_PushEvent(&text);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // The second window column of screen pixel 100, which must still map to 100.
  motion.motion.x = 60 + 2 * 100 + 1;
  motion.motion.y = 20 + 2 * 50;
  SDL_PushEvent(&motion);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 60 + 2 * 300;
  press.button.y = 5;  // in the border above the picture
  SDL_PushEvent(&press);
  // One call drains the queue in the order pushed, so the key bytes and the mouse state are all
  // there afterwards.
  display_->service(rt::WaitKind::KeyPoll);

  // F10 arrives as two bytes, a 0 and then its code 68.
  EXPECT_EQ(pc_->keyboard.pop(), 0);
  EXPECT_EQ(pc_->keyboard.pop(), 68);
  EXPECT_EQ(pc_->keyboard.pop(), 'k');
  EXPECT_TRUE(pc_->keyboard.empty());
  EXPECT_EQ(pc_->mouse.buttons(), 2);
  con::ButtonHistory right = pc_->mouse.takeHistory(con::MouseButton::Right);
  EXPECT_EQ(right.presses, 1);
  EXPECT_EQ(right.pressX, 300);
  EXPECT_EQ(right.pressY, 0);
}

TEST_F(WindowDisplayTest, ClosingTheWindowOrSigintEndsTheRunThroughTheExitChain) {
  struct Case {
    const char* how;
    int status;
  };
  // All cases share one display, which requests a stop only for its first quit event; a second
  // "window closed" case would have nothing to end readKey().
  for (const Case& c : {Case{"window closed", 0}, Case{"SIGINT", 128 + SIGINT}, Case{"Ctrl+C", 128 + SIGINT},
                        Case{"Ctrl+Break", 128 + SIGINT}}) {
    bool released = false;
    bool keyRead = false;
    int status = runtime_->run([&] {
      runtime_->exitChain().add([&] { released = true; });
      ASSERT_EQ(pc_->graphics.open(), gfx::GraphResult::Ok);
      const std::string how = c.how;
      if (how == "window closed") {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      } else if (how == "SIGINT") {
        // SetUp installed the stop signal handling, so this leaves a pending stop for the next
        // wait instead of killing the test process.
        std::raise(SIGINT);
      } else {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = how == "Ctrl+C" ? SDLK_c : SDLK_PAUSE;
        key.key.keysym.mod = KMOD_LCTRL;
        SDL_PushEvent(&key);
      }
      // The stop is taken inside this wait, and control does not come back: run() returns the
      // status after the exit chain has run.
      pc_->console.readKey();
      keyRead = true;
    });
    EXPECT_EQ(status, c.status) << c.how;
    EXPECT_TRUE(released) << c.how;
    EXPECT_FALSE(keyRead) << c.how;
  }
}

// A text-mode program ended by a signal is not held on its last page, and a signal that comes
// while the page is held ends the hold at once with the signal's status. A hold that did not end
// is closed after a while, so that the test fails instead of waiting for a key.
TEST_F(WindowDisplayTest, ASignalEndsAHeldLastPageWithItsStatus) {
  test_support::ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "window");
  environment.set("CASCATA_AUDIO", "null");
  struct Case {
    const char* name;
    bool signalInTheRun;
  };
  for (const Case& c : {Case{"signal while the program runs", true}, Case{"signal while the page is held", false}}) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> ended{false}, closedByTheTest{false};
    std::thread signalAndWatch([&] {
      if (!c.signalInTheRun) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::raise(SIGTERM);
      }
      for (int waited = 0; waited < 100 && !ended; ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (ended) return;
      closedByTheTest = true;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    });
    const int status = launchProgram(wholeStation("cascata-window-test"), [&](Pc& pc) {
      pc.console.write("Entre o numero da porta a ser usada : ");
      if (c.signalInTheRun) std::raise(SIGTERM);
      pc.console.keyPressed();
    }, ProgramScreen::Text);
    ended = true;
    signalAndWatch.join();
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_FALSE(closedByTheTest) << "the page was held after the signal";
  }
}

}  // namespace
}  // namespace cascata::host
