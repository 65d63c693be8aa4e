#pragma once
#include <string_view>

namespace cascata::rt {

// The one way the suite speaks to the operator outside a program's own screens, from every
// layer: each message is one line of UTF-8 on standard error (a Windows console gets it in
// UTF-16), flushed at once so that it is there before a window closes or the exit status is read. A fatal end goes through
// Runtime::fatal, which also shows the line in the host's own way.
void tellOperator(std::string_view line);

}  // namespace cascata::rt
