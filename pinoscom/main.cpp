/*
 * Parses the command line first and, when that yields a status, exits with it; otherwise launches
 * the tester on a text screen.
 */
#include "pinoscom/program_about.hpp"
#include "pinoscom/tester.hpp"
#include "platform/host/launch.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::pinoscom::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, cascata::pinoscom::runPinoscom, cascata::host::ProgramScreen::Text);
}
