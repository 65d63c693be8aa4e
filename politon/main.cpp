#include "platform/host/launch.hpp"
#include "politon/politon_program.hpp"
#include "politon/program_about.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::politon::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, cascata::politon::runPoliton);
}
