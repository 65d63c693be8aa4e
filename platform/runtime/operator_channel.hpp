#pragma once
#include <string_view>

namespace cascata::rt {

// The one way the suite speaks to the operator outside a program's own screens, from every
// layer: each message is one line of UTF-8 on standard error (a Windows console gets it in
// UTF-16), flushed at once so that it is there before a window closes or the exit status is read. A fatal end goes through
// Runtime::fatal, which also shows the line in the host's own way.
void tellOperator(std::string_view line);

// Whether standard error is a terminal the operator watches (where a progress bar may be drawn).
bool operatorWatchesTerminal();
// Part of a line on standard error as it stands, flushed: a progress bar redrawn in place.
void showOperatorProgress(std::string_view text);

}  // namespace cascata::rt
