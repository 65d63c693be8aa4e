#include "platform/runtime/operator_channel.hpp"

#include <cstdio>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace cascata::rt {

#ifdef _WIN32
namespace {

// A console shows bytes in its own code page (850 or 437, not UTF-8): a line naming ação.wav
// goes to it in UTF-16. Redirected, the line stays UTF-8, as on Linux.
bool writtenToConsole(const std::string& line) {
  const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  const int units = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), wide.data(), units);
  std::fflush(stderr);
  DWORD written = 0;
  return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

}  // namespace
#endif

// Through stdio rather than a stream: a start-up that has nothing to say sets up no stream and
// no locale. One write for the whole line, so that lines from two threads never interleave.
void tellOperator(std::string_view line) {
  std::string whole(line);
  whole += '\n';
#ifdef _WIN32
  if (writtenToConsole(whole)) return;
#endif
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
}

bool operatorWatchesTerminal() {
#ifdef _WIN32
  return ::_isatty(::_fileno(stderr)) != 0;
#else
  return ::isatty(STDERR_FILENO) != 0;
#endif
}

void showOperatorProgress(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace cascata::rt
