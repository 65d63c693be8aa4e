/*
 * Binds command-line options to the fields of PreviewOptions and checks what single options cannot
 * check alone. addViewOptions comes before parsing and settleViewOptions after it, on the same app
 * and options. writeGeneratedPreview needs no command line: it takes the defaults and sets only
 * the row rate.
 */
#include "preview/preview_options.hpp"

#include <sstream>

namespace cascata::preview {

namespace {

std::string paletteList() {
  std::string list;
  for (const std::string& name : paletteNames()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

// The parser keeps references to the fields, so options must outlive the parsing.
void addViewOptions(CLI::App& app, PreviewOptions& options) {
  app.add_option("--low", options.view.lowHz, "the lowest frequency shown, at the left (default 0)")
      ->type_name("HZ")
      ->check(CLI::Range(0.0, 192000.0));
  app.add_option("--high", options.view.highHz, "the highest frequency shown, at the right (default 3000)")
      ->type_name("HZ")
      ->check(CLI::Range(1.0, 192000.0));
  app.add_option("--rows-per-second", options.view.rowsPerSecond,
                 "picture rows per second of sound (default: as many as keep a politon line's proportions)")
      ->type_name("N")
      ->check(CLI::Range(0.1, 1000.0));
  // Help and check both draw on paletteNames, so a new name there appears in both.
  app.add_option("--palette", options.palette, "the colours of the levels: " + paletteList() + " (default viridis)")
      ->type_name("NAME")
      ->check(CLI::IsMember(paletteNames()));
  app.add_option("--range", options.rangeDb, "the dB the colours span below the loudest level (default 60)")
      ->type_name("DB")
      ->check(CLI::Range(10.0, 150.0));
}

std::optional<std::string> settleViewOptions(const CLI::App& app, PreviewOptions& options) {
  // The count tells a typed --high from the default even when the values are equal; viewForSound
  // refuses the one and cuts the other.
  options.highGiven = app.count("--high") > 0;
  // Equal ends are refused too: 500 to 500 holds no band.
  if (options.view.lowHz >= options.view.highHz) {
    std::ostringstream line;
    line << "--low " << options.view.lowHz << " must lie below --high " << options.view.highHz;
    return line.str();
  }
  return std::nullopt;
}

CLI::Option* addPreviewOption(CLI::App& app, std::string& picture) {
  return app.add_option("--preview", picture, "also draw the sound's waterfall, as a receiving station shows it, as a PNG")
      ->type_name("PICTURE.png");
}

bool writeGeneratedPreview(const std::filesystem::path& sound, const std::filesystem::path& picture,
                           double aspectHzPerSecond, std::string& error) {
  // highGiven stays false, so a low-rate sound gets a narrower band instead of an error.
  PreviewOptions options;
  options.view.rowsPerSecond = options.view.rowsPerSecondFor(aspectHzPerSecond);
  return writePreview(sound, picture, options, error);
}

}  // namespace cascata::preview
