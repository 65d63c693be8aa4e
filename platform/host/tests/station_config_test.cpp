/*
 * Checks how environment variables become the settings of the PC, and which problems are told
 * about them. Variables reach readStationConfig through a lookup function, so a test hands in a
 * map and leaves the process environment alone. The result holds the configuration and the problem
 * lines side by side; a test compares the values, the exact wording, or both. Tests that need host
 * files create a TempFolder first and then use relative names.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/host/station_config.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::host {
namespace {

#ifdef _WIN32
// The example device that the message for a bad COM value ends with; it differs by platform.
constexpr const char* kDeviceExample = "COM3";
#else
constexpr const char* kDeviceExample = "/dev/ttyUSB0";
#endif

using Names = std::vector<std::string>;
// Windows always has its desktop: a window is had there without a display server.
#ifdef _WIN32
constexpr bool kDesktop = true;
#else
// Elsewhere a window is expected only where a test's map sets DISPLAY or WAYLAND_DISPLAY.
constexpr bool kDesktop = false;
#endif

// Reads a configuration from the given variables alone, leaving the program's display needs at
// their default.
CheckedStationConfig configFor(std::map<std::string, std::string> values) {
  return readStationConfig([values = std::move(values)](const char* name) {
    // A name that is not in the map reads as an empty string, so a variable left out and one set
    // to nothing look the same to the reader.
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  });
}

// Keeps the order of the list, so comparing the names also checks which display comes first.
std::vector<std::string> displayNames(const StationConfig& config) {
  std::vector<std::string> names;
  for (const DisplayEntry* entry : config.displays) names.emplace_back(entry->name);
  return names;
}

TEST(StationConfig, WithNothingSetThePcIsTheOneTheProgramsWereWrittenFor) {
  const CheckedStationConfig checked = configFor({});
  EXPECT_TRUE(checked.problems.empty());
  EXPECT_EQ(displayNames(checked.config), (kDesktop ? Names{"window", "headless"} : Names{"headless"}));
  EXPECT_TRUE(checked.config.script.empty());
  EXPECT_EQ(checked.config.audio.backends, "");
  // The card is optional and is dereferenced next, so its absence must end the test here.
  ASSERT_TRUE(checked.config.devices.soundCard);
  EXPECT_EQ(checked.config.devices.soundCard->basePort, 0x220);
  EXPECT_EQ(checked.config.devices.xmsKb, dev::kDefaultXmsKb);
  // Either variable alone is enough to put the window ahead of headless.
  for (const char* server : {"DISPLAY", "WAYLAND_DISPLAY"})
    EXPECT_EQ(displayNames(configFor({{server, ":1"}}).config), (std::vector<std::string>{"window", "headless"}));
}

TEST(StationConfig, TheTerminalIsForTextModeProgramsAndTheirDefaultOnATerminal) {
  struct Case {
    ProgramDisplay program;
    std::map<std::string, std::string> values;
    std::vector<std::string> displays;
  };
  // The first flag says that the program keeps to text mode, the second that it runs on a
  // terminal.
  const ProgramDisplay textOnTerminal{true, true}, textElsewhere{true, false}, graphicsOnTerminal{false, true};
  // Without a choice, the terminal comes first only for a text program that runs on one.
  // CASCATA_DISPLAY replaces the default list, so a text program elsewhere can still ask for the
  // terminal. For a graphics program the terminal is dropped from the list without a problem as
  // long as another display remains: terminal,window leaves window.
  const std::vector<Case> cases = {
      {textOnTerminal, {}, kDesktop ? Names{"terminal", "window", "headless"} : Names{"terminal", "headless"}},
      {textOnTerminal, {{"DISPLAY", ":1"}}, {"terminal", "window", "headless"}},
      {textElsewhere, {{"DISPLAY", ":1"}}, {"window", "headless"}},
      {graphicsOnTerminal, {}, kDesktop ? Names{"window", "headless"} : Names{"headless"}},
      {textOnTerminal, {{"CASCATA_DISPLAY", "window"}}, {"window"}},
      {textElsewhere, {{"CASCATA_DISPLAY", "Terminal"}}, {"terminal"}},
      {graphicsOnTerminal, {{"CASCATA_DISPLAY", "terminal,window"}}, {"window"}},
  };
  for (const Case& c : cases) {
    // Called directly, because configFor has no way to pass the program's display needs.
    const CheckedStationConfig checked = readStationConfig(
        [&](const char* name) {
          auto found = c.values.find(name);
          return found == c.values.end() ? std::string() : found->second;
        },
        c.program);
    EXPECT_TRUE(checked.problems.empty());
    EXPECT_EQ(displayNames(checked.config), c.displays);
  }
  // Here the terminal is the only display asked for, so dropping it leaves nothing to run on, and
  // that is told as a problem.
  const CheckedStationConfig refused = readStationConfig(
      [](const char* name) { return std::string(name) == "CASCATA_DISPLAY" ? "terminal" : ""; }, graphicsOnTerminal);
  EXPECT_EQ(refused.problems, std::vector<std::string>{"CASCATA_DISPLAY: the terminal shows text mode only, and this "
                                                       "program draws graphics: it needs window or headless"});
}

TEST(StationConfig, ValuesAreTakenWithBackendNamesInAnyCase) {
  test_support::TempFolder folder;
  // The input file has to exist, since a path that cannot be read is itself a problem.
  std::ofstream("in.wav") << "RIFF";
  const CheckedStationConfig checked = configFor({{"CASCATA_DISPLAY", "Headless, WINDOW"},
                                                  {"CASCATA_AUDIO", "WAV,Null"},
                                                  {"CASCATA_AUDIO_IN", "in.wav"},
                                                  {"CASCATA_AUDIO_OUT", "out.wav"},
                                                  {"CASCATA_SOUND_CARD", "NONE"},
                                                  {"CASCATA_XMS_KB", "65535"},
                                                  {"CASCATA_COM2", "Loopback"},
                                                  {"CASCATA_COM3", "none"}});
  // The message is built only when the assertion fails, that is when the list has a first element
  // to show.
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  // The order given is kept, and the space after the comma is not part of the name.
  EXPECT_EQ(displayNames(checked.config), (std::vector<std::string>{"headless", "window"}));
  EXPECT_EQ(checked.config.audio.backends, "wav,null");
  EXPECT_EQ(checked.config.audio.inputPath, "in.wav");
  EXPECT_EQ(checked.config.audio.outputPath, "out.wav");
  EXPECT_FALSE(checked.config.devices.soundCard);
  EXPECT_EQ(checked.config.devices.xmsKb, 65535u);
  // The index is the COM number less one. Unlike the audio names, which come out in lower case,
  // this value keeps its spelling.
  EXPECT_EQ(checked.config.serial.ports[1], "Loopback");
  const dev::SerialPortsConfig& uarts = checked.config.devices.serialPorts;
  // COM1 and COM4 are not set and COM3 is none: either way the port has no UART.
  EXPECT_FALSE(uarts[0] || uarts[2] || uarts[3]);
  ASSERT_TRUE(uarts[1]);
  // The usual address and interrupt of COM2 on a PC.
  EXPECT_EQ(uarts[1]->basePort, 0x2F8);
  EXPECT_EQ(uarts[1]->irq, 3);
  EXPECT_TRUE(configFor({{"CASCATA_SOUND_CARD", "Sb16"}}).config.devices.soundCard);
  // None leaves the size without a value, while 0 is kept as a size of zero.
  EXPECT_EQ(configFor({{"CASCATA_XMS_KB", "None"}}).config.devices.xmsKb, std::nullopt);
  EXPECT_EQ(configFor({{"CASCATA_XMS_KB", "0"}}).config.devices.xmsKb, 0u);
}

TEST(StationConfig, ABadValueGetsOneLineNamingTheVariableTheValueAndWhatItTakes) {
  struct Case {
    const char* variable;
    const char* value;
    std::string line;
  };
  // A number must be good as a whole, so 64k is not read as 64, and 70000 is over the limit of
  // 65535. In a list only the wrong item is quoted, tty out of window,tty, but a list with no name
  // in it is quoted whole. One leading minus is part of a PTT line name, two are not. A rigctld
  // port that is empty or above 65535 is refused.
  const Case cases[] = {
      {"CASCATA_DISPLAY", "teletype", "CASCATA_DISPLAY: unknown display \"teletype\" (known: terminal, window, headless)"},
      {"CASCATA_DISPLAY", "window,tty", "CASCATA_DISPLAY: unknown display \"tty\" (known: terminal, window, headless)"},
      {"CASCATA_DISPLAY", " , ", "CASCATA_DISPLAY: \" , \" names no display (known: terminal, window, headless)"},
      {"CASCATA_AUDIO", "speaker", "CASCATA_AUDIO: unknown audio backend \"speaker\" (known: device, wav, null)"},
      {"CASCATA_SOUND_CARD", "sb17", "CASCATA_SOUND_CARD: \"sb17\" is neither sb16 nor none"},
      {"CASCATA_XMS_KB", "abc", "CASCATA_XMS_KB: \"abc\" is neither a size in KB (0 to 65535) nor none"},
      {"CASCATA_XMS_KB", "70000", "CASCATA_XMS_KB: \"70000\" is neither a size in KB (0 to 65535) nor none"},
      {"CASCATA_XMS_KB", "-1", "CASCATA_XMS_KB: \"-1\" is neither a size in KB (0 to 65535) nor none"},
      {"CASCATA_XMS_KB", "64k", "CASCATA_XMS_KB: \"64k\" is neither a size in KB (0 to 65535) nor none"},
      {"CASCATA_SCRIPT", "/nonexistent/run.script",
       "CASCATA_SCRIPT: cannot read the script /nonexistent/run.script: No such file or directory"},
      {"CASCATA_KEEP_WINDOW", "no", "CASCATA_KEEP_WINDOW: \"no\" is neither 0 nor 1"},
      {"CASCATA_COM3", "ttyS0",
       std::string("CASCATA_COM3: \"ttyS0\" is neither loopback, none nor a serial device such as ") + kDeviceExample},
      {"CASCATA_PTT_LINES", "cts", "CASCATA_PTT_LINES: \"cts\" is none of both, rts, dtr, -both, -rts, -dtr"},
      {"CASCATA_PTT_LINES", "--rts", "CASCATA_PTT_LINES: \"--rts\" is none of both, rts, dtr, -both, -rts, -dtr"},
      {"CASCATA_PTT", "vox", "CASCATA_PTT: \"vox\" is not rigctld, rigctld:HOST or rigctld:HOST:PORT"},
      {"CASCATA_PTT", "rigctld:radio:99999",
       "CASCATA_PTT: \"rigctld:radio:99999\" is not rigctld, rigctld:HOST or rigctld:HOST:PORT"},
      {"CASCATA_PTT", "rigctld:radio:", "CASCATA_PTT: \"rigctld:radio:\" is not rigctld, rigctld:HOST or rigctld:HOST:PORT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    // Comparing the whole list also checks that a bad value gives no second problem.
    EXPECT_EQ(configFor({{c.variable, c.value}}).problems, std::vector<std::string>{c.line});
  }
  // Every bad value is told, not only the first.
  EXPECT_EQ(configFor({{"CASCATA_AUDIO", "speaker"}, {"CASCATA_XMS_KB", "abc"}}).problems.size(), 2u);
}

// The host's own files: inputs only as regular files (a folder, a FIFO or /dev/zero would
// abort the run, hold it for ever or fill the memory), outputs where they can be written.
TEST(StationConfig, HostFilesThatCannotBeUsedAreToldBeforeTheRun) {
  test_support::TempFolder folder;
  std::filesystem::create_directory("folder");
#ifdef CASCATA_TEST_UNIX_FILES
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
#endif
  std::ofstream("in.wav") << "RIFF";
  // One millisecond over the limit: a day is 24 * 60 * 60 * 1000 = 86400000 ms.
  std::ofstream("long.script") << "wait 86400001\n";
  struct Case {
    const char* variable;
    const char* value;
    std::string line;
  };
  // A file that cannot be used is told under the name of its variable, followed by the reason. A
  // mistake inside a script that could be read is told under the script's file name instead, with
  // the parser's own message after it. The output in nowhere fails because its folder does not
  // exist.
  const Case cases[] = {
      {"CASCATA_AUDIO_IN", "folder", "CASCATA_AUDIO_IN: cannot read \"folder\": it is a folder"},
#ifdef CASCATA_TEST_UNIX_FILES
      {"CASCATA_AUDIO_IN", "/dev/zero", "CASCATA_AUDIO_IN: cannot read \"/dev/zero\": it is not a regular file"},
      {"CASCATA_AUDIO_IN", "pipe", "CASCATA_AUDIO_IN: cannot read \"pipe\": it is not a regular file"},
#endif
      {"CASCATA_AUDIO_IN", "none.wav", "CASCATA_AUDIO_IN: cannot read \"none.wav\": No such file or directory"},
      {"CASCATA_SCRIPT", "folder", "CASCATA_SCRIPT: cannot read the script folder: it is a folder"},
#ifdef CASCATA_TEST_UNIX_FILES
      {"CASCATA_SCRIPT", "/dev/zero", "CASCATA_SCRIPT: cannot read the script /dev/zero: it is not a regular file"},
      {"CASCATA_SCRIPT", "pipe", "CASCATA_SCRIPT: cannot read the script pipe: it is not a regular file"},
#endif
      {"CASCATA_SCRIPT", "long.script",
       "long.script: script line 1: a wait is at most 86400000 ms (a day): wait 86400001"},
      {"CASCATA_AUDIO_OUT", "folder", "CASCATA_AUDIO_OUT: cannot write \"folder\": it is a folder"},
      {"CASCATA_AUDIO_OUT", "nowhere/out.wav",
       "CASCATA_AUDIO_OUT: cannot write \"nowhere/out.wav\": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    EXPECT_EQ(configFor({{c.variable, c.value}}).problems, std::vector<std::string>{c.line});
  }
#ifdef CASCATA_TEST_UNIX_FILES
  const char* const nullDevice = "/dev/null";
#else
  const char* const nullDevice = "NUL";
#endif
  // An output may exist already, and it may be the null device: the rule that only regular files
  // will do holds for inputs.
  for (const char* good : {"in.wav", nullDevice}) EXPECT_TRUE(configFor({{"CASCATA_AUDIO_OUT", good}}).problems.empty());
  EXPECT_TRUE(configFor({{"CASCATA_AUDIO_IN", "in.wav"}}).problems.empty()) << "a bad WAV is the backend's to tell";
}

TEST(StationConfig, ThePttSettingsNameTheKeyingLinesAndTheRigControlDaemon) {
  struct Lines {
    const char* value;
    PttLines lines;
  };
  // The values stand for dtr, rts and keyOnLow. A leading minus keeps the choice of lines and sets
  // keyOnLow, so rts is false, true, false and -rts is false, true, true. An empty value means
  // both lines, keyed high.
  for (Lines c : {Lines{"", {true, true, false}}, Lines{"Both", {true, true, false}}, Lines{"rts", {false, true, false}},
                  Lines{"DTR", {true, false, false}}, Lines{"-rts", {false, true, true}}, Lines{"-both", {true, true, true}}}) {
    const PttLines lines = configFor({{"CASCATA_PTT_LINES", c.value}}).config.serial.pttLines;
    EXPECT_EQ((std::tuple{lines.dtr, lines.rts, lines.keyOnLow}), (std::tuple{c.lines.dtr, c.lines.rts, c.lines.keyOnLow}))
        << c.value;
  }
  struct Daemon {
    const char* value;
    const char* host;
    const char* port;
  };
  // A missing host becomes localhost and a missing port 4532. The host may also be left empty
  // before a port, as in rigctld::4534, whereas an empty port after a host is a problem. The word
  // rigctld is taken in any case.
  for (Daemon c : {Daemon{"rigctld", "localhost", "4532"}, Daemon{"RigCtlD:shack-pi", "shack-pi", "4532"},
                   Daemon{"rigctld:127.0.0.1:4533", "127.0.0.1", "4533"}, Daemon{"rigctld::4534", "localhost", "4534"}}) {
    const CheckedStationConfig checked = configFor({{"CASCATA_PTT", c.value}});
    // The daemon setting is optional, so it must be there before its host and port are read.
    ASSERT_TRUE(checked.config.serial.rigctld) << c.value;
    EXPECT_EQ(checked.config.serial.rigctld->host, c.host);
    EXPECT_EQ(checked.config.serial.rigctld->port, c.port);
    // Keying through the daemon needs no cable: every port has its UART for the program to write to.
    for (const auto& uart : checked.config.devices.serialPorts) EXPECT_TRUE(uart) << c.value;
  }
  // Without CASCATA_PTT no daemon is set up.
  EXPECT_FALSE(configFor({}).config.serial.rigctld);
}

TEST(StationConfig, TheScriptIsReadAndCheckedBeforeTheRun) {
  test_support::TempFolder folder;
  std::ofstream("good.script") << "# a comment\nkey Enter\nwait 100\n";
  std::ofstream("bad.script") << "key Enter\nstamp 3\n";
  const CheckedStationConfig good = configFor({{"CASCATA_SCRIPT", "good.script"}});
  EXPECT_TRUE(good.problems.empty());
  // The comment line gives no command, so three lines leave two.
  EXPECT_EQ(good.config.script.size(), 2u);
  const CheckedStationConfig bad = configFor({{"CASCATA_SCRIPT", "bad.script"}});
  // Parsing reports one problem for the file; the count is checked before the element is used.
  ASSERT_EQ(bad.problems.size(), 1u);
  // Only the start is compared, as the parser's wording has its own tests.
  EXPECT_EQ(bad.problems[0].rfind("bad.script: ", 0), 0u) << bad.problems[0];
}

}  // namespace
}  // namespace cascata::host
