#pragma once
#include <string>
#include <vector>

#include "platform/cli/command_line.hpp"

namespace cascata::host {

// What a program's --help says of it beyond its options.
struct ProgramAbout {
  const char* name;
  const char* purpose;              // one or two sentences: what it does
  std::vector<std::string> usages;  // its command lines after the name, if it has any
};

// The help of a program on this host: what it does, how it is started, its settings, its exit
// statuses and where its README is.
cli::ProgramHelp programHelp(const ProgramAbout& about);

}  // namespace cascata::host
