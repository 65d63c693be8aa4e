#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"
#include "riscotom/riscotom_program.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "riscotom",
      "an 88 x 62 drawing editor whose drawing becomes a sound that paints it on a waterfall.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("riscotom", cascata::riscotom::runRiscotom);
}
