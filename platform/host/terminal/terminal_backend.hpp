#pragma once
#include <memory>
#include <string>

#include "platform/host/display_backend.hpp"
#include "platform/pc.hpp"

namespace cascata::host {

// The text page drawn in the terminal the program was started from, its keys read from it;
// for text-mode programs, on the wall clock. nullptr with the reason when standard input and
// output are not a terminal.
std::unique_ptr<DisplayBackend> createTerminalBackend(Pc& pc, std::string& reason);

}  // namespace cascata::host
