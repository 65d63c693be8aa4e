/*
 * Ends with the status from answerArguments if the arguments yield one; otherwise hands runAssina
 * to launchProgram and returns its status.
 */
#include "assina/assina_program.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  constexpr cascata::host::ProgramAbout kAbout{
      "assina",
      "makes a call-sign ID sound for MMSSTV and edits MMSSTV's settings to play it."};
  if (auto status = cascata::host::answerArguments(kAbout, argc, argv)) return *status;
  return cascata::host::launchProgram("assina", cascata::assina::runAssina);
}
