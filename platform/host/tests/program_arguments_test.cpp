/*
 * Checks texts that a user meets around the start of a program: the help with its exit statuses
 * and manual, the warnings about misspelt setting names, and the way long values are shortened in
 * messages. Made-up program descriptions, names and values go in, and the wording or order of the
 * resulting text is compared.
 */
#include "platform/host/program_arguments.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/host/station_variables.hpp"

namespace cascata::host {
namespace {

TEST(ProgramArguments, HelpGivesTheProgramsOwnStatusesThenTheSuitesAndItsManual) {
  const ProgramAbout about{"fotosom", "turns a picture into a sound.", {}, {}, {{"254", "no graphics"}}};
  cli::CommandLine line(programHelp(about));
  const std::string text = line.helpText();
  // The line end and blanks in front make the search find the entry in the list of statuses and
  // not the same digits elsewhere.
  const std::size_t own = text.find("\n  254 "), bad = text.find("\n  98 "), script = text.find("\n  99 ");
  ASSERT_NE(own, std::string::npos) << text;
  EXPECT_LT(own, bad);
  EXPECT_LT(bad, script);
  // Not installed, the program names its manual in the source tree: on the same line or, where
  // the source tree's path is long (a CI clone's folder), wrapped onto the next.
  std::string flat = text;
  // Line ends become blanks, so the sentence is found whether or not it was wrapped.
  std::replace(flat.begin(), flat.end(), '\n', ' ');
  EXPECT_NE(flat.find("Its manual tells more: " CASCATA_SOURCE_DIR "/docs/fotosom.md"), std::string::npos) << text;
}

TEST(StationVariables, AMisspeltSettingIsOneLineNamingTheNearestAndTheSuitesOwnAreLeftAlone) {
  // A correct name, a name of the test suite, a foreign one and one in small letters give no
  // warning. The three others are told in the order they stand here.
  const std::vector<std::string> names = {"CASCATA_AUDIO_OUTT", "CASCATA_AUDIO_OUT", "PATH", "CASCATA_TEST_FORK",
                                          "CASCATA_COM5", "CASCATA_DISPLY", "cascata_display"};
  const std::vector<std::string> expected = {
      "politon: CASCATA_AUDIO_OUTT is no setting of Cascata and is left alone; did you mean CASCATA_AUDIO_OUT?",
      "politon: CASCATA_COM5 is no setting of Cascata and is left alone; did you mean CASCATA_COM1?",
      "politon: CASCATA_DISPLY is no setting of Cascata and is left alone; did you mean CASCATA_DISPLAY?",
  };
  EXPECT_EQ(misspeltVariableWarnings("politon", names), expected);
}

TEST(StationVariables, AValueLongerThan200CharactersIsCutInItsLine) {
  EXPECT_EQ(quotedValue("rts"), "\"rts\"");
  // Exactly 200 characters are still shown whole. Beyond that the first 200 are kept and the full
  // length is told.
  EXPECT_EQ(quotedValue(std::string(200, 'x')), "\"" + std::string(200, 'x') + "\"");
  EXPECT_EQ(quotedValue(std::string(5000, 'x')), "\"" + std::string(200, 'x') + "...\" (5000 characters)");
  // shownValue cuts at the same length but adds no quotes.
  EXPECT_EQ(shownValue(std::string(201, 'x')), std::string(200, 'x') + "... (201 characters)");
}

}  // namespace
}  // namespace cascata::host
