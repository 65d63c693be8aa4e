#pragma once
#include <set>
#include <string>

namespace cascata::test_support {

// The names of a help section's entries ("Environment:", "Exit status:", ...): each entry's
// first column, its continuation lines left out.
inline std::set<std::string> helpSectionTerms(const std::string& help, const std::string& title) {
  std::set<std::string> terms;
  std::size_t at = help.find("\n" + title + ":\n");
  if (at == std::string::npos) return terms;
  at = help.find('\n', at + 1) + 1;
  while (at < help.size() && help.compare(at, 2, "  ") == 0) {
    const std::size_t end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    if (line[2] != ' ') terms.insert(line.substr(2, line.find("  ", 2) - 2));
    at = end + 1;
  }
  return terms;
}

}  // namespace cascata::test_support
