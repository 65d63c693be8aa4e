/*
 * Checks the command line that programs share: options of their own, the common output and quiet
 * options, help, version and refusals. parse gives no value when the program should go on and an
 * exit status when it should end, so the tests read that result together with given() and the text
 * caught from standard output or standard error. Every parse gets a fresh object, so that no value
 * left by an earlier one can pass for its result.
 */
#include "platform/cli/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cascata::cli {
namespace {

ProgramHelp exampleHelp() {
  return {"fotosom",
          "turns a picture into a sound that paints it on a waterfall.",
          {"[OPTIONS] PICTURE..."},
          {{"Exit status", {{"0", "the pictures were turned into sound"}, {"98", "a bad argument"}}}},
          "The README tells more."};
}

// A command line of a program with options of its own, as a program registers them.
struct Example {
  CommandLine line{exampleHelp()};
  int widthHz = 2000;
  std::vector<std::string> pictures;

  // CLI11 keeps references to widthHz and pictures and writes into them while parsing, so an
  // Example has to stay where it was built.
  Example() {
    line.app().add_option("--width", widthHz, "the width on the waterfall")->type_name("HZ")->check(CLI::Range(500, 2400));
    line.app().add_option("pictures", pictures, "the pictures to turn into sound")->required()->type_name("PICTURE...");
    line.addOutput("the sound file, - for standard output");
  }

  // Puts the program name in front as argv[0] and counts it in argc. The list comes by value, so
  // the caller's cases stay as they were.
  std::optional<int> parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "fotosom");
    return line.parse(static_cast<int>(arguments.size()), arguments.data());
  }
};

TEST(CommandLine, GnuSpellingsOfOptionsAllReachTheProgram) {
  struct Case {
    std::vector<const char*> arguments;
    int widthHz;
    std::string output;
    bool quiet;
  };
  // In "-qo z.wav" a flag is bundled with an option whose value is the next argument, and "--"
  // makes "-a.bmp" a picture instead of options. Without --width the initial 2000 has to survive,
  // and without -o the output stays empty.
  const Case cases[] = {
      {{"--width", "1000", "-o", "x.wav", "a.bmp"}, 1000, "x.wav", false},
      {{"--width=900", "--output=y.wav", "a.bmp"}, 900, "y.wav", false},
      {{"a.bmp", "-qo", "z.wav"}, 2000, "z.wav", true},
      {{"-o", "-", "--quiet", "a.bmp"}, 2000, "-", true},
      {{"--", "-a.bmp"}, 2000, "", false},
  };
  for (const Case& c : cases) {
    Example example;
    EXPECT_EQ(example.parse(c.arguments), std::nullopt) << c.arguments.front();
    EXPECT_TRUE(example.line.given());
    EXPECT_EQ(example.widthHz, c.widthHz);
    EXPECT_EQ(example.line.output(), c.output);
    EXPECT_EQ(example.line.quiet(), c.quiet);
    EXPECT_FALSE(example.pictures.empty());
  }
}

TEST(CommandLine, AMistakeIsOneLineThenTheUsageAnd98) {
  // 3000 lies above the upper bound of 2400, "x" is no number, and --width or -o alone lacks its
  // value.
  const std::vector<std::vector<const char*>> mistakes = {
      {"--widht", "1000", "a.bmp"}, {"--width", "3000", "a.bmp"}, {"--width"}, {"-o"}, {}, {"--width", "x", "a.bmp"}};
  for (const auto& arguments : mistakes) {
    Example example;
    ::testing::internal::CaptureStderr();
    // The empty entry runs as --quiet alone: an argument is there, but the required PICTURE is
    // missing.
    const auto status = arguments.empty() ? example.parse({"--quiet"}) : example.parse(arguments);
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kBadArgumentStatus) << text;
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(text.rfind("fotosom: ", 0), 0u) << text;
    EXPECT_NE(text.find("\nUsage: fotosom [OPTIONS] PICTURE..."), std::string::npos) << text;
  }
  // A program that gave no usage of its own still gets one.
  CommandLine bare({"politon", "turns text into a sound.", {}, {}, {}});
  bool play = false;
  bare.app().add_flag("--play", play, "play it");
  const char* argv[] = {"politon", "--plya"};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(bare.parse(2, argv), kBadArgumentStatus);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("\nUsage: politon [OPTIONS]   (politon --help tells more)\n"),
            std::string::npos);
}

TEST(CommandLine, HelpListsTheOptionsAndSectionsAndVersionNamesTheSuite) {
  for (const char* flag : {"-h", "--help"}) {
    Example example;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(example.parse({flag}), 0);
    const std::string text = ::testing::internal::GetCapturedStdout();
    // The line breaks and blanks pin the layout too: the seven blanks are as wide as "Usage: ",
    // and option names stand two blanks in.
    for (const char* part : {"fotosom: turns a picture", "\n       fotosom [OPTIONS] PICTURE...\n",
                             "\n  -h, --help ", "\n  -o, --output FILE ", "\n  --width HZ ", "\n  -q, --quiet ",
                             "\n  PICTURE... ", "\nExit status:\n  0 ", "\nThe README tells more.\n"})
      EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_FALSE(example.line.given());
  }
  Example example;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(example.parse({"--version"}), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string("fotosom (Cascata) ") + kSuiteVersion + "\n");
}

TEST(CommandLine, AProgramWithoutOptionsRunsItsScreensAndRefusesEveryArgument) {
  CommandLine line(exampleHelp());
  const char* none[] = {"pinoscom"};
  EXPECT_EQ(line.parse(1, none), std::nullopt);
  EXPECT_FALSE(line.given());

  // --help is taken only as the sole argument, so giving it twice is refused. The first entry
  // spells out its type because the braced list gets its element type from it.
  for (std::vector<const char*> argv : {std::vector<const char*>{"fotosom", "px0aaa.bmp"},
                                        {"fotosom", "--help", "--help"}, {"fotosom", "--quiet"}}) {
    CommandLine refusing(exampleHelp());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(refusing.parse(static_cast<int>(argv.size()), argv.data()), kBadArgumentStatus);
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(text.rfind(std::string("fotosom: takes no arguments (given \"") + argv[1] + "\")", 0), 0u) << text;
    // The first line break is also the last character, so no usage line follows, unlike the
    // refusal of a program with options.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
  }
  CommandLine helped(exampleHelp());
  const char* help[] = {"fotosom", "--help"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(helped.parse(2, help), 0);
  const std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.find("--quiet"), std::string::npos) << "nothing to be quiet about";
}

}  // namespace
}  // namespace cascata::cli
