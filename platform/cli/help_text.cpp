/*
 * Lays out help text for the terminal: wrapped breaks text at blanks, and helpList uses it to set
 * each meaning beside or below its term.
 */
#include "platform/cli/help_text.hpp"

#include <algorithm>

namespace cascata::cli {

namespace {

constexpr std::size_t kTermIndent = 2;
constexpr std::size_t kMeaningColumn = 24;

}  // namespace

std::string wrapped(std::string_view text, std::size_t width, std::size_t indent) {
  const std::string margin(indent, ' ');
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    // A word wider than the line is not split; it gets a line of its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += margin + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
  }
  return out + margin + line + "\n";
}

std::string helpList(const std::vector<HelpEntry>& entries) {
  std::string out;
  for (const HelpEntry& entry : entries) {
    std::string head = std::string(kTermIndent, ' ') + entry.term;
    std::string meaning = wrapped(entry.meaning, kHelpWidth, kMeaningColumn);
    // The term overwrites the margin of the meaning's first line. With 2 blanks before it and 2
    // after, a term of up to 20 characters fits.
    if (head.size() + 2 <= kMeaningColumn)
      meaning.replace(0, head.size(), head);
    else
      meaning = head + "\n" + meaning;
    out += meaning;
  }
  return out;
}

}  // namespace cascata::cli
