// Linked into each Windows program built for the GUI subsystem, where a double click opens no
// console beside the window: started from a console, the program takes that console back before
// main, so that its last text page and its messages still reach it. Streams its starter
// redirected to a file or a pipe are kept as they are.
#include <windows.h>

#include <cstdio>

namespace {

bool usable(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The console's output as the standard handle too: the operator's lines go to it through the
// handle (WriteConsoleW), the pages through the C streams.
void reopen(DWORD which, std::FILE* stream) {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  SetStdHandle(which, console);
  std::freopen("CONOUT$", "w", stream);
}

const bool attached = [] {
  const bool output = usable(STD_OUTPUT_HANDLE);
  const bool errors = usable(STD_ERROR_HANDLE);
  if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return false;
  if (!output) reopen(STD_OUTPUT_HANDLE, stdout);
  if (!errors) reopen(STD_ERROR_HANDLE, stderr);
  return true;
}();

}  // namespace
