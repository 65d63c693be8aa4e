/*
 * Lets answerArguments look at the command line first and returns its status if it gives one;
 * otherwise launchProgram runs runPolitonLive and supplies the exit status.
 */
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"
#include "politon-live/live_program.hpp"

int main(int argc, char** argv) {
  constexpr cascata::host::ProgramAbout kAbout{
      "politon-live",
      "a live station: a waterfall receiver, typed text sent as tones, the transmitter "
      "keyed on a serial port."};
  if (auto status = cascata::host::answerArguments(kAbout, argc, argv)) return *status;
  return cascata::host::launchProgram("politon-live", cascata::live::runPolitonLive);
}
