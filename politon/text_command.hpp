#pragma once
#include <string>
#include <variant>
#include <vector>

#include "politon/text_layout.hpp"

namespace cascata::politon {

// The three lines of the screens from the command line's words (UTF-8): each taken as the
// prompts take it, in code page 850, at most 10 characters; line 1 must not be empty, lines 2
// and 3 may be. Where the screens cut a longer line, a word on the command line is refused,
// so that nothing typed is lost unseen. Gives the lines, or one line saying what is wrong.
std::variant<TextLines, std::string> linesOfWords(const std::vector<std::string>& words);

// The same from a text file's contents: up to three lines, the last line end optional.
std::variant<TextLines, std::string> linesOfText(std::string_view text);

}  // namespace cascata::politon
