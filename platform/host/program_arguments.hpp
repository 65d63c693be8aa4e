#pragma once
#include <optional>

namespace cascata::host {

// What a program's --help says of it.
struct ProgramAbout {
  const char* name;
  const char* purpose;  // one or two sentences: what it does
};

// The command line before a run. The programs take no arguments, as on DOS: --help (what the
// program does, its variables, its statuses and where the README is) and --version print on
// standard output and give 0; any other argument gets one line on standard error and 98. No
// arguments give nothing: the program runs.
std::optional<int> answerArguments(const ProgramAbout& about, int argc, const char* const* argv);

}  // namespace cascata::host
