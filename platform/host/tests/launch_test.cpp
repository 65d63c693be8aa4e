/*
 * Starts programs with launchProgram and commands with launchCommand under chosen environment
 * variables, and checks the exit status, the captured output and what the Pc was given. Settings
 * are examined before the program's code runs, so a bad one ends in status 98 with the code never
 * entered. Otherwise the function gets a Pc built from the settings and ends by returning or
 * through runtime.halt. The variables must be set before the launch, and the flags that the
 * lambdas set are checked after it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/scoped_environment.hpp"
#include "tests/support/temp_folder.hpp"

#include "platform/host/launch.hpp"
#include "platform/runtime/file.hpp"

namespace cascata::host {
namespace {

// A program that uses all of the station, so that every setting is read.
ProgramAbout wholeStation(const char* name) { return {name, "", {}, kWholeStation, {}}; }

using test_support::ScopedEnvironment;

// Returns 254 when the graphics cannot open; the callers hand the result to runtime.halt, which
// makes it the exit status.
int graphicsProgram(Pc& pc) {
  gfx::GraphResult result = pc.graphics.open();
  if (result != gfx::GraphResult::Ok) return 254;
  pc.graphics.close();
  return 0;
}

// A window asked for by name lets the program start, and the failure shows when it opens its
// graphics: 254 from the program, not 98 from the launcher.
TEST(Launch, AWindowThatCannotOpenIsTheGraphicsStartUpError) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "window");
  // Cleared so that the window fails to open on a developer's desktop too.
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  int status = launchProgram(wholeStation("test"), [](Pc& pc) { pc.runtime.halt(graphicsProgram(pc)); });
  EXPECT_EQ(status, 254);
}

TEST(Launch, HeadlessRunsOnTheVirtualClockWithTheScriptOfTheEnvironment) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", nullptr);
  bool virtualClock = false;
  int status = launchProgram(wholeStation("test"), [&](Pc& pc) {
    // Noted inside the run, because the Pc is handed to the program there, and checked after the
    // launch.
    virtualClock = pc.runtime.clock().isVirtual();
    pc.runtime.halt(graphicsProgram(pc));
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(virtualClock);
}

TEST(Launch, AProgramThatEndsInTextModeLeavesItsPageOnStandardOutput) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", nullptr);
  ::testing::internal::CaptureStdout();
  // This program returns without calling halt, which counts as status 0.
  const int status = launchProgram(wholeStation("test"), [](Pc& pc) {
    pc.console.writeLine("Graphics error: Graphics hardware not detected");
    pc.console.writeLine("");
    // Written without a line end, yet the output ends in one. The empty line in the middle is
    // kept, while the unused rows below the text are not printed.
    pc.console.write("73 de PX0AAA !");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Graphics error: Graphics hardware not detected\n\n73 de PX0AAA !\n");
  // From graphics, with nothing written on the text page, nothing is left behind.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(launchProgram(wholeStation("test"), [](Pc& pc) { pc.runtime.halt(graphicsProgram(pc)); }), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(Launch, WithoutADisplayOrAScriptAGraphicsProgramSaysWhatItNeeds) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows always has its desktop to open the window on";
#endif
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", nullptr);
  environment.set("CASCATA_SCRIPT", nullptr);
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  bool ran = false;
  ::testing::internal::CaptureStderr();
  // The program's name opens the message. Unlike a window asked for by name, a missing display
  // with no setting at all is refused before the program starts.
  EXPECT_EQ(launchProgram(wholeStation("fotosom"), [&](Pc&) { ran = true; }), 98);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "fotosom: no display to open its window on; start it where there is one, or with "
            "CASCATA_DISPLAY=headless and a script in CASCATA_SCRIPT\n");
  EXPECT_FALSE(ran) << "not a prompt nobody can answer, then status 99";
}

TEST(Launch, AnUnknownDisplayOrAMissingScriptIsRefusedWithAMessage) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "teletype");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launchProgram(wholeStation("test"), [](Pc&) {}), 98);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "CASCATA_DISPLAY: unknown display \"teletype\" (known: terminal, window, headless)\n");
  // Now the display is a known one, so the launch gets as far as the script and fails on that.
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", "/nonexistent/run.script");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launchProgram(wholeStation("test"), [](Pc&) {}), 98);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "CASCATA_SCRIPT: cannot read the script /nonexistent/run.script: No such file or directory\n");
}

TEST(Launch, ATextModeProgramWithoutItsTerminalIsOneLineAndStatus98) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "terminal");
  // Whatever the test runner was started from, standard input is no terminal here.
  const int savedInput = ::dup(STDIN_FILENO);
  const int nothing = ::open("/dev/null", O_RDONLY);
  ::dup2(nothing, STDIN_FILENO);
  bool ran = false;
  ::testing::internal::CaptureStderr();
  // ProgramScreen::Text marks a program that needs a terminal and not a window.
  const int status = launchProgram(wholeStation("test"), [&](Pc&) { ran = true; }, ProgramScreen::Text);
  const std::string told = ::testing::internal::GetCapturedStderr();
  ::dup2(savedInput, STDIN_FILENO);
  ::close(savedInput);
  ::close(nothing);
  // Checked after standard input has been put back, so that no early end of the test could leave
  // it replaced.
  EXPECT_EQ(status, 98);
#ifdef _WIN32
  EXPECT_EQ(told, "CASCATA_DISPLAY: no terminal (standard input and output are not a console)\n");
#else
  EXPECT_EQ(told, "CASCATA_DISPLAY: no terminal (standard input and output are not a terminal)\n");
#endif
  EXPECT_FALSE(ran);
}

class LaunchSerial : public test_support::InTempFolder {};

TEST_F(LaunchSerial, APortVariableWiresItsUartAndTheTraceWatchesIt) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  environment.set("CASCATA_SCRIPT", nullptr);
  environment.set("CASCATA_COM2", "loopback");
  environment.set("CASCATA_SERIAL_TRACE", "trace.txt");
  std::uint8_t modemStatus = 0;
  int status = launchProgram(wholeStation("test"), [&](Pc& pc) {
    machine::Registers send;
    // BIOS interrupt 14h with AH = 1 sends the character in AL, here 0, and DX = 1 names the
    // second port, COM2. The call raises RTS and DTR, which gives the first line of the trace.
    send.ax = 0x0100;
    send.dx = 1;
    pc.machine.cpu().softwareInterrupt(0x14, send);
    // COM2 has its registers from 0x2F8 on; offset 6 is the modem status.
    modemStatus = pc.machine.ports().readByte(0x2FE);
    // Offset 4 is the modem control register. Writing 0 drops RTS and DTR and gives the second
    // line of the trace.
    pc.machine.ports().writeByte(0x2FC, 0x00);
  });
  EXPECT_EQ(status, 0);
  // 0x80 is DCD, 0x20 is DSR and 0x10 is CTS, together 0xB0. The mask leaves out the ring
  // indicator and the low bits that record changes.
  EXPECT_EQ(modemStatus & 0xB0, 0xB0) << "the plug answers CTS, DSR and DCD";
  EXPECT_EQ(readFile("trace.txt"), "0.0 COM2 RTS=1 DTR=1\n0.0 COM2 RTS=0 DTR=0\n");
}

TEST_F(LaunchSerial, ABadPortVariableIsOneLineAndStatus98) {
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  // A bare device name is not accepted as the value of a port variable.
  environment.set("CASCATA_COM3", "ttyS0");
  bool ran = false;
  EXPECT_EQ(launchProgram(wholeStation("test"), [&](Pc&) { ran = true; }), 98);
  EXPECT_FALSE(ran);
}

TEST(Launch, ABadSettingStopsTheRunBeforeTheProgramStartsWith98) {
  struct Case {
    const char* variable;
    const char* value;
    // The whole message expected, without its line end, so a second complaint would fail the
    // comparison as well.
    const char* line;
  };
  for (const Case& c : {Case{"CASCATA_XMS_KB", "abc", "CASCATA_XMS_KB: \"abc\" is neither a size in KB (0 to 65535) nor none"},
                        Case{"CASCATA_SOUND_CARD", "sb17", "CASCATA_SOUND_CARD: \"sb17\" is neither sb16 nor none"},
                        Case{"CASCATA_AUDIO", "speaker",
                             "CASCATA_AUDIO: unknown audio backend \"speaker\" (known: device, wav, null)"}}) {
    SCOPED_TRACE(c.variable);
    // Made anew for each case, so that the bad variable of one does not add its own complaint to
    // the next.
    ScopedEnvironment environment;
    environment.set("CASCATA_DISPLAY", "headless");
    environment.set("CASCATA_SCRIPT", nullptr);
    environment.set(c.variable, c.value);
    bool started = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(launchProgram(wholeStation("test"), [&](Pc&) { started = true; }), 98);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string(c.line) + "\n");
    EXPECT_FALSE(started);
  }
}

TEST(Launch, ThePcHasTheDevicesOfTheSettings) {
  ScopedEnvironment environment;
  // Capitals here and in None below show that these values are matched in any case.
  environment.set("CASCATA_DISPLAY", "HEADLESS");
  environment.set("CASCATA_SCRIPT", nullptr);
  environment.set("CASCATA_SOUND_CARD", "none");
  environment.set("CASCATA_XMS_KB", "None");
  // Both start as true, so the checks below fail if the lambda does not run.
  bool hasCard = true, hasXms = true;
  EXPECT_EQ(launchProgram(wholeStation("test"),
                          [&](Pc& pc) {
                            hasCard = pc.devices.soundCard() != nullptr;
                            hasXms = pc.devices.xms() != nullptr;
                          }),
            0);
  EXPECT_FALSE(hasCard);
  EXPECT_FALSE(hasXms);
}

TEST(Launch, ACommandRunsWithoutAScreenThroughTheExitChainOnTheClockItAsks) {
  ScopedEnvironment environment;
  // No display is chosen and none is there, which would stop a graphics program; a command has to
  // run all the same.
  environment.set("CASCATA_DISPLAY", nullptr);
  environment.set("DISPLAY", nullptr);
  environment.set("CASCATA_AUDIO", "null");
  // Each clock is paired with a different status, so the 3 shows that the command's own result
  // reaches the caller.
  for (const auto& [clock, status] : {std::pair{CommandClock::Virtual, 0}, std::pair{CommandClock::Wall, 3}}) {
    bool virtualClock = false, chainRan = false;
    EXPECT_EQ(launchCommand(wholeStation("test"),
                            [&](Pc& pc) {
                              virtualClock = pc.runtime.clock().isVirtual();
                              // A command returns its status and does not call halt, and the exit
                              // chain still has to run.
                              pc.runtime.exitChain().add([&] { chainRan = true; });
                              return status;
                            },
                            {.clock = clock}),
              status);
    EXPECT_EQ(virtualClock, clock == CommandClock::Virtual);
    EXPECT_TRUE(chainRan);
  }
  // A bad setting stops a command with the same 98 as a program.
  environment.set("CASCATA_XMS_KB", "lots");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launchCommand(wholeStation("test"), [](Pc&) { return 0; }), 98);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("CASCATA_XMS_KB"), std::string::npos);
}

// Writes a small file named name through the run-time, as a program writes its sound.
void writeSmallFile(Pc& pc, const std::string& name) {
  // The record size is 1, so the 4 given to write counts bytes and leaves out the zero that ends
  // the literal.
  rt::File file(pc.runtime, name, 1);
  file.create();
  file.write("RIFF", 4);
  file.close();
}

TEST(Launch, EachFileTheRunWroteIsToldInOneLineAfterItsLastPage) {
  test_support::TempFolder folder;
  ScopedEnvironment environment;
  environment.set("CASCATA_DISPLAY", "headless");
  const std::string sound = (folder.path() / "cq.wav").string(), picture = (folder.path() / "cq.bmp").string();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(launchProgram(wholeStation("politon"),
                          [&](Pc& pc) {
                            writeSmallFile(pc, sound);
                            writeSmallFile(pc, picture);
                            // The sound is written a second time on purpose: it must be told once,
                            // in the place of its first writing, ahead of the picture.
                            writeSmallFile(pc, sound);
                            pc.console.write("73");
                          }),
            0);
  // The page comes first and gets a line end, so that the lines about the files start on a line of
  // their own.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "73\npoliton: " + sound + " written\npoliton: " + picture + " written\n");

  // A command says so too, on standard error when its data took standard output, and not at
  // all when quiet.
  const std::string line = "politon: " + sound + " written\n";
  const auto command = [&](Pc& pc) {
    writeSmallFile(pc, sound);
    return 0;
  };
  // Pairs the options of a run with the text expected on each stream.
  struct Case {
    CommandRun run;
    std::string out, err;
  };
  for (const Case& c : {Case{{}, line, ""}, Case{{.dataOnStandardOutput = true}, "", line},
                        Case{{.quiet = true}, "", ""}}) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(launchCommand(wholeStation("politon"), command, c.run), 0);
    // Both captures are fetched in every round, even when empty, since GoogleTest allows one open
    // capture for a stream at a time.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(err, c.err);
  }
}

}  // namespace
}  // namespace cascata::host
