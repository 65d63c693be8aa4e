// Each program's --help against what the program really does: the settings it names are
// exactly those its launch reads, and its statuses and manual are its own.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assina/program_about.hpp"
#include "fotosom/program_about.hpp"
#include "pinoscom/program_about.hpp"
#include "platform/host/station_config.hpp"
#include "politon-live/program_about.hpp"
#include "politon/program_about.hpp"
#include "riscotom/program_about.hpp"
#include "tests/support/help_sections.hpp"

namespace cascata {
namespace {

// Holds references, not copies, so each programAbout() must return an object that outlives this
// list.
const std::vector<std::reference_wrapper<const host::ProgramAbout>> kPrograms = {
    fotosom::programAbout(), politon::programAbout(),  riscotom::programAbout(),
    assina::programAbout(),  live::programAbout(),     pinoscom::programAbout()};

// The suite's settings the launcher asks the environment for, for a program that uses so much.
std::set<std::string> settingsAskedFor(const host::StationUse& use) {
  // The environment passed in is a recorder: it notes each name that begins with CASCATA_ and
  // answers with an empty string, as if nothing were set. What the launch reads is thus observed,
  // not taken from a list.
  std::set<std::string> asked;
  const host::Environment recording = [&](const char* name) {
    if (std::string(name).rfind("CASCATA_", 0) == 0) asked.insert(name);
    return std::string();
  };
  // Both modes are tried and their names merged, so a setting that is read in just one of them
  // still counts.
  for (bool textMode : {false, true}) host::readStationConfig(recording, {textMode, false}, use);
  return asked;
}

TEST(ProgramHelp, EachProgramNamesExactlyTheSettingsItReads) {
  std::set<std::string> readBySome;
  for (const host::ProgramAbout& about : kPrograms) {
    SCOPED_TRACE(about.name);
    cli::CommandLine line(host::programHelp(about));
    const std::set<std::string> read = settingsAskedFor(about.uses);
    // Equality works both ways: a setting read but not named in the help fails, and so does one
    // named but never read.
    EXPECT_EQ(test_support::helpSectionTerms(line.helpText(), "Environment"), read);
    readBySome.insert(read.begin(), read.end());
  }
  // And every setting of the suite is read by some program.
  std::set<std::string> suite;
  for (const host::StationVariable& variable : host::stationVariables()) suite.insert(variable.name);
  // The merged names must equal the suite's list, so a listed variable that none of these programs
  // reads fails here.
  EXPECT_EQ(readBySome, suite);
}

TEST(ProgramHelp, EachProgramGivesItsOwnStatusesAndItsManual) {
  struct Case {
    const host::ProgramAbout& about;
    std::set<std::string> statuses;
  };
  // These are added to the expected statuses of each program below. Terms are compared as text, so
  // "130, 143" is one term and "2..103" is not expanded into numbers.
  const std::set<std::string> suite = {"97", "98", "99", "130, 143"};
  const Case cases[] = {
      {fotosom::programAbout(), {"0", "1", "2..103", "254"}},
      {politon::programAbout(), {"0", "1", "2", "3..103", "16", "254"}},
      {riscotom::programAbout(), {"0", "1", "2..103", "254"}},
      {assina::programAbout(), {"0", "1", "2", "3..103", "254"}},
      {live::programAbout(), {"0", "2", "254"}},
      {pinoscom::programAbout(), {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about.name);
    cli::CommandLine line(host::programHelp(c.about));
    const std::string help = line.helpText();
    std::set<std::string> expected = c.statuses;
    expected.insert(suite.begin(), suite.end());
    EXPECT_EQ(test_support::helpSectionTerms(help, "Exit status"), expected);
    // The path is built from the program's own name, so help that points to another program's
    // manual fails. Opening the file below then shows that the manual is really there.
    const std::string manual = CASCATA_SOURCE_DIR "/docs/" + c.about.name + ".md";
    EXPECT_NE(help.find("Its manual tells more: " + manual), std::string::npos) << help;
    EXPECT_TRUE(std::ifstream(manual).good()) << manual;
  }
}

}  // namespace
}  // namespace cascata
