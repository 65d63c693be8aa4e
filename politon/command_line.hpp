#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "politon/text_layout.hpp"
#include "soundfile/sound_file_format.hpp"

namespace cascata {
struct Pc;
}
namespace cascata::cli {
class CommandLine;
}

namespace cascata::politon {

// What the command line asks of politon, as given.
struct CommandOptions {
  std::vector<std::string> words;  // the lines, in UTF-8
  std::string textFile;
  std::string format;
  std::uint32_t rateHz = soundfile::kSampleRateHz;
  std::string preview;  // the waterfall picture of the sound written, when asked
  bool play = false;
};

// What the run does once the options hold together.
struct TextJob {
  TextLines lines;
  bool play = false;  // through the sound card, as key 1 does; else a file
  soundfile::SoundFileKind kind = soundfile::SoundFileKind::Wav;
  std::uint32_t rateHz = soundfile::kSampleRateHz;
  std::string output;  // the file, "-" for standard output
  std::string preview;  // the waterfall picture of the sound written, when asked
  bool quiet = false;
};

void addOptions(cli::CommandLine& line, CommandOptions& options);

// The job, or the status of a mistake already told (one line and the usage, 98).
std::variant<TextJob, int> jobOf(cli::CommandLine& line, const CommandOptions& options);

// The job on the Pc of the command line: the file written as keys 2 and 3 write it, or the
// sound played as key 1 plays it. Gives the exit status.
int runTextJob(Pc& pc, const TextJob& job);

}  // namespace cascata::politon
