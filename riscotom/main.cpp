/*
 * Lets answerArguments deal with the command line first; a status it returns becomes the exit
 * code, and otherwise the host launches the editor.
 */
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"
#include "riscotom/riscotom_program.hpp"

int main(int argc, char** argv) {
  constexpr cascata::host::ProgramAbout kAbout{
      "riscotom",
      "an 88 x 62 drawing editor whose drawing becomes a sound that paints it on a waterfall."};
  if (auto status = cascata::host::answerArguments(kAbout, argc, argv)) return *status;
  return cascata::host::launchProgram("riscotom", cascata::riscotom::runRiscotom);
}
