/*
 * Assembles a program's help: its own texts, the environment settings it reads, its exit statuses
 * and where its manual lies. The manual is looked for relative to the running executable first,
 * with the source tree as the fallback.
 */
#include "platform/host/program_arguments.hpp"

#include <filesystem>
#include <system_error>

#include "platform/host/headless/headless_backend.hpp"
#include "platform/runtime/runtime.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace cascata::host {

namespace {

namespace fs = std::filesystem;

std::vector<cli::HelpEntry> suiteStatuses() {
  return {
      {std::to_string(rt::Runtime::kInternalFailureStatus), "an internal failure of the program, told in one line"},
      {std::to_string(cli::kBadArgumentStatus), "a bad setting or argument, or nowhere to show the program"},
      {std::to_string(HeadlessBackend::kScriptEndedStatus), "the script ended while the program waited for input"},
      {"130, 143", "stopped by Ctrl+C (or SIGINT), by SIGTERM"},
  };
}

// Gives an empty path on failure, which makes manualPath skip the search beside the program.
fs::path executablePath() {
#ifdef _WIN32
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  // A length equal to the buffer size means the path was cut short, so it is refused like a
  // failure.
  if (length == 0 || length == MAX_PATH * 4) return {};
  return fs::path(std::wstring(path, length));
#else
  std::error_code failed;
  // Where /proc does not exist the read fails through the error code and throws nothing.
  fs::path path = fs::read_symlink("/proc/self/exe", failed);
  return failed ? fs::path() : path;
#endif
}

}  // namespace

std::string manualPath(const std::string& name) {
  const fs::path manual = fs::path("docs") / (name + ".md");
  const fs::path program = executablePath();
  if (!program.empty()) {
    const fs::path folder = program.parent_path();
    // The configured documentation folder wins over a docs folder beside the program.
    for (const fs::path& candidate : {folder / CASCATA_DOCDIR_FROM_BINDIR / manual, folder / manual}) {
      std::error_code failed;
      // Resolving the path removes steps such as ".." that joining the folders can leave in it.
      if (fs::is_regular_file(candidate, failed)) return fs::weakly_canonical(candidate, failed).string();
    }
  }
  // The source tree's path as the build wrote it, forward slashes on Windows too.
  return (fs::path(CASCATA_SOURCE_TREE) / manual).generic_string();
}

// Entries keep the order of stationVariables, limited to the parts this program uses.
std::vector<cli::HelpEntry> settingsRead(const StationUse& use) {
  std::vector<cli::HelpEntry> entries;
  for (const StationVariable& variable : stationVariables())
    if (usesPart(use, variable.part)) entries.push_back({variable.name, variable.meaning});
  return entries;
}

cli::ProgramHelp programHelp(const ProgramAbout& about) {
  std::vector<cli::HelpEntry> statuses = about.statuses;
  // The program's own statuses come first, followed by those shared by the suite.
  for (cli::HelpEntry& status : suiteStatuses()) statuses.push_back(std::move(status));
  return {about.name,
          about.purpose,
          about.usages,
          {{"Environment", settingsRead(about.uses)}, {"Exit status", statuses}},
          "Its manual tells more: " + manualPath(about.name)};
}

}  // namespace cascata::host
