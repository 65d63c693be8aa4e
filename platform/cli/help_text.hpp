#pragma once
#include <string>
#include <string_view>

#include "platform/cli/command_line.hpp"

namespace cascata::cli {

inline constexpr std::size_t kHelpWidth = 78;

// The words of text in lines of at most width characters, each after indent blanks.
std::string wrapped(std::string_view text, std::size_t width = kHelpWidth, std::size_t indent = 0);

// A list as --help shows it: the term two blanks in, its meaning at a column of its own (on the
// next line when the term reaches it), continued lines at the same column.
std::string helpList(const std::vector<HelpEntry>& entries);

}  // namespace cascata::cli
