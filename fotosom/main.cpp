#include "fotosom/converter.hpp"
#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "fotosom",
      "turns a 24-bit BMP picture into a sound file (WAV, or MMV for MMSSTV) "
      "that paints the picture on a receiving station's waterfall.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("fotosom", [](cascata::Pc& pc) { cascata::fotosom::runConverter(pc); });
}
