#include "platform/runtime/process_list.hpp"

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
}  // namespace

bool programRunning(std::string_view fileName) {
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    // Arguments are NUL-separated; a process that ends meanwhile reads as empty.
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string commandLine{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (containsIgnoringCase(commandLine, fileName)) return true;
  }
  return false;
}
#endif

}  // namespace cascata::rt
