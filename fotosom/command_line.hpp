#pragma once
#include <string>
#include <vector>

#include "fotosom/picture_batch.hpp"

namespace cascata::cli {
class CommandLine;
}

namespace cascata::fotosom {

// What the command line asks of fotosom: the screens' values as options, and the pictures.
struct CommandOptions {
  BatchOptions batch;
  std::string format;  // "wav" or "mmv", when given
  std::uint32_t rateHz = soundfile::kSampleRateHz;
  std::uint64_t seed = 0;
  std::string outputDir;
  std::string preview;
  std::vector<std::string> pictures;
};

// fotosom's options and arguments, with the screens' limits.
void addOptions(cli::CommandLine& line, CommandOptions& options);

// Converts the pictures named; a combination of options that does not hold together is one
// line and the usage on standard error and status 98.
int runCommand(cli::CommandLine& line, CommandOptions& options);

}  // namespace cascata::fotosom
