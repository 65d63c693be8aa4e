/*
 * Turns the command line into a sound played on the card or written to a file. addOptions
 * registers the options with checks on single values, jobOf checks how they go together and yields
 * either a complete TextJob or an exit status, and runTextJob carries the job out. jobOf only
 * reads the text file, so a refused command line has produced no sound and no output file.
 */
#include "politon/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/cli/command_line.hpp"
#include "platform/cli/staged_output.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "politon/politon_program.hpp"
#include "politon/sound_size.hpp"
#include "politon/text_command.hpp"
#include "politon/text_layout.hpp"
#include "politon/unseen_sound.hpp"
#include "platform/runtime/host_names.hpp"
#include "politon/tone_tables.hpp"
#include "preview/preview_options.hpp"

namespace cascata::politon {

namespace {

namespace fs = std::filesystem;

// Returns the status so that jobOf can report and leave in one statement; the int becomes the
// second alternative of its result.
int mistake(cli::CommandLine& line, const std::string& what) {
  rt::tellOperator("politon: " + what);
  rt::tellOperator(line.usageLine());
  return cli::kBadArgumentStatus;
}

// Serves both --format and the output's extension. The copy is lower-cased, so CQ.WAV counts as
// wav, and the unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// is undefined. An empty name gives nullopt.
std::optional<soundfile::SoundFileKind> kindOfFormat(std::string format) {
  std::ranges::transform(format, format.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (format == "wav") return soundfile::SoundFileKind::Wav;
  if (format == "mmv") return soundfile::SoundFileKind::Mmv;
  return std::nullopt;
}

std::string extensionOf(soundfile::SoundFileKind kind) { return kind == soundfile::SoundFileKind::Wav ? ".wav" : ".mmv"; }

}  // namespace

void addOptions(cli::CommandLine& line, CommandOptions& options) {
  CLI::App& app = line.app();
  // No words at all must pass the parser, since --text-file may supply the lines instead.
  app.add_option("lines", options.words, "the text: one to three lines of at most 10 characters, line 1 lowest")
      ->type_name("LINE1 [LINE2 [LINE3]]")
      ->expected(0, 3);
  app.add_option("--text-file", options.textFile, "the lines from a text file (UTF-8), one to three of them")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_flag("--play", options.play, "through the sound card, as key 1 of the screens does; no file");
  app.add_option("--format", options.format, "wav, or mmv for MMSSTV (default: the output's extension)")
      ->type_name("FORMAT")
      ->check(CLI::IsMember({"wav", "mmv"}));
  app.add_option("--rate", options.rateHz, "the WAV file's samples per second (default 11025; MMV is always 11025)")
      ->type_name("HZ")
      ->check(CLI::IsMember({8000, 11025, 12000, 22050, 44100, 48000}));
  preview::addPreviewOption(app, options.preview);
  line.addOutput("the sound file (.wav or .mmv), - for standard output");
}

std::variant<TextJob, int> jobOf(cli::CommandLine& line, const CommandOptions& options) {
  TextJob job;
  job.quiet = line.quiet();
  job.play = options.play;
  job.output = line.output();
  if (!options.textFile.empty() && !options.words.empty()) return mistake(line, "give the lines or --text-file, not both");
  std::variant<TextLines, std::string> lines;
  if (!options.textFile.empty()) {
    // Binary mode hands linesOfText the bytes as stored, line ends included.
    std::ifstream in(options.textFile, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) return mistake(line, options.textFile + ": it could not be read");
    lines = linesOfText(text);
    if (auto* wrong = std::get_if<std::string>(&lines)) return mistake(line, options.textFile + ": " + *wrong);
  } else {
    lines = linesOfWords(options.words);
    if (auto* wrong = std::get_if<std::string>(&lines)) return mistake(line, *wrong);
  }
  job.lines = std::get<TextLines>(lines);

  if (job.play) {
    // The rate has a default, so only the parser's count shows whether --rate was typed; even
    // --rate 11025 is refused with --play.
    if (!job.output.empty() || !options.format.empty() || line.app().count("--rate") || !options.preview.empty())
      return mistake(line, "--play sends the sound to the card: it takes no -o, --format, --rate or --preview");
    // Kind, rate and preview keep TextJob's defaults here, as runTextJob reads none of them when
    // it plays.
    return job;
  }
  if (job.output.empty()) return mistake(line, "give -o FILE for a sound file, or --play for the sound card");
  std::optional<soundfile::SoundFileKind> kind = kindOfFormat(options.format);
  if (!cli::CommandLine::isStandardOutput(job.output)) {
    const std::string extension = fs::path(job.output).extension().string();
    // The extension comes with its dot, as in .wav, and substr(1) drops it; on an empty string
    // substr(1) would throw, hence the test.
    const std::optional<soundfile::SoundFileKind> named = kindOfFormat(extension.empty() ? "" : extension.substr(1));
    if (!named) return mistake(line, "the output " + job.output + " must end in .wav or .mmv");
    // The extension decides the kind, and --format may only agree with it.
    if (kind && *kind != *named) return mistake(line, "the output " + job.output + " is not of --format " + options.format);
    kind = named;
  }
  // Still unset only for standard output without --format, which therefore gets WAV.
  job.kind = kind.value_or(soundfile::SoundFileKind::Wav);
  // Compares the value rather than the count, so --rate 11025 is accepted with MMV.
  if (options.rateHz != soundfile::kSampleRateHz && job.kind == soundfile::SoundFileKind::Mmv)
    return mistake(line, "--rate is for WAV files; MMV files are always 11025 samples per second");
  job.rateHz = options.rateHz;
  job.preview = options.preview;
  return job;
}

int runTextJob(Pc& pc, const TextJob& job) {
  if (job.play) {
    playPolitonLines(pc, job.lines);
    return 0;
  }
  // The writer and the preview work on a named file, so sound for standard output goes to a staged
  // one first and is sent on at the end.
  std::optional<cli::StagedOutput> staged;
  if (cli::CommandLine::isStandardOutput(job.output)) staged.emplace(extensionOf(job.kind));
  const std::string fileName = staged ? staged->fileName() : job.output;
  const fs::path name(fileName);
  // The name is passed without its last extension, since the kind goes separately: out/cq.test.wav
  // becomes out/cq.test.
  const std::int32_t rows = writeTextSound(pc.runtime, job.lines, job.kind, rt::dosNameOf(name.parent_path() / name.stem()), job.rateHz);
  if (!job.preview.empty()) {
    // A line's proportions: its tone columns' spacing in Hz over the seconds of a row.
    constexpr double kColumnHz = (2400.0 - 1000.0) / (kToneColumns - 1);
    constexpr double kRowSeconds = static_cast<double>(kRowSamples) / soundfile::kSampleRateHz;
    std::string error;
    // With 88 columns and 4000 samples a row this is 16.1 Hz over 0.363 s, about 44.4. On failure
    // nothing staged is sent, but a named sound file has already been written.
    if (!preview::writeGeneratedPreview(fileName, job.preview, kColumnHz / kRowSeconds, error)) {
      rt::tellOperator("politon: " + job.preview + ": " + error);
      return 1;
    }
  }
  // Leaves before the summary below, whose text would otherwise mix with the sound bytes on
  // standard output.
  if (staged) return staged->sendToStandardOutput("politon") ? 0 : 1;
  if (!job.quiet) {
    std::printf("%s: %d rows, %.1f s of sound\n", fileName.c_str(), rows,
                static_cast<double>(soundSamples(rows)) / soundfile::kSampleRateHz);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace cascata::politon
