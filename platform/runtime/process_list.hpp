#pragma once
#include <string_view>

namespace cascata::rt {

// Whether a process of this user's machine runs a program of that file name ("mmsstv.exe"),
// in any case, wherever its command line names it: a Windows program under Wine shows its
// own path there. The process asking is not counted.
bool programRunning(std::string_view fileName);

}  // namespace cascata::rt
