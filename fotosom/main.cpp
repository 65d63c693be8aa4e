/*
 * Answers the command-line arguments first and exits with that status if there is one; otherwise
 * it launches the converter, whose exit code becomes the program's.
 */
#include "fotosom/converter.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  constexpr cascata::host::ProgramAbout kAbout{
      "fotosom",
      "turns a 24-bit BMP picture into a sound file (WAV, or MMV for MMSSTV) "
      "that paints the picture on a receiving station's waterfall."};
  if (auto status = cascata::host::answerArguments(kAbout, argc, argv)) return *status;
  return cascata::host::launchProgram("fotosom", [](cascata::Pc& pc) { cascata::fotosom::runConverter(pc); });
}
