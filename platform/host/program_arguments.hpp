#pragma once
#include <string>
#include <vector>

#include "platform/cli/command_line.hpp"
#include "platform/host/station_variables.hpp"

namespace cascata::host {

// A program as the launcher and its help know it: what it does, the command lines it takes,
// what of the station it uses (and so the settings it reads) and how it ends; its manual is
// docs/NAME.md. Each program keeps its own in one place, from which --help and the manual page
// are both made.
struct ProgramAbout {
  std::string name;
  std::string purpose;              // one or two sentences: what it does
  std::vector<std::string> usages;  // its command lines after the name, if it has any
  StationUse uses;
  // Its own exit statuses with their meanings; those of every program of the suite (bad
  // settings, a script that ran out, a stop by a signal) follow them in the help.
  std::vector<cli::HelpEntry> statuses;
};

// The help of a program on this host: what it does, how it is started, the settings it reads,
// its exit statuses and where its manual is: beside the installed program wherever it was
// installed, else in the source tree.
cli::ProgramHelp programHelp(const ProgramAbout& about);

// Where a program's manual (docs/NAME.md) is: beside the installed program (in its install
// folder's documentation folder, or in its own folder as the Windows package has it), else in
// the source tree.
std::string manualPath(const std::string& name);

// The settings a program reads, as its help lists them.
std::vector<cli::HelpEntry> settingsRead(const StationUse& use);

}  // namespace cascata::host
