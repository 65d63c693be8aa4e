#include "platform/host/launch.hpp"
#include "politon-live/live_program.hpp"
#include "politon-live/program_about.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::live::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, cascata::live::runPolitonLive);
}
