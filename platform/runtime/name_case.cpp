/*
 * Finds the name on disk for a typed path, part by part from the left, searching each folder under
 * the name already resolved for its parents. With DATA/PIC.BMP on a case-sensitive disk,
 * "data/pic.bmp" becomes "DATA" and then "DATA/PIC.BMP".
 */
#include "platform/runtime/name_case.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::rt {
namespace {

namespace fs = std::filesystem;

// The one entry of folder named like part in another case and of the wanted kind, or part.
std::string matchInFolder(const fs::path& folder, const std::string& part, bool wantFolder) {
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  if (error) return part;
  std::string found;
  int matches = 0;
  for (const fs::directory_entry& entry : entries) {
    std::string entryName = entry.path().filename().string();
    if (!sameIgnoringCase(entryName, part)) continue;
    std::error_code kindError;
    // A folder named like the wanted file is passed over, so it cannot make the match ambiguous.
    if (entry.is_directory(kindError) != wantFolder) continue;
    found = entryName;
    if (++matches > 1) return part;
  }
  return matches == 1 ? found : part;
}

}  // namespace

std::string matchNameCase(const std::string& name) {
  fs::path typed(name);
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link keeps its typed name.
  if (name.empty() || fs::exists(fs::symlink_status(typed, error))) return name;
  fs::path resolved;
  std::vector<fs::path> parts(typed.begin(), typed.end());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i].string();
    fs::path next = resolved / part;
    bool isLast = i + 1 == parts.size();
    if (!part.empty() && part != "." && part != ".." && !parts[i].has_root_name() &&
        part != "/" && !fs::exists(fs::symlink_status(next, error))) {
      next = resolved / matchInFolder(resolved, part, !isLast);
    }
    resolved = std::move(next);
  }
  return resolved.string();
}

}  // namespace cascata::rt
