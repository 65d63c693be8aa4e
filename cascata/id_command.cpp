/*
 * Turns a call sign and its options into samples and writes them as one WAV or MMV file.
 * Everything that can be refused from the arguments alone is checked first, so a mistake returns
 * before the runtime exists or a file is opened. The synthesis and the writing then happen inside
 * the runtime's run, whose result is the command's status.
 */
#include "cascata/id_command.hpp"

#include <filesystem>

#include "cascata/command_words.hpp"
#include "cascata/id_options.hpp"
#include "platform/runtime/host_names.hpp"
#include "platform/runtime/ignoring_case.hpp"
#include "platform/runtime/runtime.hpp"
#include "soundfile/sound_file_writer.hpp"

namespace cascata::station {

namespace {

cli::ProgramHelp idHelp() {
  return {.name = "cascata id",
          .purpose = "Writes the station's ID as a sound file, for a program that plays it after its own sound: the "
                     "call sign in CW, shaped so that the keying leaves no clicks, or as one line of politon's text "
                     "on the waterfall, or both (the waterfall first).",
          .usages = {"--call CALL -o FILE.wav|FILE.mmv [--id-mode cw|waterfall|both] [--wpm N] [--tone HZ] [--rate HZ]"},
          .sections = {{"Exit status",
                        {{"0", "written"}, {"98", "a mistake in the arguments"}, {"2..101", "the file cannot be written (its I/O error)"}}}},
          .closing = "cascata send --id CALL appends the same ID to a transmission, keyed without a gap.",
          .screens = false};
}

}  // namespace

int runIdCommand(int argc, const char* const* argv) {
  cli::CommandLine line(idHelp());
  CLI::App& app = line.app();
  stationid::StationId id;
  // Keeps this default when --rate is not given; the parser writes into it and into id by
  // reference, so both hold the user's choices only after parse.
  std::uint32_t rateHz = soundfile::kSampleRateHz;
  app.add_option("--call", id.call, "the station's call sign")->required()->type_name("CALL")->check(callSignCheck());
  addIdOptions(app, id);
  app.add_option("--rate", rateHz, "a WAV file's rate: 8000, 11025 (the default), 12000, 22050, 44100 or 48000")
      ->type_name("HZ")
      ->check(CLI::IsMember({8000, 11025, 12000, 22050, 44100, 48000}));
  line.addOutput("the sound file: NAME.wav or NAME.mmv");
  // Comes before parse so that a bare command gets this message rather than the parser's complaint
  // about a missing required option.
  if (argc < 2) return mistake(line, "the call sign and the file are needed");
  if (auto status = line.parse(argc, argv)) return *status;

  const std::filesystem::path path(line.output());
  const std::string extension = path.extension().string();
  const bool mmv = rt::sameIgnoringCase(extension, ".mmv");
  if (!mmv && !rt::sameIgnoringCase(extension, ".wav")) return mistake(line, "-o takes NAME.wav or NAME.mmv");
  // With -o id.mmv, --rate 8000 is refused here, while --rate 11025 passes.
  if (mmv && rateHz != soundfile::kSampleRateHz) return mistake(line, "an MMV file is at 11025 samples per second only");
  // The writer takes a name without its extension and the kind apart. The path is copied first
  // because replace_extension changes the object it is called on.
  const std::optional<std::string> stem = rt::exactDosNameOf(std::filesystem::path(path).replace_extension());
  if (!stem) return mistake(line, "-o " + line.output() + ": a name the sound files' writer cannot hold");

  rt::installStopSignals();
  rt::Runtime runtime("cascata id", std::make_unique<rt::VirtualClock>());
  return runtime.run([&] {
    // Synthesis runs at kSampleRateHz whatever --rate says, so the count passed to open is in
    // samples of that rate; the file's own rate goes to the writer separately as rateHz.
    const std::vector<std::int16_t> sound = stationid::idSound(id, static_cast<int>(soundfile::kSampleRateHz));
    soundfile::SoundFileWriter writer(runtime);
    writer.open(mmv ? soundfile::SoundFileKind::Mmv : soundfile::SoundFileKind::Wav, *stem,
                static_cast<std::uint32_t>(sound.size()), rateHz);
    writer.writeSamples(sound);
    writer.close();
  });
}

}  // namespace cascata::station
