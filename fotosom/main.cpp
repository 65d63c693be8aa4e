/*
 * Chooses between two ways to run: with something given on the command line it converts the named
 * pictures as a batch, otherwise it starts the interactive converter.
 */
#include "fotosom/command_line.hpp"
#include "fotosom/converter.hpp"
#include "fotosom/program_about.hpp"
#include "platform/host/launch.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout& about = cascata::fotosom::programAbout();
  cascata::cli::CommandLine line(cascata::host::programHelp(about));
  cascata::fotosom::CommandOptions options;
  cascata::fotosom::addOptions(line, options);
  // Only an empty result goes on; a status of 0 also ends the run here.
  if (auto status = line.parse(argc, argv)) return *status;
  if (line.given())
    return cascata::host::launchCommand(about, [&](cascata::Pc&) { return cascata::fotosom::runCommand(line, options); });
  return cascata::host::launchProgram(about, [](cascata::Pc& pc) { cascata::fotosom::runConverter(pc); });
}
