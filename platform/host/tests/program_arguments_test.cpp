#include "platform/host/program_arguments.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cascata::host {
namespace {

TEST(ProgramArguments, HelpNamesTheSettingsTheStatusesAndTheReadme) {
  cli::CommandLine line(programHelp({"fotosom", "turns a picture into a sound that paints it on a waterfall.", {}}));
  const std::string text = line.helpText();
  for (const char* part : {"fotosom: turns a picture", "CASCATA_DISPLAY", "CASCATA_KEEP_WINDOW", "  98 ", "  99 ",
                           "README.md"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace cascata::host
