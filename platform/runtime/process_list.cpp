#include "platform/runtime/process_list.hpp"

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#endif

#include <string>

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::rt {

#ifdef _WIN32
bool programRunning(std::string_view fileName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
    found = entry.th32ProcessID != self && sameIgnoringCase(entry.szExeFile, fileName);
  CloseHandle(snapshot);
  return found;
}
#else
namespace {
bool containsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
    if (sameIgnoringCase(text.substr(at, part.size()), part)) return true;
  return false;
}

// The arguments, NUL-separated. A process that ends meanwhile fails the read (ESRCH) and
// reads as empty, as one that could not be opened does.
std::string commandLineOf(const std::filesystem::path& process) {
  std::string commandLine;
  const int fd = ::open((process / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return commandLine;
  char block[4096];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) commandLine.append(block, static_cast<std::size_t>(got));
  ::close(fd);
  return commandLine;
}
}  // namespace

bool programRunning(std::string_view fileName) {
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  // Processes come and go while the folder is read: every step takes its error instead of throwing.
  for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string pid = entry->path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    if (containsIgnoringCase(commandLineOf(entry->path()), fileName)) return true;
  }
  return false;
}
#endif

}  // namespace cascata::rt
