#include "assina/assina_program.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "assina",
      "makes a call-sign ID sound for MMSSTV and edits MMSSTV's settings to play it.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("assina", cascata::assina::runAssina);
}
