/*
 * Calls the preview and report commands as plain functions within the test process and checks
 * status, output and files left behind. The run helper builds the argument array and captures both
 * streams, and the tests write their sound files by relative name. Unusable files must end with
 * status 1 and mistakes in the arguments with 98.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cascata/preview_command.hpp"
#include "cascata/report_command.hpp"
#include "preview/tests/preview_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::station {
namespace {

using namespace preview::testing;
namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out, err;
};

Ran run(int (*command)(int, const char* const*), std::vector<std::string> arguments) {
  // Slot 0 stands where main puts the subcommand's name. The other pointers go into arguments, a
  // copy that lives until the command has returned.
  std::vector<const char*> argv{"cascata test"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  Ran ran;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  ran.status = command(static_cast<int>(argv.size()), argv.data());
  ran.out = ::testing::internal::GetCapturedStdout();
  ran.err = ::testing::internal::GetCapturedStderr();
  return ran;
}

std::vector<std::int16_t> tone(int rateHz, double seconds, double amplitude = 10000) {
  return soundOf(rateHz, seconds, [&](std::size_t n) { return sine(1500, amplitude, n, rateHz); }).samples;
}

// GoogleTest makes a new fixture, and so a new folder, for each test.
class Commands : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
};

// Whatever is wrong with the sound file, both subcommands say it in one line naming the file,
// end with status 1, and leave no picture behind.
TEST_F(Commands, BadInputIsOneLineANonZeroStatusAndNoPicture) {
  struct Case {
    std::string name, bytes;
  };
  // In turn: text that is no sound, a WAV made with an explicit size argument, a file of no bytes,
  // and a WAV at a rate of 500 Hz.
  const Case cases[] = {
      {"notes.wav", "these are my notes\n"},
      {"cut.wav", wavBytes(11025, tone(11025, 1.0), 11025 * 2)},
      {"empty.wav", ""},
      {"slow.wav", wavBytes(500, tone(500, 1.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.name, c.bytes);
    using Command = int (*)(int, const char* const*);
    const std::pair<Command, std::vector<std::string>> commands[] = {
        {runPreviewCommand, {c.name, "-o", "picture.png"}}, {runReportCommand, {c.name}}};
    for (const auto& [command, arguments] : commands) {
      const Ran ran = run(command, arguments);
      EXPECT_EQ(ran.status, 1);
      // One newline in all proves that the message is a single line and that no usage text follows
      // it.
      EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
      EXPECT_NE(ran.err.find("\"" + c.name + "\": "), std::string::npos) << ran.err;
      EXPECT_EQ(ran.out, "");
    }
    EXPECT_FALSE(fs::exists("picture.png"));
  }
  // The inputs alone may be left, one for each case, so a stray file under any other name fails
  // here too.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator())), std::size(cases));
}

TEST_F(Commands, MistakesInTheArgumentsGiveTheUsageAndStatus98) {
  // The sound file is a good one, so a 98 can come only from the arguments; an unreadable file
  // would give 1.
  writeFile("tone.wav", wavBytes(11025, tone(11025, 1.0)));
  const std::pair<int (*)(int, const char* const*), std::vector<std::string>> cases[] = {
      {runPreviewCommand, {}},
      {runPreviewCommand, {"tone.wav", "-o", "-"}},
      {runPreviewCommand, {"tone.wav", "--low", "2000", "--high", "1000", "-o", "p.png"}},
      {runPreviewCommand, {"tone.wav", "--speed", "2", "-o", "p.png"}},
      {runReportCommand, {"tone.wav", "--band", "2700-300"}},
      {runReportCommand, {"tone.wav", "--band", "low"}},
  };
  for (const auto& [command, arguments] : cases) {
    const Ran ran = run(command, arguments);
    EXPECT_EQ(ran.status, 98) << ran.err;
    // The newline before the usage shows that a line with the mistake itself comes first.
    EXPECT_NE(ran.err.find("\nUsage: cascata "), std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists("p.png"));
  }
}

TEST_F(Commands, ThePreviewIsWrittenAndTheReportReadsTheVerdict) {
  // 40000 is more than the 32767 a 16-bit sample holds. The sine passes that limit from about 55
  // to 125 degrees, and samples at 11025 Hz lie about 49 degrees apart, so some peaks have two
  // samples in a row over it, which is what the clipped verdict asks for.
  writeFile("clipped.wav", wavBytes(11025, tone(11025, 3.0, 40000)));
  const Ran preview = run(runPreviewCommand, {"clipped.wav", "-o", "clipped.png"});
  EXPECT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(preview.out, "clipped.png: the waterfall of clipped.wav (3.0 s)\n");
  EXPECT_TRUE(fs::exists("clipped.png"));

  const Ran report = run(runReportCommand, {"clipped.wav"});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("\nverdict               clipped"), std::string::npos) << report.out;
  // --quiet is given on purpose: the JSON must be printed all the same.
  const Ran json = run(runReportCommand, {"clipped.wav", "--json", "--quiet"});
  EXPECT_NE(json.out.find("\"clipped\": true"), std::string::npos) << json.out;
  // The whole object sits on one line, so a script can read it as such.
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 1);
}

}  // namespace
}  // namespace cascata::station
