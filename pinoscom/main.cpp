#include "pinoscom/tester.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "pinoscom",
      "a serial-port control-line tester: sets DTR and RTS and shows what CTS, DSR, DCD "
      "and RI say.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("pinoscom", cascata::pinoscom::runPinoscom, cascata::host::ProgramScreen::Text);
}
