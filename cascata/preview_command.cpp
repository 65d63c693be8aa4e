/*
 * Shows a sound file's waterfall, either as a PNG or scrolling in a window. Arguments are settled
 * first and end in a usage mistake; then the sound is read, and from there on failures count as
 * file failures. Whether -o was given decides between the two ways out, which share the sound and
 * the view options.
 */
#include "cascata/preview_command.hpp"

#include <cstdio>

#include "cascata/command_words.hpp"
#include "preview/preview_options.hpp"
#include "preview/waterfall_picture.hpp"
#include "preview/waterfall_window.hpp"

namespace cascata::station {

namespace {

cli::ProgramHelp previewHelp() {
  return {.name = "cascata preview",
          .purpose = "Draws a sound file as a receiving station's waterfall shows it: frequency across, the newest "
                     "sound at the top, with a frequency scale in Hz, a time scale in seconds from the start of the "
                     "sound and the levels in dB on a colour bar. A picture the suite made stands upright in it.",
          .usages = {"FILE -o PICTURE.png [--low HZ] [--high HZ] [--rows-per-second N] [--palette NAME] [--range DB]",
                     "FILE [--speed N] [...]   (no -o: the waterfall scrolls in a window as the sound would arrive)"},
          .sections = {exitStatuses()},
          .closing = "In the window, Space pauses and goes on; Esc, q or closing the window ends it.",
          .screens = false};
}

}  // namespace

int runPreviewCommand(int argc, const char* const* argv) {
  cli::CommandLine line(previewHelp());
  CLI::App& app = line.app();
  std::string file;
  preview::PreviewOptions options;
  double speed = 1;
  // The options write into locals by reference, so everything is registered before the parse and
  // read after it.
  preview::addViewOptions(app, options);
  app.add_option("--speed", speed, "in the window, how many times faster than real time the sound comes in (default 1)")
      ->type_name("N")
      ->check(CLI::Range(0.1, 1000.0));
  line.addOutput("the PNG picture to write; without it the waterfall is shown in a window");
  app.add_option("file", file, "the sound file: WAV, FLAC or MMV")->type_name("FILE")->required();
  if (argc < 2) return fileNeeded(line);
  if (auto status = line.parse(argc, argv)) return *status;
  // This comes before the sound is read, so a mistake such as --low 2000 with --high 1000 is told
  // without touching the file.
  if (auto wrong = preview::settleViewOptions(app, options)) return mistake(line, *wrong);
  const std::string& output = line.output();
  if (cli::CommandLine::isStandardOutput(output)) return mistake(line, "-o needs a picture file's name, not -");
  // The count asks whether the option was typed, not what it holds, so --speed 1 with -o is
  // refused too although 1 is the default.
  if (!output.empty() && app.count("--speed")) return mistake(line, "--speed is for the window; -o writes a picture");

  preview::Sound sound;
  std::string error;
  if (!preview::readSound(file, sound, error)) return fileFailure(line, error);
  // The picture's way ends inside this block; --quiet drops the line on standard output but not
  // the picture.
  if (!output.empty()) {
    if (!preview::writePreview(sound, output, options, error)) return fileFailure(line, error);
    if (!line.quiet()) std::printf("%s: the waterfall of %s (%.1f s)\n", output.c_str(), file.c_str(), sound.seconds());
    return 0;
  }
  // The view can be settled only now because it depends on the sound as well as on the options; an
  // empty result leaves its reason in error.
  const auto view = preview::viewForSound(options, sound, error);
  if (!view) return fileFailure(line, error);
  const preview::Waterfall waterfall = preview::computeWaterfall(sound, *view);
  const preview::WindowRun run{"cascata preview: " + file, speed, {}};
  if (!preview::showWaterfallWindow(waterfall, *preview::paletteNamed(options.palette),
                                    preview::levelScaleFor(waterfall, options.rangeDb), run, error))
    return fileFailure(line, error + "; -o PICTURE.png writes the waterfall as a picture instead");
  return 0;
}

}  // namespace cascata::station
