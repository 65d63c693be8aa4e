/*
 * Runs the tester as a program: arguments that answerArguments() handles end it with their status,
 * and otherwise runPinoscom is launched on a text screen.
 */
#include "pinoscom/tester.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  constexpr cascata::host::ProgramAbout kAbout{
      "pinoscom",
      "a serial-port control-line tester: sets DTR and RTS and shows what CTS, DSR, DCD "
      "and RI say."};
  if (auto status = cascata::host::answerArguments(kAbout, argc, argv)) return *status;
  return cascata::host::launchProgram("pinoscom", cascata::pinoscom::runPinoscom, cascata::host::ProgramScreen::Text);
}
