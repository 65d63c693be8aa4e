#pragma once
#include <string>

#include "platform/cli/command_line.hpp"

namespace cascata::station {

// A subcommand's mistake in its arguments: the line, its usage, and the suite's status for it.
int mistake(const cli::CommandLine& line, const std::string& what);
// A subcommand's file that cannot be read or written: the line, and the status for it.
int fileFailure(const cli::CommandLine& line, const std::string& what);
// Started with nothing after its name, a subcommand lacks the file it works on.
int fileNeeded(const cli::CommandLine& line);

// What every subcommand's help ends with.
cli::HelpSection exitStatuses();

}  // namespace cascata::station
