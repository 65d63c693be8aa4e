#include "platform/host/launch.hpp"
#include "platform/host/program_arguments.hpp"
#include "politon/politon_program.hpp"

int main(int argc, char** argv) {
  const cascata::host::ProgramAbout about{
      "politon",
      "turns up to three short lines of text into tones that write them on a waterfall, "
      "played through the sound card or written to a WAV or MMV file.", {}};
  cascata::cli::CommandLine commandLine(cascata::host::programHelp(about));
  if (auto status = commandLine.parse(argc, argv)) return *status;
  return cascata::host::launchProgram("politon", cascata::politon::runPoliton);
}
