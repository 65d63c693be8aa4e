#include "fotosom/converter.hpp"
#include "fotosom/program_about.hpp"
#include "platform/host/launch.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::fotosom::programAbout();
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram(about, [](cascata::Pc& pc) { cascata::fotosom::runConverter(pc); });
}
