/*
 * Resolves a typed name part by part, looking up each missing part in the folder resolved so far.
 * A name that exists as typed is returned at once, without listing a folder.
 */
#include "platform/runtime/name_case.hpp"

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/host_names.hpp"
#include "platform/runtime/ignoring_case.hpp"

namespace cascata::rt {
namespace {

namespace fs = std::filesystem;

// The one entry of folder named like part in another case and of the wanted kind, or part.
fs::path matchInFolder(const fs::path& folder, const fs::path& part, bool wantFolder) {
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  // Also the way out when an earlier part matched nothing: its folder cannot be listed, so the
  // rest stays as typed.
  if (error) return part;
  const std::string typed = dosNameOf(part);
  fs::path found;
  int matches = 0;
  for (const fs::directory_entry& entry : entries) {
    const fs::path entryName = entry.path().filename();
    const std::optional<std::string> shown = exactDosNameOf(entryName);
    if (!shown || !sameIgnoringCase(*shown, typed)) continue;
    std::error_code kindError;
    if (entry.is_directory(kindError) != wantFolder) continue;
    found = entryName;
    // With both Foo.wav and FOO.wav there, a typed foo.wav matches twice and stays foo.wav.
    if (++matches > 1) return part;
  }
  return matches == 1 ? found : part;
}

bool existsHere(const fs::path& path) {
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling symlink still counts as existing.
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

fs::path matchNameCase(std::string_view dosName) {
  const fs::path typed = hostPathOf(dosName);
  if (typed.empty() || existsHere(typed)) return typed;
  fs::path resolved;
  const std::vector<fs::path> parts(typed.begin(), typed.end());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const fs::path& part = parts[i];
    fs::path next = resolved / part;
    const bool isLast = i + 1 == parts.size();
    if (!part.empty() && part != "." && part != ".." && !part.has_root_name() && !part.has_root_directory() &&
        !existsHere(next)) {
      // For data/a.wav with Data/A.WAV on disk, data becomes Data first, and a.wav is then sought
      // in Data.
      next = resolved / matchInFolder(resolved, part, !isLast);
    }
    resolved = std::move(next);
  }
  return resolved;
}

}  // namespace cascata::rt
