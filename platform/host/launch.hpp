#pragma once
#include <functional>
#include <string>

#include "platform/pc.hpp"

namespace cascata::host {

// The whole life of a program started from the command line: picks the display backend from
// CASCATA_DISPLAY (a comma list tried in order; by default a window where a display exists,
// else headless with the script of CASCATA_SCRIPT), the clock that goes with it, builds the
// Pc, runs the program through its exit chain and gives the exit status.
int launchProgram(const std::string& programName, const std::function<void(Pc&)>& program);

}  // namespace cascata::host
