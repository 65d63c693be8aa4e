/*
 * Chooses between the two ways of running assina: with no arguments the screens start, otherwise
 * the command runs with what was parsed. The parser fills command and preview directly, so both
 * are declared before the options that refer to them.
 */
#include "assina/assina_program.hpp"
#include "assina/id_command.hpp"
#include "assina/program_about.hpp"
#include "platform/host/launch.hpp"
#include "preview/preview_options.hpp"

int main(int argc, char** argv) {
  using namespace cascata;
  const host::ProgramAbout& about = assina::programAbout();
  cli::CommandLine line(host::programHelp(about));
  assina::IdCommand command;
  CLI::App& app = line.app();
  app.add_option("folder", command.folder, "MMSSTV's folder, which holds mmsstv.ini (default: the current one)")
      ->type_name("FOLDER");
  app.add_flag("-n,--dry-run", command.dryRun, "show the lines of mmsstv.ini that would change; write nothing");
  // Stays empty unless a preview is asked for; it excludes a dry run, which writes no sound to
  // draw.
  std::string preview;
  preview::addPreviewOption(app, preview)->excludes("--dry-run");
  // A status here means that the parser has settled the run, so nothing is launched.
  if (auto status = line.parse(argc, argv)) return *status;
  if (!line.given()) return host::launchProgram(about, assina::runAssina);
  if (!preview.empty()) command.preview = preview;
  command.quiet = line.quiet();
  // The command tells what it wrote in its own result lines.
  return host::launchCommand(about, [&](Pc& pc) { return assina::runIdCommand(pc.runtime, command); },
                             {.quiet = true});
}
