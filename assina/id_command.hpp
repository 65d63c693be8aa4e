#pragma once
#include <optional>
#include <string>

namespace cascata::rt {
class Runtime;
}

namespace cascata::assina {

// Exit status of a command-line run whose settings cannot be used; nothing was written.
inline constexpr int kRefusedStatus = 1;

struct IdCommand {
  std::string folder = ".";  // MMSSTV's
  bool dryRun = false;       // tell what would change, write nothing
  bool quiet = false;        // no result lines
  std::optional<std::string> preview = std::nullopt;  // the waterfall picture of the ID, when asked
};

// The work of the screens without them, in MMSSTV's folder: the settings taken with the same
// lock and refusals, then "assinat.mmv", the backup and the new settings written in the same
// order, a result line for each on standard output. A dry run gives the lines of "mmsstv.ini"
// that would change instead. A refusal is one line on standard error and kRefusedStatus; the
// run must be inside runtime.run, since an I/O failure ends it with the run-time's report.
// The current directory is the folder afterwards. A preview that cannot be drawn is one line
// and kRefusedStatus, the files written standing.
int runIdCommand(rt::Runtime& runtime, const IdCommand& command);

}  // namespace cascata::assina
