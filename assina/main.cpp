#include "assina/assina_program.hpp"
#include "assina/program_about.hpp"
#include "platform/host/launch.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::assina::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, cascata::assina::runAssina);
}
