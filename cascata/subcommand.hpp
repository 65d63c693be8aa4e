#pragma once
#include <string>
#include <vector>

namespace cascata::station {

// One of the tool's subcommands: `cascata NAME ARGUMENTS...`. run gets the arguments from its
// own name on (argv[0] is "cascata NAME") and gives the exit status.
struct Subcommand {
  const char* name;
  const char* purpose;
  int (*run)(int argc, const char* const* argv);
};

// Statuses every subcommand shares besides 0 and the suite's 98 for a mistake in the arguments.
inline constexpr int kFileStatus = 1;  // a file could not be read or written, or no window opened

const std::vector<Subcommand>& subcommands();

}  // namespace cascata::station
