/*
 * Reports what stops a subcommand as one line led by the command's name, and gives back the status
 * the subcommand returns. A mistake in the arguments also brings the usage line; a file failure
 * does not.
 */
#include "cascata/command_words.hpp"

#include "cascata/subcommand.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::station {

int mistake(const cli::CommandLine& line, const std::string& what) {
  rt::tellOperator(line.help().name + ": " + what);
  rt::tellOperator(line.usageLine());
  return cli::kBadArgumentStatus;
}

int fileFailure(const cli::CommandLine& line, const std::string& what) {
  rt::tellOperator(line.help().name + ": " + what);
  return kFileStatus;
}

int fileNeeded(const cli::CommandLine& line) { return mistake(line, "a sound file is needed"); }

// These numbers are plain text, not built from the constants returned above, so both must change
// together.
cli::HelpSection exitStatuses() {
  return {"Exit status",
          {{"0", "done"},
           {"1", "the sound file cannot be read (not a sound file, damaged, cut short, empty, an unsupported rate), "
                 "the picture cannot be written, or no window can be opened"},
           {"98", "a mistake in the arguments"}}};
}

}  // namespace cascata::station
