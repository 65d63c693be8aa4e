#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"
#include "politon-live/live_program.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "politon-live",
      "a live station: a waterfall receiver, typed text sent as tones, the transmitter "
      "keyed on a serial port.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("politon-live", cascata::live::runPolitonLive);
}
