/*
 * Finds the lines a dry run reports by splitting both versions of the settings and comparing them
 * by position.
 */
#include "assina/settings_changes.hpp"

#include <algorithm>
#include <string_view>

namespace cascata::assina {

namespace {
// The views point into bytes, which must outlive them. A final line end adds no empty line:
// "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string_view> linesOf(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}
}  // namespace

std::vector<ChangedLine> changedLines(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after) {
  const std::vector<std::string_view> old = linesOf(before), edited = linesOf(after);
  std::vector<ChangedLine> changes;
  // Runs to the longer list; a line that one side lacks counts as empty.
  for (std::size_t i = 0; i < std::max(old.size(), edited.size()); ++i) {
    const std::string_view was = i < old.size() ? old[i] : std::string_view{};
    const std::string_view is = i < edited.size() ? edited[i] : std::string_view{};
    // Copied into strings, so the result does not depend on the buffers.
    if (was != is) changes.push_back({i + 1, std::string(was), std::string(is)});
  }
  return changes;
}

}  // namespace cascata::assina
