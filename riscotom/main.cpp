/*
 * Chooses between the two ways to run the program: the editor when the command line gives nothing,
 * or one drawing command that writes its files and ends. Options are parsed into local strings and
 * numbers, copied into a DrawingCommand, and run inside the host's launchCommand.
 */
#include "platform/host/launch.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "riscotom/drawing_command.hpp"
#include "riscotom/program_about.hpp"
#include "riscotom/riscotom_program.hpp"
#include "preview/preview_options.hpp"

int main(int argc, char** argv) {
  using namespace cascata;
  const host::ProgramAbout& about = riscotom::programAbout();
  cli::CommandLine line(host::programHelp(about));
  riscotom::DrawingCommand command;
  std::string drawing, picture, name;
  CLI::App& app = line.app();
  app.add_option("drawing", drawing, "an 88 x 62 one-bit BMP drawing, to NAME.mmv")->type_name("DRAWING.bmp");
  app.add_option("--import", picture, "a PNG, JPEG or BMP picture, scaled to 88 x 62 and thresholded, to NAME.mmv "
                                      "and its drawing NAME.bmp")
      ->type_name("PICTURE")
      ->excludes(app.get_option("drawing"));
  // Level 0 is left out because every pixel reaches it, which would turn the whole drawing white.
  app.add_option("--threshold", command.threshold, "the grey level (1 to 255) from which a pixel is white (default 128)")
      ->type_name("LEVEL")
      ->check(CLI::Range(1, 255));
  app.add_option("-o,--output", name, "the files' name without extension (default: the picture's)")->type_name("NAME");
  std::uint64_t seed = 0;
  app.add_option("--seed", seed,
                 "the seed of the columns' small random offsets: the time of day in hundredths of a second the editor "
                 "would read at its start (default 4320000, noon, as a scripted run of the editor starts)")
      ->type_name("N");
  std::string preview;
  preview::addPreviewOption(app, preview);
  // A status from parse ends the program here; the options must all be added before this call.
  if (auto status = line.parse(argc, argv)) return *status;
  if (!line.given()) return host::launchProgram(about, riscotom::runRiscotom);

  // Reached when options came without a picture, as with --seed 5 alone.
  if (drawing.empty() && picture.empty()) {
    rt::tellOperator("riscotom: give a drawing, or --import PICTURE");
    rt::tellOperator(line.usageLine());
    return cli::kBadArgumentStatus;
  }
  command.importing = !picture.empty();
  // The two options exclude each other, so at most one of the strings is filled.
  command.picture = command.importing ? picture : drawing;
  if (!name.empty()) command.output = name;
  // Counted rather than compared with 0, because 0 is itself a seed the user may give.
  if (app.count("--seed")) command.seed = seed;
  if (!preview.empty()) command.preview = preview;
  command.quiet = line.quiet();
  // The command tells what it wrote in its own result lines.
  return host::launchCommand(about, [&](Pc& pc) { return riscotom::runDrawingCommand(pc.runtime, command); },
                             {.quiet = true});
}
