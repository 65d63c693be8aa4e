#include "platform/host/launch.hpp"
#include "politon-live/live_program.hpp"
#include "politon-live/program_about.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::live::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  // A bad value is told by the launcher, which then does not start the run.
  std::vector<std::string> toldByTheLauncher;
  const cascata::host::IdentificationSettings id =
      cascata::host::readIdentification(cascata::host::processEnvironment(), toldByTheLauncher);
  return cascata::host::launchProgram(about, [&id](cascata::Pc& pc) { cascata::live::runPolitonLiveWithId(pc, id); });
}
