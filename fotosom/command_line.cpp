/*
 * Declares the options of the fotosom command and turns the parsed result into one batch
 * conversion. addOptions binds each option to a field of CommandOptions and must run before
 * parsing; runCommand then checks the rules that span several options, settles the sound's format
 * and rate, and hands the pictures to convertPictures with a progress bar. A broken rule ends the
 * run before any picture is converted, with one line and the usage.
 */
#include "fotosom/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform/cli/command_line.hpp"
#include "platform/cli/progress_bar.hpp"
#include "platform/cli/staged_output.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "preview/preview_options.hpp"

namespace cascata::fotosom {

namespace {

namespace fs = std::filesystem;

// Returns the status, so that a check can tell the mistake and leave in one statement.
int mistake(cli::CommandLine& line, const std::string& what) {
  rt::tellOperator("fotosom: " + what);
  rt::tellOperator(line.usageLine());
  return cli::kBadArgumentStatus;
}

// The character goes in as unsigned because std::tolower is undefined for negative values, which
// bytes beyond ASCII can have in a plain char.
std::string lowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Matches lower case exactly. Anything else gives no kind, including the empty text left when
// --format is not given.
std::optional<soundfile::SoundFileKind> kindOfFormat(const std::string& format) {
  if (format == "wav") return soundfile::SoundFileKind::Wav;
  if (format == "mmv") return soundfile::SoundFileKind::Mmv;
  return std::nullopt;
}

}  // namespace

void addOptions(cli::CommandLine& line, CommandOptions& options) {
  CLI::App& app = line.app();
  // Set before parsing: an option that is not given leaves its field alone, so these stay as the
  // defaults.
  options.batch.values = {2000, 150, soundfile::SoundFileKind::Wav};
  app.add_option("--width", options.batch.values.spectralWidthHz,
                 "the band the picture takes on the waterfall, centred on 1500 Hz (default 2000)")
      ->type_name("HZ")
      ->check(CLI::Range(500, 2400));
  app.add_option("--row-ms", options.batch.values.pixelMs, "how long each row of the picture sounds (default 150)")
      ->type_name("MS")
      ->check(CLI::Range(50, 400));
  app.add_option("--format", options.format, "wav, or mmv for MMSSTV (default: the output's extension, else wav)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"wav", "mmv"}));
  app.add_option("--rate", options.rateHz, "the WAV file's samples per second (default 11025; MMV is always 11025)")
      ->type_name("HZ")
      ->check(CLI::IsMember({8000, 11025, 12000, 22050, 44100, 48000}));
  // One flag with two names; the exclamation mark makes --no-fit store false.
  app.add_flag("--fit,!--no-fit", options.batch.fit,
               "scale a picture outside 80..160 x 20..160 pixels to fit, aspect kept (default); --no-fit refuses it");
  app.add_option("--output-dir", options.outputDir, "where the sounds go (default: beside each picture)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory);
  app.add_option("--seed", options.seed,
                 "the seed of the columns' small random offsets: the time of day in hundredths of a second the "
                 "screens would read (default 4320000, noon, as a scripted run of the screens starts)")
      ->type_name("N");
  preview::addPreviewOption(app, options.preview)
      ->description("also draw the sound of the one picture given as a receiving station's waterfall shows it, as a PNG");
  line.addOutput("the sound file (.wav or .mmv) of the one picture given, - for standard output");
  app.add_option("pictures", options.pictures, "PNG, JPEG or BMP pictures, each to its own sound")
      ->type_name("PICTURE...");
}

int runCommand(cli::CommandLine& line, CommandOptions& options) {
  // Asked for here, not of the parser: there a missing picture was told before an unknown
  // option, which is the mistake an operator needs to see.
  if (options.pictures.empty()) return mistake(line, "give one or more pictures");
  BatchOptions& batch = options.batch;
  batch.quiet = line.quiet();
  // Copied just when given, so batch.seed otherwise keeps its own initial state.
  if (line.app().count("--seed")) batch.seed = options.seed;
  const std::string output = line.output();
  // Stays empty without --format, so that the output's extension can decide below.
  std::optional<soundfile::SoundFileKind> kind = kindOfFormat(options.format);
  if (!output.empty()) {
    if (options.pictures.size() > 1) return mistake(line, "-o names the sound of one picture; --output-dir takes several");
    if (!options.outputDir.empty()) return mistake(line, "-o and --output-dir cannot go together");
    if (!cli::CommandLine::isStandardOutput(output)) {
      const std::optional<soundfile::SoundFileKind> named = kindOfFormat(lowerCase(fs::path(output).extension().string()).substr(1));
      if (!named) return mistake(line, "the output " + output + " must end in .wav or .mmv");
      // For example, --format mmv with -o picture.wav is refused rather than one of them winning
      // silently.
      if (kind && *kind != *named) return mistake(line, "the output " + output + " is not of --format " + options.format);
      kind = named;
    }
  }
  if (!options.preview.empty()) {
    if (options.pictures.size() > 1) return mistake(line, "--preview draws the sound of one picture");
    batch.preview = options.preview;
  }
  // Neither --format nor an extension has decided, as with -o - alone, so it is WAV.
  batch.values.kind = kind.value_or(soundfile::SoundFileKind::Wav);
  // Compares the value, not whether --rate was given, so a rate equal to kSampleRateHz is accepted
  // for MMV too.
  if (options.rateHz != soundfile::kSampleRateHz && batch.values.kind == soundfile::SoundFileKind::Mmv)
    return mistake(line, "--rate is for WAV files; MMV files are always 11025 samples per second");
  batch.values.rateHz = options.rateHz;
  if (!options.outputDir.empty()) batch.outputDir = options.outputDir;

  // Declared out here because the staged file must outlive the conversion that writes to it.
  std::optional<cli::StagedOutput> staged;
  // The sound is first written to a staged file and copied to standard output after success, so a
  // failed conversion sends no partial sound down a pipe.
  if (cli::CommandLine::isStandardOutput(output)) {
    staged.emplace(batch.values.kind == soundfile::SoundFileKind::Wav ? ".wav" : ".mmv");
    batch.output = staged->fileName();
    batch.quiet = true;
  } else if (!output.empty()) {
    batch.output = output;
  }

  // The total is counted in units, kUnitsPerPicture for each picture, and the callback adds them
  // as the work goes on.
  cli::ProgressBar bar("fotosom", static_cast<std::int64_t>(options.pictures.size()) * kUnitsPerPicture, line.quiet());
  const int status = convertPictures(options.pictures, batch, [&](std::int64_t units) { bar.add(units); });
  bar.finish();
  // A failed conversion keeps its own status; kRefusedStatus here means that the sound was made
  // but could not be passed on.
  if (staged && status == 0 && !staged->sendToStandardOutput("fotosom")) return kRefusedStatus;
  return status;
}

}  // namespace cascata::fotosom
