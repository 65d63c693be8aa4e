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

fs::path executablePath() {
#ifdef _WIN32
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  if (length == 0 || length == MAX_PATH * 4) return {};
  return fs::path(std::wstring(path, length));
#else
  std::error_code failed;
  fs::path path = fs::read_symlink("/proc/self/exe", failed);
  return failed ? fs::path() : path;
#endif
}

// Beside the installed program (its install folder's documentation folder, or its own folder
// as the Windows package has it), else the source tree's.
std::string readmePath() {
  const fs::path program = executablePath();
  if (!program.empty()) {
    const fs::path folder = program.parent_path();
    for (const fs::path& candidate : {folder / CASCATA_DOCDIR_FROM_BINDIR / "README.md", folder / "README.md"}) {
      std::error_code failed;
      if (fs::is_regular_file(candidate, failed)) return fs::weakly_canonical(candidate, failed).string();
    }
  }
  return CASCATA_README_SOURCE;
}

}  // namespace

std::vector<cli::HelpEntry> settingsRead(const StationUse& use) {
  std::vector<cli::HelpEntry> entries;
  for (const StationVariable& variable : stationVariables())
    if (usesPart(use, variable.part)) entries.push_back({variable.name, variable.meaning});
  return entries;
}

cli::ProgramHelp programHelp(const ProgramAbout& about) {
  std::vector<cli::HelpEntry> statuses = about.statuses;
  for (cli::HelpEntry& status : suiteStatuses()) statuses.push_back(std::move(status));
  return {about.name,
          about.purpose,
          about.usages,
          {{"Environment", settingsRead(about.uses)}, {"Exit status", statuses}},
          "The README tells more, in its section \"" + about.readmeSection + "\": " + readmePath()};
}

}  // namespace cascata::host
