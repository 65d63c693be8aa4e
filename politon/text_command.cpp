/*
 * Turns UTF-8 input into the three screen lines, or into one sentence of refusal at the first
 * fault found. linesOfText strips and splits, then hands its pieces to linesOfWords, which
 * converts and checks them. Lines not given stay empty.
 */
#include "politon/text_command.hpp"

#include "platform/runtime/code_page_850.hpp"

namespace cascata::politon {

namespace {
constexpr std::size_t kLines = 3;
const char* const kOrdinals[] = {"line 1", "line 2", "line 3"};
}  // namespace

std::variant<TextLines, std::string> linesOfWords(const std::vector<std::string>& words) {
  if (words.empty() || words.size() > kLines)
    return "give one to three lines of text (" + std::to_string(words.size()) + " given)";
  TextLines lines;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string quoted = std::string(kOrdinals[i]) + " \"" + words[i] + "\"";
    const std::optional<std::string> typed = rt::cp850OfUtf8(words[i], std::nullopt);
    if (!typed) return quoted + " holds a character the programs' code page 850 lacks";
    // Counted after conversion, so ç is one character though UTF-8 spends two bytes on it.
    if (typed->size() > kLineChars)
      return quoted + " has " + std::to_string(typed->size()) + " characters; a line holds " +
             std::to_string(kLineChars);
    lines[i] = *typed;
  }
  if (lines[0].empty()) return "line 1 is empty: the sound begins with it";
  return lines;
}

std::variant<TextLines, std::string> linesOfText(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> words;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    words.emplace_back(line);
    // A final line end leaves text empty and adds no line: "a\n" gives one word, "a\n\n" gives
    // two.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  // Empty text passes here with no words, and linesOfWords refuses it.
  if (words.size() > kLines) return "it holds " + std::to_string(words.size()) + " lines; the sound takes three at most";
  return linesOfWords(words);
}

}  // namespace cascata::politon
