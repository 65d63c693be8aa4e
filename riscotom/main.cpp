#include "platform/host/launch.hpp"
#include "riscotom/program_about.hpp"
#include "riscotom/riscotom_program.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::riscotom::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, cascata::riscotom::runRiscotom);
}
