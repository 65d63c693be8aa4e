/*
 * Checks answerArguments, which settles a command line before the program runs: it gives an exit
 * code when the process is to end and nullopt when the program is to go on. The tests capture
 * standard output or standard error around the call and compare the text.
 */
#include "platform/host/program_arguments.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cascata::host {
namespace {

constexpr ProgramAbout kAbout{"fotosom", "turns a picture into a sound that paints it on a waterfall."};

TEST(ProgramArguments, HelpAndVersionAnswerOnStandardOutput) {
  const char* help[] = {"fotosom", "--help"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(answerArguments(kAbout, 2, help), 0);
  const std::string text = ::testing::internal::GetCapturedStdout();
  for (const char* part : {"fotosom: turns a picture", "CASCATA_DISPLAY", "CASCATA_KEEP_WINDOW", "  98 ", "  99 ",
                           "README.md"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  const char* version[] = {"fotosom", "--version"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(answerArguments(kAbout, 2, version), 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("fotosom (Cascata) ", 0), 0u);
}

TEST(ProgramArguments, AnyOtherArgumentIsOneLineAnd98AndNoneRunsTheProgram) {
  const char* picture[] = {"fotosom", "px0aaa.bmp"};
  const char* twoHelps[] = {"fotosom", "--help", "--help"};
  for (const char* const* argv : {picture, twoHelps}) {
    ::testing::internal::CaptureStderr();
    // The count has to fit the array: 2 for picture, 3 for twoHelps.
    EXPECT_EQ(answerArguments(kAbout, argv == picture ? 2 : 3, argv), 98);
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.rfind("fotosom: takes no arguments (given \"", 0), 0u) << line;
    // The first newline is also the last character. Empty output would pass here, but fails the
    // prefix test above.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
  }
  const char* none[] = {"fotosom"};
  EXPECT_EQ(answerArguments(kAbout, 1, none), std::nullopt);
}

}  // namespace
}  // namespace cascata::host
